/*
 * Reads the preprocessed tokens of a shader program at the top level to learn its declarations.
 * These are the uniforms that take registers; the static symbols and functions, with the
 * identifiers they reference and the samplers they pass to texture intrinsics; and the token
 * ranges used only by effects. DeclarationReader walks a vector of non-newline token pointers with
 * a single cursor. It skips function bodies, initializers and annotations by matching brackets
 * instead of parsing them. State shared across declarations includes the pack_matrix default, type
 * names, static const int values for later array sizes and declared names. The first failure
 * writes a diagnostic and stops reading.
 */
#include "platform/gfxshader/ShaderDeclarations.h"

#include "platform/gfxshader/ShaderExpression.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace gfx
{
namespace
{

// Bounds the product of all dimensions given to one name, not just each dimension.
constexpr int64_t kMaxArrayElements = 65536;
// Keeps every walk over a structure's members shallow.
constexpr uint32_t kMaxStructNesting = 16;

// Any of these words before a type is consumed; only the four tracked in Modifiers change what is
// recorded.
constexpr std::array<std::string_view, 21> kModifierWords = {
    "static",  "uniform",   "extern",       "const",           "shared", "volatile", "inline",
    "precise", "row_major", "column_major", "nointerpolation", "linear", "centroid", "noperspective",
    "sample",  "in",        "out",          "inout",           "snorm",  "unorm",    "groupshared",
};

struct Modifiers
{
    bool isStatic = false;
    bool isConst = false;
    bool rowMajor = false;
    bool columnMajor = false;
};

// A type as read, with whether its matrix packing was written out (or fixed by a typedef).
struct NamedType
{
    ShaderType type;
    bool packingExplicit = false;
};

// tex2D, tex2Dlod, texCUBEbias ...: the sampler type the intrinsic reads.
std::optional<ParameterType> TextureIntrinsicSampler(const std::string& name)
{
    // Names are matched by prefix and then by suffix: "tex2Dlod" gives Sampler2D, "tex2D" alone
    // does too, and "tex2Dfoo" gives none.
    static constexpr std::array<std::pair<std::string_view, ParameterType>, 4> kBases = {{
        {"tex1D", ParameterType::Sampler1D},
        {"tex2D", ParameterType::Sampler2D},
        {"tex3D", ParameterType::Sampler3D},
        {"texCUBE", ParameterType::SamplerCube},
    }};
    for (const auto& [base, type] : kBases)
    {
        if (name.compare(0, base.size(), base) != 0) continue;
        const std::string_view rest = std::string_view(name).substr(base.size());
        if (rest.empty() || rest == "bias" || rest == "grad" || rest == "lod" || rest == "proj") return type;
    }
    return std::nullopt;
}

// Recurses through nested members; the depth is bounded by the nesting limit that StructDefinition
// enforces.
bool HoldsObjects(const ShaderType& type)
{
    if (type.parameterClass == ParameterClass::Object) return true;
    return std::any_of(type.members.begin(), type.members.end(),
                       [](const ShaderMember& member) { return HoldsObjects(member.type); });
}

// Single-use reader: Read is called once and writes its results into out as it goes, so on failure
// out holds whatever was recorded before the error.
class DeclarationReader
{
public:
    // Dropping newlines lets Peek(1) and Peek(2) look at the next meaningful tokens. The stored
    // pointers, and so the ranges in out.effectOnly, point into the caller's token vector, which
    // must outlive them.
    DeclarationReader(const ShaderTokens& tokens, const ShaderTargetInfo& target,
                      ShaderDiagnostics& diagnostics, ShaderDeclarations& out)
        : target_(target), diagnostics_(diagnostics), out_(out)
    {
        for (const ShaderToken& token : tokens)
            if (token.kind != ShaderTokenKind::Newline) tokens_.push_back(&token);
        end_.text = "";
        // end_ has empty text, so it matches no punctuation or word, and diagnostics past the end
        // point at the last real token.
        end_.where = tokens_.empty() ? SourceLocation{} : tokens_.back()->where;
    }

    // A "[" at the top level starts an attribute that is skipped whole; any identifier starting
    // with "technique", in any case, such as technique10, starts an effect block.
    bool Read()
    {
        while (!AtEnd())
        {
            const ShaderToken& token = Peek();
            bool read = true;
            if (token.kind == ShaderTokenKind::Pragma)
                Pragma(token);
            else if (token.Is(";"))
                ++pos_;
            else if (token.Is("["))
                read = SkipBalanced();
            else if (token.IsIdentifier("typedef"))
                read = Typedef();
            else if (token.IsIdentifier("cbuffer") || token.IsIdentifier("tbuffer"))
                read = Buffer();
            else if (token.IsIdentifier() && LowerAscii(token.text).starts_with("technique"))
                read = SkipTechnique();
            else
                read = Declaration();
            if (!read) return false;
        }
        return true;
    }

private:
    bool AtEnd() const { return pos_ >= tokens_.size(); }
    // Returning end_ past the end lets callers test Is and IsIdentifier without bounds checks.
    const ShaderToken& Peek(size_t ahead = 0) const
    {
        return pos_ + ahead < tokens_.size() ? *tokens_[pos_ + ahead] : end_;
    }

    bool Fail(const ShaderToken& at, const std::string& message)
    {
        // end_ is recognised by address, so only reads that ran off the end get the note.
        diagnostics_.Error(at.where, &at == &end_ ? message + " (unexpected end of program)" : message);
        return false;
    }

    bool Expect(const char* punct, const std::string& context)
    {
        if (!Peek().Is(punct)) return Fail(Peek(), "'" + std::string(punct) + "' expected " + context);
        ++pos_;
        return true;
    }

    // After one name of a declaration: ";" ends it, "," starts the next name.
    bool EndDeclarator(const std::string& context, bool& done)
    {
        // Several names may share one type, as in "float a, b;", so each name is followed by
        // either ";" or ",".
        done = Peek().Is(";");
        if (done)
        {
            ++pos_;
            return true;
        }
        return Expect(",", context);
    }

    void Pragma(const ShaderToken& token)
    {
        ++pos_;
        std::string text;
        for (char c : token.text)
            if (c != ' ') text += c;
        if (!text.starts_with("#pragmapack_matrix(")) return;
        if (text.find("row_major") != std::string::npos)
            rowMajorDefault_ = true;
        else if (text.find("column_major") != std::string::npos)
            rowMajorDefault_ = false;
    }

    Modifiers ReadModifiers()
    {
        // Modifiers may come in any order and repeat; reading stops at the first word not in the
        // list.
        Modifiers modifiers;
        while (Peek().IsIdentifier() &&
               std::find(kModifierWords.begin(), kModifierWords.end(), Peek().text) != kModifierWords.end())
        {
            const std::string& word = Peek().text;
            modifiers.isStatic |= word == "static";
            modifiers.isConst |= word == "const";
            modifiers.rowMajor |= word == "row_major";
            modifiers.columnMajor |= word == "column_major";
            ++pos_;
        }
        return modifiers;
    }

    bool StartsStructDefinition() const
    {
        // "struct {" or "struct Name {" defines a type, while "struct Name x" only uses one.
        return Peek().IsIdentifier("struct") && (Peek(1).Is("{") || Peek(2).Is("{"));
    }

    bool Declaration()
    {
        // start is kept so that an object variable's effect-only range includes its modifiers and
        // type.
        const size_t start = pos_;
        const Modifiers modifiers = ReadModifiers();
        NamedType named;
        if (StartsStructDefinition())
        {
            if (!StructDefinition(named.type)) return false;
            // A definition followed by ";" declares only the type; otherwise names follow, as in
            // "struct S { ... } s;".
            if (Peek().Is(";"))
            {
                ++pos_;
                return true;
            }
        }
        else if (!ReadType(modifiers, named))
        {
            return false;
        }
        // A type, a name and "(" start a function.
        if (Peek().IsIdentifier() && Peek(1).Is("(")) return Function();
        if (!Declarators(named.type, modifiers)) return false;
        // Texture and string variables only feed effect states and annotations.
        if (named.type.parameterClass == ParameterClass::Object && !named.type.IsSampler())
            EffectOnly(start, pos_);
        return true;
    }

    // Tokens from..to - 1.
    void EffectOnly(size_t from, size_t to)
    {
        if (from < to) out_.effectOnly.push_back({tokens_[from], tokens_[to - 1]});
    }

    bool ReadType(const Modifiers& modifiers, NamedType& named)
    {
        // A leading "struct" before a type name is allowed and ignored.
        if (Peek().IsIdentifier("struct")) ++pos_;
        const ShaderToken& token = Peek();
        if (!token.IsIdentifier()) return Fail(token, "type expected, found '" + token.text + "'");
        ++pos_;
        named.packingExplicit = false;
        if (token.text == "vector" || token.text == "matrix")
        {
            if (!TemplateType(token.text == "matrix", named.type)) return false;
        }
        else if (std::optional<ShaderType> builtin = BuiltinShaderType(token.text))
        {
            named.type = *builtin;
        }
        else if (auto it = namedTypes_.find(token.text); it != namedTypes_.end())
        {
            named = it->second;
        }
        else
        {
            return Fail(token, "unknown type '" + token.text + "'");
        }
        if (named.type.IsMatrix() && (modifiers.rowMajor || modifiers.columnMajor || !named.packingExplicit))
        {
            const bool rowMajor = modifiers.rowMajor || (!modifiers.columnMajor && rowMajorDefault_);
            named.type.parameterClass = rowMajor ? ParameterClass::MatrixRows : ParameterClass::MatrixColumns;
            named.packingExplicit = modifiers.rowMajor || modifiers.columnMajor;
        }
        return true;
    }

    // vector<T, N> and matrix<T, R, C>; without the brackets float4 and float4x4.
    bool TemplateType(bool matrix, ShaderType& type)
    {
        // The shape holds rows then columns; a vector reads only the column count, and the
        // defaults give float4 and float4x4.
        std::string scalar = "float";
        uint32_t shape[2] = {matrix ? 4u : 1u, 4u};
        if (Peek().Is("<"))
        {
            ++pos_;
            scalar = Peek().text;
            ++pos_;
            for (uint32_t& size : matrix ? std::span<uint32_t>(shape, 2) : std::span<uint32_t>(shape + 1, 1))
            {
                if (!Expect(",", "in template type")) return false;
                const std::string& digits = Peek().text;
                // Each size must be one digit from 1 to 4, so "vector<float, 10>" fails; the
                // scalar word is checked only by NumericShaderType.
                if (Peek().kind != ShaderTokenKind::Number || digits.size() != 1 || digits[0] < '1' ||
                    digits[0] > '4')
                    return Fail(Peek(), "template type size must be 1 to 4");
                size = static_cast<uint32_t>(digits[0] - '0');
                ++pos_;
            }
            if (!Expect(">", "after template type")) return false;
        }
        std::optional<ShaderType> numeric = NumericShaderType(scalar, shape[0], shape[1], matrix);
        if (!numeric) return Fail(Peek(), "unknown scalar type '" + scalar + "'");
        type = *numeric;
        return true;
    }

    bool StructDefinition(ShaderType& type)
    {
        // Steps over "struct"; an anonymous structure keeps an empty name and is not registered as
        // a type.
        ++pos_;
        std::string name;
        if (Peek().IsIdentifier())
        {
            name = Peek().text;
            ++pos_;
        }
        if (!Expect("{", "to open structure '" + name + "'")) return false;
        type = ShaderType{};
        type.parameterClass = ParameterClass::Struct;
        type.type = ParameterType::Void;
        type.structName = name;
        while (!Peek().Is("}"))
        {
            if (AtEnd()) return Fail(end_, "'}' expected to close structure '" + name + "'");
            NamedType member;
            // Members are read with ReadType, so matrix members take the packing in force at this
            // point.
            if (!ReadType(ReadModifiers(), member)) return false;
            if (!MemberDeclarators(member.type, type)) return false;
        }
        ++pos_;
        if (type.members.empty()) return Fail(Peek(), "structure '" + name + "' has no members");
        if (StructNesting(type) > kMaxStructNesting)
            return Fail(Peek(), "structure '" + name + "' is nested too deeply");
        // columns records the structure's components per element as ComponentsPerElement counts
        // them.
        type.columns = ComponentsPerElement(type);
        if (!name.empty() && !namedTypes_.emplace(name, NamedType{type, false}).second)
            return Fail(Peek(), "redefinition of type '" + name + "'");
        return true;
    }

    bool MemberDeclarators(const ShaderType& memberType, ShaderType& structure)
    {
        for (;;)
        {
            const ShaderToken& name = Peek();
            if (!name.IsIdentifier()) return Fail(name, "member name expected, found '" + name.text + "'");
            ++pos_;
            if (memberType.parameterClass == ParameterClass::Scalar && memberType.type == ParameterType::Void)
                return Fail(name, "member '" + name.text + "' declared void");
            ShaderMember member{name.text, memberType, 1};
            if (!ArraySize(name.text, member.elements)) return false;
            // Member semantics such as ": POSITION" are skipped.
            while (Peek().Is(":") && Peek(1).IsIdentifier())
                pos_ += 2;
            structure.members.push_back(std::move(member));
            bool done = false;
            if (!EndDeclarator("after member '" + name.text + "'", done)) return false;
            if (done) return true;
        }
    }

    bool Typedef()
    {
        ++pos_;
        const Modifiers modifiers = ReadModifiers();
        NamedType named;
        // A typedef of a structure definition ignores the modifiers read before it.
        if (StartsStructDefinition() ? !StructDefinition(named.type) : !ReadType(modifiers, named))
            return false;
        for (;;)
        {
            const ShaderToken& name = Peek();
            if (!name.IsIdentifier()) return Fail(name, "typedef name expected, found '" + name.text + "'");
            ++pos_;
            // Several names may share one typedef, but an array typedef is refused.
            if (Peek().Is("[")) return Fail(Peek(), "array typedef '" + name.text + "' is not supported");
            if (!namedTypes_.emplace(name.text, named).second)
                return Fail(name, "redefinition of type '" + name.text + "'");
            bool done = false;
            if (!EndDeclarator("after typedef '" + name.text + "'", done)) return false;
            if (done) return true;
        }
    }

    // cbuffer and tbuffer blocks: their globals are ordinary constants here.
    bool Buffer()
    {
        // The buffer name is optional. A ":" binding skips itself and its word, then any
        // parenthesised part, as in ": register(b0)".
        ++pos_;
        if (Peek().IsIdentifier()) ++pos_;
        if (Peek().Is(":"))
        {
            pos_ += 2;
            if (Peek().Is("(") && !SkipBalanced()) return false;
        }
        if (!Expect("{", "to open buffer")) return false;
        while (!Peek().Is("}"))
        {
            if (AtEnd()) return Fail(end_, "'}' expected to close buffer");
            // Buffer contents are read as ordinary declarations, so their names share one
            // redefinition check with globals.
            if (Peek().kind == ShaderTokenKind::Pragma)
                Pragma(Peek());
            else if (Peek().Is(";"))
                ++pos_;
            else if (!Declaration())
                return false;
        }
        ++pos_;
        return true;
    }

    bool SkipTechnique()
    {
        const size_t start = pos_++;
        if (Peek().IsIdentifier()) ++pos_;
        if (Peek().Is("<") && !SkipAnnotation()) return false;
        if (!Peek().Is("{")) return Fail(Peek(), "'{' expected to open technique");
        if (!SkipBalanced()) return false;
        // The keyword, name, annotation and braces all become one effect-only range.
        EffectOnly(start, pos_);
        return true;
    }

    bool Function()
    {
        ShaderSymbol symbol;
        symbol.name = Peek().text;
        symbol.isFunction = true;
        ++pos_;
        const size_t paramsStart = pos_;
        if (!SkipBalanced()) return false;
        // Identifiers of the parameter list and of the body go into the same symbol.
        Collect(paramsStart, pos_, symbol);
        if (Peek().Is(":") && Peek(1).IsIdentifier()) pos_ += 2;
        // A prototype ending in ";" records no symbol; only a definition with a body does.
        if (Peek().Is(";"))
        {
            ++pos_;
            return true;
        }
        if (!Peek().Is("{")) return Fail(Peek(), "'{' expected to open the body of '" + symbol.name + "'");
        const size_t bodyStart = pos_;
        if (!SkipBalanced()) return false;
        Collect(bodyStart, pos_, symbol);
        out_.symbols.push_back(std::move(symbol));
        return true;
    }

    bool Declarators(const ShaderType& type, const Modifiers& modifiers)
    {
        if (type.parameterClass == ParameterClass::Scalar && type.type == ParameterType::Void)
            return Fail(Peek(), "variable declared void");
        for (;;)
        {
            const ShaderToken& name = Peek();
            if (!name.IsIdentifier())
                return Fail(name, "name expected in declaration, found '" + name.text + "'");
            ++pos_;
            // A uniform starts with one element and register index 0; ArraySize and a register
            // binding may change both.
            ShaderUniform uniform{name.text, type, 1, 0, 0, name.where};
            if (!ArraySize(name.text, uniform.elements) || !Qualifiers(uniform)) return false;
            ShaderSymbol initializer{name.text, false, {}, {}};
            size_t initStart = pos_;
            if (Peek().Is("="))
            {
                initStart = ++pos_;
                if (!SkipInitializer()) return false;
                Collect(initStart, pos_, initializer);
                // initStart - 1 is the "=" token, so the range covers "= sampler_state { ... }";
                // the keyword is compared in lower case.
                if (type.IsSampler() && LowerAscii(tokens_[initStart]->text) == "sampler_state")
                    EffectOnly(initStart - 1, pos_);
            }
            // Redefinition is checked only after the initializer, so the error points at the name
            // once its declaration has been read.
            if (!declared_.insert(name.text).second) return Fail(name, "redefinition of '" + name.text + "'");
            // A static name becomes a symbol and never a uniform; the initializer symbol is kept
            // only here and is dropped for other names.
            if (modifiers.isStatic)
            {
                if (modifiers.isConst) RememberIntegerConstant(uniform, initStart);
                out_.symbols.push_back(std::move(initializer));
            }
            else if (type.takesRegisters)
            {
                // Structures holding textures or samplers are refused as constants.
                if (type.IsStruct() && HoldsObjects(type))
                    return Fail(name,
                                "structure constant '" + name.text + "' holding objects is not supported");
                out_.uniforms.push_back(std::move(uniform));
            }
            bool done = false;
            if (!EndDeclarator("after declaration of '" + name.text + "'", done)) return false;
            if (done) return true;
        }
    }

    // Semantics, register bindings, packoffsets and annotations after a name.
    bool Qualifiers(ShaderUniform& uniform)
    {
        // Annotations, semantics, register bindings and packoffsets may follow a name in any order
        // and number, as in "x : POSITION : register(c0) <...>"; semantics are read and ignored.
        for (;;)
        {
            if (Peek().Is("<"))
            {
                if (!SkipAnnotation()) return false;
                continue;
            }
            if (!Peek().Is(":")) return true;
            ++pos_;
            const ShaderToken& word = Peek();
            if (!word.IsIdentifier()) return Fail(word, "semantic or register expected after ':'");
            ++pos_;
            if (word.text == "register")
            {
                if (!RegisterBinding(uniform)) return false;
            }
            else if (word.text == "packoffset" && !SkipBalanced())
            {
                return false;
            }
        }
    }

    // register(c4), register(s0), register(ps, s1), register(vs_3_0, c10)
    bool RegisterBinding(ShaderUniform& uniform)
    {
        // Example: "register(c4)" gives letter 'c' and index 4. "register(ps, s1)" binds only when
        // the profile word equals the target name or its stage prefix; otherwise the binding is
        // ignored without error.
        const std::string context = "in the register of '" + uniform.name + "'";
        if (!Expect("(", context)) return false;
        const ShaderToken* profile = nullptr;
        const ShaderToken* reg = &Peek();
        ++pos_;
        if (Peek().Is(","))
        {
            profile = reg;
            ++pos_;
            reg = &Peek();
            ++pos_;
        }
        if (!Expect(")", context)) return false;
        const std::string name = LowerAscii(reg->text);
        // One letter and 1 to 5 digits, so the index is at most 99999 and std::stoul cannot
        // overflow it.
        const bool digits =
            name.size() >= 2 && name.size() <= 6 &&
            std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!reg->IsIdentifier() || !digits ||
            std::string_view("csbi").find(name[0]) == std::string_view::npos)
            return Fail(*reg, "invalid register '" + reg->text + "' of '" + uniform.name + "'");
        if (profile)
        {
            const std::string wanted = LowerAscii(profile->text);
            if (wanted != target_.name && wanted != target_.StagePrefix()) return true;
        }
        uniform.registerLetter = name[0];
        uniform.registerIndex = static_cast<uint32_t>(std::stoul(name.substr(1)));
        return true;
    }

    bool ArraySize(const std::string& name, uint32_t& elements)
    {
        int64_t total = 1;
        while (Peek().Is("["))
        {
            const size_t start = ++pos_;
            // The scan also stops at ";" so that an unclosed bracket does not run into the next
            // statement.
            while (!AtEnd() && !Peek().Is("]") && !Peek().Is(";"))
                ++pos_;
            if (!Peek().Is("]")) return Fail(Peek(), "']' expected in the size of '" + name + "'");
            if (pos_ == start) return Fail(Peek(), "array '" + name + "' needs a size");
            ShaderTokens sizeTokens;
            for (size_t k = start; k < pos_; ++k)
            {
                sizeTokens.push_back(*tokens_[k]);
                // Names of remembered static const ints are replaced by their values before
                // evaluation, so "float4 m[N][3]" with N = 4 gives 12 elements.
                if (auto it = integerConstants_.find(sizeTokens.back().text);
                    sizeTokens.back().IsIdentifier() && it != integerConstants_.end())
                    sizeTokens.back() = {ShaderTokenKind::Number, std::to_string(it->second), {}, false, {}};
            }
            ++pos_;
            int64_t size = 0;
            std::string error;
            if (!EvaluateShaderExpression(sizeTokens, size, error))
                return Fail(*tokens_[start], "size of '" + name + "': " + error);
            if (size < 1 || size > kMaxArrayElements || total * size > kMaxArrayElements)
                return Fail(*tokens_[start], "array '" + name + "' must have 1 to 65536 elements");
            total *= size;
        }
        elements = static_cast<uint32_t>(total);
        return true;
    }

    // "static const int N = 4;" may size the arrays after it.
    void RememberIntegerConstant(const ShaderUniform& constant, size_t initStart)
    {
        // Only a scalar int with an initializer is remembered; a value that does not evaluate
        // leaves the name unknown to ArraySize.
        if (constant.type.parameterClass != ParameterClass::Scalar ||
            constant.type.type != ParameterType::Int || initStart >= pos_)
            return;
        ShaderTokens value;
        for (size_t k = initStart; k < pos_; ++k)
            value.push_back(*tokens_[k]);
        int64_t number = 0;
        std::string error;
        if (EvaluateShaderExpression(value, number, error)) integerConstants_[constant.name] = number;
    }

    // From an opening bracket to just after its partner.
    bool SkipBalanced()
    {
        // Must start on an opener, or it fails with "'(' expected". Brackets must nest exactly, so
        // "(]" fails; the loop ends just after the partner of the first opener.
        std::vector<const char*> closers;
        do
        {
            const ShaderToken& token = Peek();
            if (AtEnd())
                return Fail(end_, std::string("'") + (closers.empty() ? "(" : closers.back()) + "' expected");
            if (token.Is("("))
                closers.push_back(")");
            else if (token.Is("["))
                closers.push_back("]");
            else if (token.Is("{"))
                closers.push_back("}");
            else if (token.Is(")") || token.Is("]") || token.Is("}"))
            {
                if (closers.empty() || token.text != closers.back())
                    return Fail(token, "unbalanced '" + token.text + "'");
                closers.pop_back();
            }
            else if (closers.empty())
                return Fail(token, "'(' expected, found '" + token.text + "'");
            ++pos_;
        } while (!closers.empty());
        return true;
    }

    bool SkipAnnotation()
    {
        // Counts "<" and ">" from the opening "<" until they balance.
        int depth = 0;
        do
        {
            if (AtEnd()) return Fail(end_, "'>' expected to close annotation");
            if (Peek().Is("<"))
                ++depth;
            else if (Peek().Is(">"))
                --depth;
            ++pos_;
        } while (depth > 0);
        return true;
    }

    bool SkipInitializer()
    {
        // Only a "," or ";" outside brackets ends the initializer, so in "float a = f(1, 2), b;"
        // the inner comma is skipped.
        while (!Peek().Is(",") && !Peek().Is(";"))
        {
            if (AtEnd()) return Fail(end_, "';' expected after initializer");
            const ShaderToken& token = Peek();
            if (token.Is("(") || token.Is("[") || token.Is("{"))
            {
                if (!SkipBalanced()) return false;
            }
            else if (token.Is(")") || token.Is("]") || token.Is("}"))
                return Fail(token, "unbalanced '" + token.text + "'");
            else
                ++pos_;
        }
        return true;
    }

    void Collect(size_t from, size_t to, ShaderSymbol& symbol) const
    {
        for (size_t k = from; k < to; ++k)
        {
            const ShaderToken& token = *tokens_[k];
            // An identifier after "." is a member or swizzle name and is not a reference.
            if (!token.IsIdentifier() || (k > 0 && tokens_[k - 1]->Is("."))) continue;
            symbol.references.push_back(token.text);
            const std::optional<ParameterType> sampler = TextureIntrinsicSampler(token.text);
            // A sampler use is recorded only when the first argument is a bare identifier, as in
            // tex2D(s, uv); samplerUses keeps duplicates, while references are sorted and made
            // unique below.
            if (sampler && k + 2 < to && tokens_[k + 1]->Is("(") && tokens_[k + 2]->IsIdentifier())
                symbol.samplerUses.emplace_back(tokens_[k + 2]->text, *sampler);
        }
        std::sort(symbol.references.begin(), symbol.references.end());
        symbol.references.erase(std::unique(symbol.references.begin(), symbol.references.end()),
                                symbol.references.end());
    }

    const ShaderTargetInfo& target_;
    ShaderDiagnostics& diagnostics_;
    ShaderDeclarations& out_;
    std::vector<const ShaderToken*> tokens_;
    ShaderToken end_;
    size_t pos_ = 0;
    bool rowMajorDefault_ = false;
    std::unordered_map<std::string, NamedType> namedTypes_;
    // declared_ covers every variable name across the program and its buffers, static ones
    // included.
    std::unordered_map<std::string, int64_t> integerConstants_;
    std::unordered_set<std::string> declared_;
};

} // namespace

// Returns false on the first error, leaving in out whatever was recorded before it.
bool ReadShaderDeclarations(const ShaderTokens& tokens, const ShaderTargetInfo& target,
                            ShaderDiagnostics& diagnostics, ShaderDeclarations& out)
{
    return DeclarationReader(tokens, target, diagnostics, out).Read();
}

} // namespace gfx
