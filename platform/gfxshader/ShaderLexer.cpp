/*
 * Turns program text into preprocessing tokens in one pass. JoinLines first removes
 * backslash-newline continuations, turns CR, LF and CRLF into '\n', and records the source line of
 * each remaining character. LexShaderText then scans that text, dropping blanks and comments but
 * recording them in each token's spaceBefore, and emits a Newline token for every line end.
 * LexSingleToken runs the full lexer to check that a pasted string is exactly one token.
 */
#include "platform/gfxshader/ShaderLexer.h"

#include <array>
#include <cstring>

namespace gfx
{
namespace
{

// Longer operators are tried first, so "<<=" is one token rather than "<<" and "=". A character
// that matches neither table becomes a one-character Punct token.
constexpr std::array<const char*, 3> kPunct3 = {"<<=", ">>=", "..."};
constexpr std::array<const char*, 19> kPunct2 = {"##", "<<", ">>", "<=", ">=", "==", "!=", "&&", "||", "++",
                                                 "--", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^="};

bool IsIdentStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsIdentChar(char c)
{
    return IsIdentStart(c) || IsDigit(c);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// The text with continuations joined and line ends made '\n', with the source
// line of every character.
struct JoinedText
{
    std::string chars;
    std::vector<uint32_t> lines;
};

// chars and lines grow together, so lines[i] is the source line of chars[i] for every i. A
// continuation adds no character but advances the line: "a\\\nb" gives chars "ab" with lines {1,
// 2}.
JoinedText JoinLines(std::string_view text)
{
    JoinedText joined;
    joined.chars.reserve(text.size());
    joined.lines.reserve(text.size());
    uint32_t line = 1;
    size_t i = 0;
    // A leading UTF-8 byte order mark is skipped and never becomes a token.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
    // Gives the length of the line end at position at: 2 for CRLF, 1 for a lone CR or LF, and 0
    // for any other character or past the end.
    auto lineEndLength = [&](size_t at) -> size_t
    {
        if (at >= text.size()) return 0;
        if (text[at] == '\r') return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
        return text[at] == '\n' ? 1 : 0;
    };
    while (i < text.size())
    {
        const char c = text[i];
        if (c == '\\')
        {
            if (size_t length = lineEndLength(i + 1))
            {
                i += 1 + length;
                ++line;
                continue;
            }
        }
        if (size_t length = lineEndLength(i))
        {
            joined.chars += '\n';
            joined.lines.push_back(line);
            i += length;
            ++line;
            continue;
        }
        joined.chars += c;
        joined.lines.push_back(line);
        ++i;
    }
    return joined;
}

size_t PunctLength(std::string_view rest)
{
    for (const char* p : kPunct3)
        if (rest.substr(0, 3) == p) return 3;
    for (const char* p : kPunct2)
        if (rest.substr(0, 2) == p) return 2;
    return 1;
}

// Length of the quoted literal at the start of rest, or 0 when it does not end on its line.
size_t QuotedLength(std::string_view rest)
{
    const char quote = rest[0];
    // A backslash skips the character after it, so an escaped quote does not end the literal.
    for (size_t i = 1; i < rest.size(); ++i)
    {
        if (rest[i] == '\n') return 0;
        if (rest[i] == '\\')
            ++i;
        else if (rest[i] == quote)
            return i + 1;
    }
    return 0;
}

// Reads a preprocessing number made of digits, letters, '_', '.' and a sign that directly follows
// e or E. "1e+5" gives 4, while "1+2" stops at '+' and gives 1.
size_t NumberLength(std::string_view rest)
{
    size_t i = 1;
    while (i < rest.size())
    {
        const char c = rest[i];
        const bool exponentSign = (c == '+' || c == '-') && (rest[i - 1] == 'e' || rest[i - 1] == 'E');
        if (!IsIdentChar(c) && c != '.' && !exponentSign) break;
        ++i;
    }
    return i;
}

} // namespace

bool LexShaderText(std::string_view text, uint32_t file, ShaderDiagnostics& diagnostics, ShaderTokens& out)
{
    if (const void* end = std::memchr(text.data(), 0, text.size()))
        text = text.substr(0, static_cast<size_t>(static_cast<const char*>(end) - text.data()));
    const JoinedText joined = JoinLines(text);
    const std::string_view chars = joined.chars;
    bool spaceBefore = false;
    size_t i = 0;
    while (i < chars.size())
    {
        // A block comment that spans lines removes its line ends, so the tokens after it join the
        // line where it started. Their locations still come from lines, so they report their real
        // source line.
        const SourceLocation where{file, joined.lines[i]};
        const std::string_view rest = chars.substr(i);
        const char c = rest[0];
        if (c == '\n')
        {
            out.push_back({ShaderTokenKind::Newline, "\n", where, false, {}});
            spaceBefore = false;
            ++i;
            continue;
        }
        if (IsBlank(c))
        {
            spaceBefore = true;
            ++i;
            continue;
        }
        if (rest.substr(0, 2) == "//")
        {
            // The comment stops before its '\n', so the line's Newline token is still emitted.
            const size_t end = rest.find('\n');
            i = end == std::string_view::npos ? chars.size() : i + end;
            spaceBefore = true;
            continue;
        }
        if (rest.substr(0, 2) == "/*")
        {
            const size_t end = rest.find("*/", 2);
            if (end == std::string_view::npos)
            {
                diagnostics.Error(where, "unterminated comment");
                return false;
            }
            i += end + 2;
            spaceBefore = true;
            continue;
        }
        ShaderTokenKind kind = ShaderTokenKind::Punct;
        size_t length = 0;
        if (IsIdentStart(c))
        {
            kind = ShaderTokenKind::Identifier;
            length = 1;
            while (length < rest.size() && IsIdentChar(rest[length]))
                ++length;
        }
        else if (IsDigit(c) || (c == '.' && rest.size() > 1 && IsDigit(rest[1])))
        {
            kind = ShaderTokenKind::Number;
            length = NumberLength(rest);
        }
        else if (c == '"' || c == '\'')
        {
            kind = c == '"' ? ShaderTokenKind::String : ShaderTokenKind::Char;
            length = QuotedLength(rest);
            if (length == 0)
            {
                diagnostics.Error(where,
                                  c == '"' ? "unterminated string" : "unterminated character constant");
                return false;
            }
        }
        else
        {
            length = PunctLength(rest);
        }
        // spaceBefore records whether blanks or a comment separated this token from the previous
        // one on its line. Stringizing and the text writer both read it.
        out.push_back({kind, std::string(rest.substr(0, length)), where, spaceBefore, {}});
        spaceBefore = false;
        i += length;
    }
    if (out.empty() || out.back().kind != ShaderTokenKind::Newline)
        out.push_back({ShaderTokenKind::Newline,
                       "\n",
                       {file, joined.lines.empty() ? 1 : joined.lines.back()},
                       false,
                       {}});
    return true;
}

bool LexSingleToken(std::string_view text, ShaderToken& out)
{
    ShaderDiagnostics quiet;
    ShaderTokens tokens;
    // One token plus the closing Newline gives size 2. "\n\n" also gives 2, and the kind check
    // rejects it.
    if (!LexShaderText(text, 0, quiet, tokens) || tokens.size() != 2) return false;
    out = std::move(tokens[0]);
    return out.kind != ShaderTokenKind::Newline;
}

} // namespace gfx
