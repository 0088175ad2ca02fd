/*
 * Runs the preprocessor over a source and its includes, writing a single token stream to out.
 * ProcessFile lexes each file and walks it line by line. Runs of active ordinary lines collect in
 * pending and are macro-expanded by Flush before each directive and at the end of the file;
 * directive lines go to Directive, and skipped lines leave only their Newline. The conditional
 * stack is shared by all files, and fileConditionalBase_ marks where the current file's own blocks
 * begin. Include opens nested files through the caller's handler and re-enters ProcessFile.
 */
#include "platform/gfxshader/ShaderPreprocessor.h"

#include "platform/gfxshader/ShaderExpression.h"
#include "platform/gfxshader/ShaderLexer.h"

#include <string>

namespace gfx
{
namespace
{

// Deep enough for any real include tree; stops a file that includes itself.
constexpr int kMaxIncludeDepth = 32;
// Far more than any real program opens; stops a tree in which every file
// includes the next one twice, which the depth alone would let grow to 2^32.
constexpr uint32_t kMaxIncludes = 1024;

// Blanks are restored as single spaces where a token had spaceBefore, never before the first
// token.
std::string JoinTokens(std::span<const ShaderToken> tokens)
{
    std::string text;
    for (const ShaderToken& token : tokens)
    {
        if (!text.empty() && token.spaceBefore) text += ' ';
        text += token.text;
    }
    return text;
}

ShaderToken NumberToken(bool value, const ShaderToken& at)
{
    return {ShaderTokenKind::Number, value ? "1" : "0", at.where, at.spaceBefore, {}};
}

// Tokens that meet only through macro expansion ("-" and "-1") must not run
// together in the program text.
bool WouldMerge(const ShaderToken& left, const ShaderToken& right)
{
    // The two texts are lexed together. They stay apart only when this gives two tokens plus the
    // Newline, with the left text unchanged. "-" and "-1" lex as "--" and "1", so they merge, and
    // a failed lex also counts as a merge.
    ShaderDiagnostics quiet;
    ShaderTokens both;
    return !LexShaderText(left.text + right.text, 0, quiet, both) || both.size() != 3 ||
           both[0].text != left.text;
}

// Calls the handler's Close with whatever data Open set, on every return after a successful Open.
class CloseInclude
{
public:
    CloseInclude(ShaderIncludeHandler& handler, const void* data) : handler_(handler), data_(data) {}
    ~CloseInclude() { handler_.Close(data_); }
    CloseInclude(const CloseInclude&) = delete;
    CloseInclude& operator=(const CloseInclude&) = delete;

private:
    ShaderIncludeHandler& handler_;
    const void* data_;
};

} // namespace

bool ShaderPreprocessor::Run(std::string_view source, std::string_view sourceName, ShaderTokens& out)
{
    // Conditionals, the file base and the include count are reset on each call, so a run that
    // failed part-way leaves none of them behind.
    out_ = &out;
    conditionals_.clear();
    fileConditionalBase_ = 0;
    includesOpened_ = 0;
    // The outermost file's data is its own text, which becomes the parentData of its first-level
    // includes.
    return ProcessFile(source, sourceName, source.data(), 0);
}

bool ShaderPreprocessor::ProcessFile(std::string_view text, std::string_view name, const void* data,
                                     int depth)
{
    const uint32_t file = diagnostics_.AddFile(name);
    ShaderTokens tokens;
    if (!LexShaderText(text, file, diagnostics_, tokens)) return false;
    const size_t outerBase = fileConditionalBase_;
    fileConditionalBase_ = conditionals_.size();
    ShaderTokens pending;
    size_t lineStart = 0;
    while (lineStart < tokens.size())
    {
        size_t lineEnd = lineStart;
        // The lexer ends every token list with a Newline, so this scan always stops inside the
        // list.
        while (tokens[lineEnd].kind != ShaderTokenKind::Newline)
            ++lineEnd;
        const std::span<const ShaderToken> line(tokens.data() + lineStart, lineEnd - lineStart);
        if (!line.empty() && line[0].Is("#"))
        {
            // Pending lines are expanded before the directive runs, so a #define or #undef affects
            // only the text after it. No macro argument list can reach across a directive line.
            if (!Flush(pending) || !Directive(line.subspan(1), line[0].where, data, depth)) return false;
            out_->push_back(tokens[lineEnd]);
        }
        else if (Active())
        {
            pending.insert(pending.end(), line.begin(), line.end());
            pending.push_back(tokens[lineEnd]);
        }
        else
        {
            out_->push_back(tokens[lineEnd]);
        }
        lineStart = lineEnd + 1;
    }
    if (!Flush(pending)) return false;
    // Each file must close the blocks it opened; the including file's blocks, below the base, are
    // not counted here.
    if (conditionals_.size() > fileConditionalBase_)
    {
        diagnostics_.Error(conditionals_[fileConditionalBase_].where, "#if without #endif");
        return false;
    }
    fileConditionalBase_ = outerBase;
    return true;
}

bool ShaderPreprocessor::Flush(ShaderTokens& pending)
{
    if (pending.empty()) return true;
    const bool expanded = macros_.Expand(std::move(pending), *out_, diagnostics_);
    pending.clear();
    return expanded;
}

bool ShaderPreprocessor::Directive(std::span<const ShaderToken> line, SourceLocation where, const void* data,
                                   int depth)
{
    if (line.empty()) return true;
    const ShaderToken& word = line[0];
    const std::span<const ShaderToken> args = line.subspan(1);
    // Conditional directives run even in skipped regions, so nesting is tracked there too.
    if (word.IsIdentifier("if") || word.IsIdentifier("ifdef") || word.IsIdentifier("ifndef") ||
        word.IsIdentifier("elif") || word.IsIdentifier("else") || word.IsIdentifier("endif"))
        return ConditionalDirective(word.text, args, where);
    // Inside a skipped region every other directive is ignored, unknown ones included.
    if (!Active()) return true;
    if (word.IsIdentifier("define")) return macros_.DefineFromDirective(args, where, diagnostics_);
    if (word.IsIdentifier("undef"))
    {
        if (args.empty() || !args[0].IsIdentifier())
        {
            diagnostics_.Error(where, "macro name missing in #undef");
            return false;
        }
        macros_.Undefine(args[0].text);
        return true;
    }
    if (word.IsIdentifier("include")) return Include(args, where, data, depth);
    if (word.IsIdentifier("error"))
    {
        diagnostics_.Error(where, "#error " + JoinTokens(args));
        return false;
    }
    if (word.IsIdentifier("pragma"))
    {
        out_->push_back({ShaderTokenKind::Pragma, "#pragma " + JoinTokens(args), where, false, {}});
        return true;
    }
    if (word.IsIdentifier("line")) return true;
    diagnostics_.Error(where, "invalid preprocessor directive '#" + word.text + "'");
    return false;
}

bool ShaderPreprocessor::ConditionalDirective(const std::string& word, std::span<const ShaderToken> args,
                                              SourceLocation where)
{
    if (word == "if" || word == "ifdef" || word == "ifndef")
    {
        Conditional block;
        block.where = where;
        // Inside a skipped region the new block counts as already taken. None of its branches can
        // then become active, and its condition is never evaluated.
        block.parentActive = Active();
        block.taken = !block.parentActive;
        if (block.parentActive)
        {
            bool value = false;
            if (word == "if")
            {
                if (!Condition(args, where, value)) return false;
            }
            else if (args.empty() || !args[0].IsIdentifier())
            {
                diagnostics_.Error(where, "macro name missing in #" + word);
                return false;
            }
            else
            {
                // #ifdef is true when the name is defined, and #ifndef when it is not. For an
                // undefined X, #ifndef gives false == false, which is true.
                value = macros_.IsDefined(args[0].text) == (word == "ifdef");
            }
            block.active = block.taken = value;
        }
        conditionals_.push_back(block);
        return true;
    }
    // Only blocks opened in the current file can be continued or closed here.
    if (conditionals_.size() <= fileConditionalBase_)
    {
        diagnostics_.Error(where, "#" + word + " without #if");
        return false;
    }
    Conditional& block = conditionals_.back();
    if (word == "endif")
    {
        conditionals_.pop_back();
        return true;
    }
    if (block.elseSeen)
    {
        diagnostics_.Error(where, "#" + word + " after #else");
        return false;
    }
    if (word == "else")
    {
        block.elseSeen = true;
        // A taken block stays inactive. After #if 0 and #elif 1, the #else finds taken set and
        // becomes inactive.
        block.active = !block.taken;
        block.taken = true;
        return true;
    }
    // An #elif ends the current branch; its condition is evaluated only when no earlier branch was
    // taken.
    block.active = false;
    if (block.taken) return true;
    bool value = false;
    if (!Condition(args, where, value)) return false;
    block.active = block.taken = value;
    return true;
}

bool ShaderPreprocessor::Condition(std::span<const ShaderToken> args, SourceLocation where, bool& result)
{
    ShaderTokens line;
    for (size_t i = 0; i < args.size(); ++i)
    {
        if (!args[i].IsIdentifier("defined"))
        {
            line.push_back(args[i]);
            continue;
        }
        // defined is resolved before expansion, so its operand is never expanded. Both "defined X"
        // and "defined ( X )" are accepted.
        const bool parenthesised = i + 1 < args.size() && args[i + 1].Is("(");
        const size_t nameAt = parenthesised ? i + 2 : i + 1;
        if (nameAt >= args.size() || !args[nameAt].IsIdentifier() ||
            (parenthesised && (nameAt + 1 >= args.size() || !args[nameAt + 1].Is(")"))))
        {
            diagnostics_.Error(where, "'defined' needs a macro name");
            return false;
        }
        line.push_back(NumberToken(macros_.IsDefined(args[nameAt].text), args[i]));
        i = parenthesised ? nameAt + 1 : nameAt;
    }
    ShaderTokens expanded;
    if (!macros_.Expand(std::move(line), expanded, diagnostics_)) return false;
    for (ShaderToken& token : expanded)
        if (token.IsIdentifier()) token = NumberToken(false, token);
    int64_t value = 0;
    std::string error;
    if (!EvaluateShaderExpression(expanded, value, error))
    {
        diagnostics_.Error(where, "#if: " + error);
        return false;
    }
    result = value != 0;
    return true;
}

bool ShaderPreprocessor::Include(std::span<const ShaderToken> args, SourceLocation where, const void* data,
                                 int depth)
{
    ShaderTokens written(args.begin(), args.end());
    // A name that is neither a string nor starts with "<" is macro-expanded first and then read as
    // either form.
    if (!written.empty() && written[0].kind != ShaderTokenKind::String && !written[0].Is("<"))
    {
        ShaderTokens expanded;
        if (!macros_.Expand(std::move(written), expanded, diagnostics_)) return false;
        written = std::move(expanded);
    }
    std::string name;
    ShaderIncludeKind kind = ShaderIncludeKind::Local;
    if (!written.empty() && written[0].kind == ShaderTokenKind::String)
    {
        // The quotes are stripped, and the characters between them are taken as they are, with no
        // escape processing.
        name = written[0].text.substr(1, written[0].text.size() - 2);
    }
    else if (!written.empty() && written[0].Is("<"))
    {
        kind = ShaderIncludeKind::System;
        size_t close = 1;
        while (close < written.size() && !written[close].Is(">"))
            ++close;
        // Without a ">" the name stays empty, and the error below is reported. Between the
        // brackets, tokens are rejoined with their spacing, so <a/b.h> gives "a/b.h".
        if (close == written.size())
            written.clear();
        else
            name = JoinTokens(std::span<const ShaderToken>(written).subspan(1, close - 1));
    }
    if (name.empty())
    {
        diagnostics_.Error(where, "#include expects \"file\" or <file>");
        return false;
    }
    if (depth + 1 > kMaxIncludeDepth)
    {
        diagnostics_.Error(where, "#include nested too deeply at '" + name + "'");
        return false;
    }
    if (++includesOpened_ > kMaxIncludes)
    {
        diagnostics_.Error(where, "#include: more than " + std::to_string(kMaxIncludes) + " files included");
        return false;
    }
    const void* included = nullptr;
    uint32_t bytes = 0;
    if (!includes_ || includes_->Open(kind, name.c_str(), data, &included, &bytes) != 0)
    {
        diagnostics_.Error(where, "cannot open include file '" + name + "'");
        return false;
    }
    CloseInclude close(*includes_, included);
    // Null data is accepted only for an empty file.
    if (!included && bytes != 0)
    {
        diagnostics_.Error(where, "include file '" + name + "' has no data");
        return false;
    }
    const std::string_view text = included ? std::string_view(static_cast<const char*>(included), bytes) : "";
    // The included data becomes the parentData for that file's own includes. Its tokens go
    // straight into out, ahead of the #include line's Newline.
    return ProcessFile(text, name, included, depth + 1);
}

std::string ShaderTokensToText(const ShaderTokens& tokens)
{
    std::string text;
    const ShaderToken* previous = nullptr;
    for (const ShaderToken& token : tokens)
    {
        if (token.kind == ShaderTokenKind::Newline)
        {
            text += '\n';
            previous = nullptr;
            continue;
        }
        // A space goes in where the source had one. It also goes in where two tokens that became
        // adjacent through expansion would otherwise lex as different tokens.
        if (previous && (token.spaceBefore || WouldMerge(*previous, token))) text += ' ';
        text += token.text;
        previous = &token;
    }
    return text;
}

} // namespace gfx
