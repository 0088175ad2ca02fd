/*
 * Finds how much of a script that failed to compile can be kept: the byte offset just past the
 * line the compiler's message names, and the offsets where top-level statements start before that
 * point. A small tokenizer skips blanks, comments, strings, long brackets and numbers, and classes
 * each token as a name, a value, an opening bracket, a closing bracket or other. The statement
 * scan tracks nesting from brackets and the keyword table. It records a token's start only at
 * depth 0, when that token can start a statement and the one before can end one.
 */
#include "engine/app/lua/krScriptFaultLine.h"

#include <algorithm>
#include <array>
#include <string>

namespace
{

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsNamePart(char c)
{
    return IsNameStart(c) || IsDigit(c);
}

bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// The first ":<digits>:" of the message; 0 when there is none.
size_t FaultLine(std::string_view message)
{
    for (size_t colon = message.find(':'); colon != message.npos; colon = message.find(':', colon + 1))
    {
        // At most nine digits are read, so the line number cannot overflow; a longer run fails at
        // this colon. For example, "a:b:3:" passes over the first two colons and gives 3.
        constexpr size_t kMostDigits = 9;
        size_t end = colon + 1;
        size_t line = 0;
        while (end < message.size() && IsDigit(message[end]) && end - colon <= kMostDigits)
            line = line * 10 + size_t(message[end++] - '0');
        if (end > colon + 1 && end < message.size() && message[end] == ':') return line;
    }
    return 0;
}

// Past the line end at i: a pair of different line-end characters is one.
size_t SkipLineEnd(std::string_view script, size_t i)
{
    const char c = script[i++];
    // "\r\n" and "\n\r" count as one line end, but "\n\n" counts as two, because the second
    // character must differ from the first.
    if (i < script.size() && IsLineEnd(script[i]) && script[i] != c) ++i;
    return i;
}

enum class TokenKind
{
    Name,
    Value,
    Open,
    Close,
    Other,
};

struct Token
{
    TokenKind kind = TokenKind::Other;
    std::string_view text;
};

// What a token of the language means for the nesting of statements.
struct KeywordRole
{
    std::string_view word;
    bool startsStatement;
    bool endsStatement;
    int depth; // +1 opens a block, -1 closes one
};

// For example, "if" starts a statement and opens a block that "end" closes. "while" and "for" open
// nothing themselves, since their "do" does. "until" closes what "repeat" opened. "true", "false",
// "nil", "end" and "break" can end a statement.
constexpr std::array<KeywordRole, 21> kKeywords = {{
    {"and", false, false, 0},   {"break", true, true, 0},    {"do", true, false, 1},
    {"else", false, false, 0},  {"elseif", false, false, 0}, {"end", false, true, -1},
    {"false", false, true, 0},  {"for", true, false, 0},     {"function", true, false, 1},
    {"if", true, false, 1},     {"in", false, false, 0},     {"local", true, false, 0},
    {"nil", false, true, 0},    {"not", false, false, 0},    {"or", false, false, 0},
    {"repeat", true, false, 1}, {"return", true, false, 0},  {"then", false, false, 0},
    {"true", false, true, 0},   {"until", false, false, -1}, {"while", true, false, 0},
}};

const KeywordRole* FindKeyword(std::string_view word)
{
    const auto found = std::find_if(kKeywords.begin(), kKeywords.end(),
                                    [word](const KeywordRole& k) { return k.word == word; });
    return found == kKeywords.end() ? nullptr : &*found;
}

// The tokens of Lua 5.1 text, as far as statements need them; text that is cut
// short (an unfinished string or comment) runs to the end.
class ScriptTokens
{
public:
    explicit ScriptTokens(std::string_view script) : s_(script) {}

    // False at the end; otherwise the token and where it starts.
    bool Next(Token& token, size_t& start)
    {
        SkipBlanksAndComments();
        if (i_ >= s_.size()) return false;
        start = i_;
        token.kind = ReadToken();
        token.text = s_.substr(start, i_ - start);
        return true;
    }

private:
    // The level of a long bracket "[==[" at i (its '=' count), or -1.
    int LongBracketLevel(size_t i) const
    {
        size_t j = i + 1;
        while (j < s_.size() && s_[j] == '=')
            ++j;
        return j < s_.size() && s_[j] == '[' ? int(j - i - 1) : -1;
    }

    void SkipLongBracket(int level)
    {
        const std::string close = "]" + std::string(size_t(level), '=') + "]";
        // The search starts past the whole opener (level plus two characters), so in "[[]]" the
        // closer is not found inside the opener. Without a closer, the rest of the text is
        // skipped.
        const size_t end = s_.find(close, i_ + size_t(level) + 2);
        i_ = end == s_.npos ? s_.size() : end + close.size();
    }

    void SkipBlanksAndComments()
    {
        while (i_ < s_.size())
        {
            const char c = s_[i_];
            if (c == ' ' || c == '\t' || c == '\v' || c == '\f' || IsLineEnd(c))
                ++i_;
            else if (s_.substr(i_, 2) == "--")
                SkipComment();
            else
                return;
        }
    }

    void SkipComment()
    {
        i_ += 2;
        // "--" followed by a long bracket is a block comment that runs to its closer. Otherwise,
        // including "--[" with no second bracket, the comment ends at the line end.
        if (i_ < s_.size() && s_[i_] == '[')
        {
            const int level = LongBracketLevel(i_);
            if (level >= 0) return SkipLongBracket(level);
        }
        while (i_ < s_.size() && !IsLineEnd(s_[i_]))
            ++i_;
    }

    void SkipQuoted(char quote)
    {
        ++i_;
        while (i_ < s_.size())
        {
            const char c = s_[i_];
            if (c == quote)
            {
                ++i_;
                return;
            }
            // An unescaped line end ends the string there and leaves the newline to the blank
            // skipper. A backslash skips the next character, or a whole line-end pair.
            if (IsLineEnd(c)) return;
            if (c == '\\' && i_ + 1 < s_.size())
                i_ = IsLineEnd(s_[i_ + 1]) ? SkipLineEnd(s_, i_ + 1) : i_ + 2;
            else
                ++i_;
        }
    }

    void SkipNumber()
    {
        while (i_ < s_.size() && (IsDigit(s_[i_]) || s_[i_] == '.'))
            ++i_;
        if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E'))
        {
            ++i_;
            if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
        }
        // Trailing name characters join the number, so a hex form such as 0x1F, or a malformed
        // number, stays one value token.
        while (i_ < s_.size() && IsNamePart(s_[i_]))
            ++i_;
    }

    TokenKind ReadToken()
    {
        const char c = s_[i_];
        if (IsNameStart(c))
        {
            while (i_ < s_.size() && IsNamePart(s_[i_]))
                ++i_;
            return TokenKind::Name;
        }
        if (IsDigit(c) || (c == '.' && i_ + 1 < s_.size() && IsDigit(s_[i_ + 1])))
        {
            SkipNumber();
            return TokenKind::Value;
        }
        if (c == '"' || c == '\'')
        {
            SkipQuoted(c);
            return TokenKind::Value;
        }
        if (c == '[')
        {
            const int level = LongBracketLevel(i_);
            if (level >= 0)
            {
                SkipLongBracket(level);
                return TokenKind::Value;
            }
        }
        // "..." is a value and so can end a statement. A lone "." or ".." falls through to Other,
        // one character at a time.
        if (s_.substr(i_, 3) == "...")
        {
            i_ += 3;
            return TokenKind::Value;
        }
        ++i_;
        if (c == '(' || c == '[' || c == '{') return TokenKind::Open;
        if (c == ')' || c == ']' || c == '}') return TokenKind::Close;
        return TokenKind::Other;
    }

    std::string_view s_;
    size_t i_ = 0;
};

} // namespace

size_t ScriptBytesThroughFaultLine(std::string_view script, std::string_view message)
{
    const size_t faultLine = FaultLine(message);
    if (faultLine == 0) return script.size();
    size_t line = 1;
    size_t i = 0;
    // Counts line ends until the fault line's own end is passed. For example, faultLine 2 in
    // "a\nb\nc" stops with i at 4, just after the second newline.
    while (line <= faultLine && i < script.size())
    {
        if (!IsLineEnd(script[i]))
        {
            ++i;
            continue;
        }
        i = SkipLineEnd(script, i);
        ++line;
    }
    return line > faultLine ? i : script.size();
}

std::vector<size_t> ScriptStatementStarts(std::string_view script, size_t end)
{
    std::vector<size_t> starts;
    ScriptTokens tokens(script.substr(0, std::min(end, script.size())));
    Token token;
    size_t start = 0;
    int depth = 0;
    // Whether the token before can be the last one of a statement.
    bool afterStatementEnd = false;
    while (tokens.Next(token, start))
    {
        const KeywordRole* keyword = token.kind == TokenKind::Name ? FindKeyword(token.text) : nullptr;
        const bool name = token.kind == TokenKind::Name && !keyword;
        const bool startsStatement = name || (keyword && keyword->startsStatement);
        // afterStatementEnd starts false, so the first statement is never recorded. In "a=1 b=2",
        // only b's start (4) is recorded: 1 is a value and b is a plain name.
        if (depth == 0 && afterStatementEnd && startsStatement) starts.push_back(start);
        int step = keyword ? keyword->depth : 0;
        if (token.kind == TokenKind::Open) step = 1;
        if (token.kind == TokenKind::Close) step = -1;
        // Depth is clamped at zero, so a stray closer does not hide the statements after it.
        depth = std::max(0, depth + step);
        afterStatementEnd = name || token.kind == TokenKind::Value || token.kind == TokenKind::Close ||
                            token.text == ";" || (keyword && keyword->endsStatement);
    }
    return starts;
}
