/*
 * Keeps a compilation's macro table and expands token runs through it using hide sets. Each Expand
 * call creates a ShaderMacroExpansion. It pops tokens off a pending stack, looks each identifier
 * up, collects and counts arguments for function-like macros, builds the replacement in Substitute
 * and pushes it back for rescanning. Every token carries a shared, sorted list of macro ids it may
 * no longer expand; Lookup refuses those, and that is what ends recursion. Arguments are
 * pre-expanded by nested expansions one level deeper, and all expansions add to the table's
 * tokensProduced_.
 */
#include "platform/gfxshader/ShaderMacros.h"

#include "platform/gfxshader/ShaderLexer.h"

#include <algorithm>
#include <optional>

namespace gfx
{
namespace
{

// Far above what real programs expand to; stops macros that double at every level.
constexpr size_t kMaxTokensProduced = 250'000;
// Each pre-expanded argument runs one level deeper, so F(F(F(x))) reaches nesting 3 when the
// innermost x is substituted.
constexpr int kMaxArgumentNesting = 64;

// A null set stands for the empty set, so tokens that were never expanded need no allocation.
const std::vector<uint32_t>& Ids(const ShaderHideSet& set)
{
    static const std::vector<uint32_t> none;
    return set ? *set : none;
}

// Binary search relies on every set being sorted. The sets are built only by sorted set operations
// and a lower_bound insert, which keeps that order.
bool InHideSet(const ShaderHideSet& set, uint32_t id)
{
    return std::binary_search(Ids(set).begin(), Ids(set).end(), id);
}

// Prosser's rule: (hide set of the name ∩ hide set of the closing parenthesis) + the macro.
ShaderHideSet InvocationHideSet(const ShaderHideSet& name, const ShaderHideSet* close, uint32_t id)
{
    // Example: name {2, 5}, close {5, 7} and id 3 give {3, 5}. Lookup has already refused names
    // whose set holds id, so the insert never duplicates it. Object-like macros have no closing
    // parenthesis and take the name's set whole.
    std::vector<uint32_t> ids;
    if (close)
        std::set_intersection(Ids(name).begin(), Ids(name).end(), Ids(*close).begin(), Ids(*close).end(),
                              std::back_inserter(ids));
    else
        ids = Ids(name);
    ids.insert(std::lower_bound(ids.begin(), ids.end(), id), id);
    return std::make_shared<const std::vector<uint32_t>>(std::move(ids));
}

// Adds the invocation's hide set to every replacement token; tokens that came
// from the same argument usually share one set, so the last union is reused.
void AddHideSet(ShaderTokens& replacement, const ShaderHideSet& added)
{
    ShaderHideSet lastOwn, lastUnion;
    for (ShaderToken& token : replacement)
    {
        // A token with no set takes the added set itself, shared without a copy.
        if (!token.hideSet)
        {
            token.hideSet = added;
            continue;
        }
        // Pointers are compared, so only tokens holding the very same set object reuse the last
        // union.
        if (token.hideSet != lastOwn)
        {
            std::vector<uint32_t> ids;
            std::set_union(token.hideSet->begin(), token.hideSet->end(), added->begin(), added->end(),
                           std::back_inserter(ids));
            lastOwn = token.hideSet;
            lastUnion = std::make_shared<const std::vector<uint32_t>>(std::move(ids));
        }
        token.hideSet = lastUnion;
    }
}

ShaderToken Stringize(const ShaderTokens& argument, const ShaderToken& at)
{
    // Example: the argument x + "y" becomes the string "x + \"y\"". Only quoted tokens have their
    // quotes and backslashes escaped, and no space is written before the first token.
    std::string text = "\"";
    for (size_t i = 0; i < argument.size(); ++i)
    {
        const ShaderToken& token = argument[i];
        if (i > 0 && token.spaceBefore) text += ' ';
        const bool quoted = token.kind == ShaderTokenKind::String || token.kind == ShaderTokenKind::Char;
        for (char c : token.text)
        {
            if (quoted && (c == '"' || c == '\\')) text += '\\';
            text += c;
        }
    }
    text += '"';
    return {ShaderTokenKind::String, text, at.where, at.spaceBefore, {}};
}

} // namespace

// One call of Expand: a stack of pending tokens (next token at the back), so a
// replacement is rescanned together with the text that follows it.
class ShaderMacroExpansion
{
public:
    ShaderMacroExpansion(ShaderMacros& macros, ShaderDiagnostics& diagnostics, int nesting)
        : macros_(macros), diagnostics_(diagnostics), nesting_(nesting)
    {
    }

    bool Run(ShaderTokens input, ShaderTokens& out)
    {
        // The check runs before any token is consumed, so deep argument nesting ends with an error
        // instead of deeper recursion.
        if (nesting_ > kMaxArgumentNesting)
        {
            diagnostics_.Error(input.empty() ? SourceLocation{} : input.front().where,
                               "macro arguments nested too deeply");
            return false;
        }
        pending_.assign(std::make_move_iterator(input.rbegin()), std::make_move_iterator(input.rend()));
        while (!pending_.empty())
        {
            ShaderToken token = std::move(pending_.back());
            pending_.pop_back();
            const ShaderMacros::Definition* macro = Lookup(token);
            if (!macro)
            {
                Emit(std::move(token), out);
                continue;
            }
            std::vector<ShaderTokens> arguments;
            std::optional<ShaderToken> close;
            if (macro->functionLike)
            {
                if (!OpensArguments())
                {
                    // A function-like name with no "(" after it is not an invocation and passes
                    // through as a plain identifier.
                    Emit(std::move(token), out);
                    continue;
                }
                close = CollectArguments(token, arguments);
                if (!close || !CheckArgumentCount(token, *macro, arguments)) return false;
            }
            ShaderTokens replacement;
            if (!Substitute(*macro, token, arguments, replacement)) return false;
            // Nested argument expansions add to the same count, so the limit also covers
            // pre-expanded arguments.
            macros_.tokensProduced_ += replacement.size();
            if (macros_.tokensProduced_ > kMaxTokensProduced)
            {
                diagnostics_.Error(token.where, "macro expansion too large");
                return false;
            }
            // Hide sets are attached before the replacement goes back on the stack. When it is
            // rescanned, the macro's own name inside it is therefore not expanded again.
            AddHideSet(replacement,
                       SharedInvocationHideSet(token.hideSet, close ? &close->hideSet : nullptr, macro->id));
            // The replacement is pushed reversed, so its first token is popped next. Its last name
            // can then take "(" and arguments from the text after the invocation.
            pending_.insert(pending_.end(), std::make_move_iterator(replacement.rbegin()),
                            std::make_move_iterator(replacement.rend()));
        }
        return true;
    }

private:
    // A macro that doubles at every level is invoked again and again with the
    // same hide sets: the set its last invocation made is shared when they repeat.
    ShaderHideSet SharedInvocationHideSet(const ShaderHideSet& name, const ShaderHideSet* close, uint32_t id)
    {
        if (id >= lastHideSets_.size()) lastHideSets_.resize(size_t(id) + 1);
        LastHideSet& last = lastHideSets_[id];
        const bool closed = close != nullptr;
        // The cached set is reused only when both inputs are the same set objects as last time;
        // any difference rebuilds it.
        if (!last.made || last.closed != closed || last.name != name || (closed && last.close != *close))
            last = {name, closed ? *close : nullptr, InvocationHideSet(name, close, id), closed};
        return last.made;
    }

    // Hide sets matter only while a token can be rescanned: expanded arguments
    // are, the final text is not.
    void Emit(ShaderToken&& token, ShaderTokens& out) const
    {
        if (nesting_ == 0) token.hideSet.reset();
        out.push_back(std::move(token));
    }

    const ShaderMacros::Definition* Lookup(const ShaderToken& token) const
    {
        if (!token.IsIdentifier()) return nullptr;
        // A name whose hide set holds the macro's id is left as text. This stops a macro from
        // expanding inside its own replacement.
        auto it = macros_.table_.find(token.text);
        if (it == macros_.table_.end() || InHideSet(token.hideSet, it->second.id)) return nullptr;
        return &it->second;
    }

    // A function-like macro name is an invocation only when "(" follows, possibly on a later line.
    bool OpensArguments()
    {
        // Newlines above the "(" are dropped together with it. When no "(" follows, the stack is
        // left untouched.
        size_t next = pending_.size();
        while (next > 0 && pending_[next - 1].kind == ShaderTokenKind::Newline)
            --next;
        if (next == 0 || !pending_[next - 1].Is("(")) return false;
        pending_.resize(next - 1);
        return true;
    }

    std::optional<ShaderToken> CollectArguments(const ShaderToken& name, std::vector<ShaderTokens>& arguments)
    {
        // Starts with one empty argument, so "()" yields a single empty argument, which
        // CheckArgumentCount then interprets.
        arguments.emplace_back();
        int depth = 0;
        bool lineBreak = false;
        while (!pending_.empty())
        {
            ShaderToken token = std::move(pending_.back());
            pending_.pop_back();
            if (token.kind == ShaderTokenKind::Newline)
            {
                // A line break inside the argument list becomes a space before the next token.
                lineBreak = true;
                continue;
            }
            token.spaceBefore = token.spaceBefore || lineBreak;
            lineBreak = false;
            // Commas and parentheses count only at depth 0, so F((a, b)) has the single argument
            // "(a, b)". The closing ")" is returned so that its hide set can enter the
            // invocation's set.
            if (token.Is(")") && depth == 0) return token;
            if (token.Is(",") && depth == 0)
            {
                arguments.emplace_back();
                continue;
            }
            if (token.Is("("))
                ++depth;
            else if (token.Is(")"))
                --depth;
            arguments.back().push_back(std::move(token));
        }
        diagnostics_.Error(name.where, "unterminated argument list invoking macro '" + name.text + "'");
        return std::nullopt;
    }

    bool CheckArgumentCount(const ShaderToken& name, const ShaderMacros::Definition& macro,
                            std::vector<ShaderTokens>& arguments)
    {
        // For a macro with no parameters, "F()" gives one empty argument, which counts as none.
        // "G()" for a one-parameter G keeps its single empty argument.
        if (macro.params.empty() && arguments.size() == 1 && arguments[0].empty()) arguments.clear();
        if (arguments.size() == macro.params.size()) return true;
        diagnostics_.Error(name.where, "macro '" + name.text + "' expects " +
                                           std::to_string(macro.params.size()) + " arguments, given " +
                                           std::to_string(arguments.size()));
        return false;
    }

    int ParamIndex(const ShaderMacros::Definition& macro, const ShaderToken& token) const
    {
        if (!macro.functionLike || !token.IsIdentifier()) return -1;
        auto it = std::find(macro.params.begin(), macro.params.end(), token.text);
        return it == macro.params.end() ? -1 : static_cast<int>(it - macro.params.begin());
    }

    // The body with arguments put in: "#" quotes, operands of "##" stay unexpanded
    // and are pasted, other arguments are fully expanded first.
    bool Substitute(const ShaderMacros::Definition& macro, const ShaderToken& name,
                    const std::vector<ShaderTokens>& arguments, ShaderTokens& result)
    {
        // Each argument is pre-expanded at most once per invocation, even when its parameter
        // appears several times in the body.
        std::vector<std::optional<ShaderTokens>> expanded(arguments.size());
        const ShaderTokens& body = macro.body;
        for (size_t i = 0; i < body.size(); ++i)
        {
            const ShaderToken& item = body[i];
            // "#" quotes only when a parameter follows it; otherwise it is copied as ordinary
            // text.
            if (item.Is("#") && i + 1 < body.size() && ParamIndex(macro, body[i + 1]) >= 0)
            {
                result.push_back(
                    Stringize(arguments[static_cast<size_t>(ParamIndex(macro, body[++i]))], item));
                continue;
            }
            if (item.Is("##") && i + 1 < body.size())
            {
                // PasteNext consumes the token after "##", so that token is not substituted a
                // second time.
                if (!PasteNext(macro, arguments, body[++i], name, result)) return false;
                continue;
            }
            const int param = ParamIndex(macro, item);
            if (param < 0)
            {
                result.push_back(item);
                continue;
            }
            const size_t index = static_cast<size_t>(param);
            // A parameter that is the left operand of "##" uses its raw argument, not the
            // pre-expanded one.
            const bool pasted = i + 1 < body.size() && body[i + 1].Is("##");
            if (!pasted && !expanded[index])
            {
                ShaderTokens out;
                if (!ShaderMacroExpansion(macros_, diagnostics_, nesting_ + 1).Run(arguments[index], out))
                    return false;
                expanded[index] = std::move(out);
            }
            const ShaderTokens& source = pasted ? arguments[index] : *expanded[index];
            // An empty left operand leaves a Placemarker, so PasteNext can tell an empty left side
            // from the token before it. Every Placemarker is erased after the loop.
            if (source.empty() && pasted)
                result.push_back({ShaderTokenKind::Placemarker, "", name.where, item.spaceBefore, {}});
            for (size_t k = 0; k < source.size(); ++k)
            {
                result.push_back(source[k]);
                // The first substituted token takes the spacing the parameter had in the body.
                if (k == 0) result.back().spaceBefore = item.spaceBefore;
            }
        }
        std::erase_if(result, [](const ShaderToken& t) { return t.kind == ShaderTokenKind::Placemarker; });
        for (ShaderToken& token : result)
            token.where = name.where;
        if (!result.empty()) result.front().spaceBefore = name.spaceBefore;
        return true;
    }

    bool PasteNext(const ShaderMacros::Definition& macro, const std::vector<ShaderTokens>& arguments,
                   const ShaderToken& rightItem, const ShaderToken& name, ShaderTokens& result)
    {
        const int param = ParamIndex(macro, rightItem);
        // The right operand is the raw argument when it is a parameter, and the body token itself
        // otherwise.
        ShaderTokens right = param >= 0 ? arguments[static_cast<size_t>(param)] : ShaderTokens{rightItem};
        if (right.empty()) return true;
        // When the left side is empty or a Placemarker, the right tokens take its place and its
        // spacing.
        if (result.empty() || result.back().kind == ShaderTokenKind::Placemarker)
        {
            const bool space = !result.empty() && result.back().spaceBefore;
            if (!result.empty()) result.pop_back();
            right.front().spaceBefore = space;
            result.insert(result.end(), right.begin(), right.end());
            return true;
        }
        ShaderToken& left = result.back();
        ShaderToken pasted;
        // The joined text must lex as exactly one token. "a" and "1" give "a1", while "+" and "-"
        // give "+-", which lexes as two tokens and fails.
        if (!LexSingleToken(left.text + right.front().text, pasted))
        {
            diagnostics_.Error(name.where, "pasting '" + left.text + "' and '" + right.front().text +
                                               "' does not give a valid token");
            return false;
        }
        // The pasted token comes from a fresh lex, so it carries no hide set; it keeps the left
        // operand's spacing.
        pasted.spaceBefore = left.spaceBefore;
        left = std::move(pasted);
        result.insert(result.end(), right.begin() + 1, right.end());
        return true;
    }

    // The sets compared are held, so that no other set takes their address.
    struct LastHideSet
    {
        ShaderHideSet name, close, made;
        bool closed = false;
    };

    ShaderMacros& macros_;
    ShaderDiagnostics& diagnostics_;
    int nesting_;
    ShaderTokens pending_;
    std::vector<LastHideSet> lastHideSets_; // by macro id
};

bool ShaderMacros::Expand(ShaderTokens input, ShaderTokens& out, ShaderDiagnostics& diagnostics)
{
    // Each call gets its own pending stack and hide-set cache, while the table and tokensProduced_
    // persist across calls.
    return ShaderMacroExpansion(*this, diagnostics, 0).Run(std::move(input), out);
}

void ShaderMacros::Add(std::string name, Definition definition)
{
    // Ids start at 1 and only increase, so a redefinition gets a new id. Hide sets that hold the
    // old id do not block the new definition.
    definition.id = nextId_++;
    for (ShaderToken& token : definition.body)
        token.hideSet.reset();
    if (!definition.body.empty()) definition.body.front().spaceBefore = false;
    table_[std::move(name)] = std::move(definition);
}

bool ShaderMacros::DefineFromDirective(std::span<const ShaderToken> line, SourceLocation where,
                                       ShaderDiagnostics& diagnostics)
{
    if (line.empty() || !line[0].IsIdentifier())
    {
        diagnostics.Error(where, "macro name missing in #define");
        return false;
    }
    const std::string& name = line[0].text;
    if (name == "defined")
    {
        diagnostics.Error(where, "'defined' cannot be a macro name");
        return false;
    }
    Definition definition;
    size_t bodyStart = 1;
    // Only a "(" directly after the name, with no space, makes the macro function-like. "#define F
    // (x)" is object-like with the body "(x)".
    if (line.size() > 1 && line[1].Is("(") && !line[1].spaceBefore)
    {
        definition.functionLike = true;
        size_t i = 2;
        bool expectName = true;
        // Parameters alternate with commas. For F(a,b): a is taken, "," switches back to expecting
        // a name, b is taken, and ")" ends the loop with expectName false.
        for (; i < line.size() && !line[i].Is(")"); ++i)
        {
            const ShaderToken& token = line[i];
            const bool duplicate = std::find(definition.params.begin(), definition.params.end(),
                                             token.text) != definition.params.end();
            if (expectName && token.IsIdentifier() && !duplicate)
                definition.params.push_back(token.text);
            else if (expectName || !token.Is(","))
            {
                diagnostics.Error(where, "invalid parameter list of macro '" + name + "'");
                return false;
            }
            expectName = !expectName;
        }
        // A list with no ")" is refused, as is one with a trailing comma such as F(a,). F() with
        // no parameters is accepted.
        if (i == line.size() || (expectName && !definition.params.empty()))
        {
            diagnostics.Error(where, "invalid parameter list of macro '" + name + "'");
            return false;
        }
        bodyStart = i + 1;
    }
    definition.body.assign(line.begin() + static_cast<std::ptrdiff_t>(bodyStart), line.end());
    if (!definition.body.empty() && (definition.body.front().Is("##") || definition.body.back().Is("##")))
    {
        diagnostics.Error(where, "'##' cannot stand at either end of macro '" + name + "'");
        return false;
    }
    Add(name, std::move(definition));
    return true;
}

bool ShaderMacros::DefineFromText(std::string_view name, std::string_view value,
                                  ShaderDiagnostics& diagnostics)
{
    ShaderToken nameToken;
    // The name must lex as a single identifier, so a text like "F(x)" is refused. Macros defined
    // this way are therefore always object-like.
    if (!LexSingleToken(name, nameToken) || !nameToken.IsIdentifier() || nameToken.text == "defined")
    {
        diagnostics.Error("invalid macro name '" + std::string(name) + "'");
        return false;
    }
    ShaderDiagnostics quiet;
    Definition definition;
    if (!LexShaderText(value, 0, quiet, definition.body))
    {
        diagnostics.Error("invalid value of macro '" + nameToken.text + "'");
        return false;
    }
    // Line ends are dropped, so a value spread over several lines becomes one body.
    std::erase_if(definition.body, [](const ShaderToken& t) { return t.kind == ShaderTokenKind::Newline; });
    Add(nameToken.text, std::move(definition));
    return true;
}

} // namespace gfx
