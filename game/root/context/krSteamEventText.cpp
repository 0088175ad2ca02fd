/*
 * Parses one line of event text into a name and its literal arguments without running any of it.
 * EventReader moves a single cursor, pos_, that every helper advances. Read drives the grammar in
 * order: a name, '(', literals separated by commas, ')', an optional ';', and then nothing but
 * whitespace. Any failure along the way returns an empty optional, never a partial event.
 */
#include "game/root/context/krSteamEventText.h"

#include <charconv>
#include <cmath>

namespace
{

class EventReader
{
public:
    explicit EventReader(std::string_view text) : text_(text) {}

    // Example: ` Go_2( 1.5, 'a\n' , nil );` gives the name Go_2 and the arguments Number 1.5,
    // String "a" followed by a newline, and Nil. `Go(1,)` fails because the literal after the
    // comma starts at ')', which ReadNumber refuses.
    std::optional<krSteamEvent> Read()
    {
        krSteamEvent event;
        SkipSpace();
        if (!ReadName(event.name)) return {};
        SkipSpace();
        if (!Take('(')) return {};
        SkipSpace();
        // An immediate ')' means there are no arguments; otherwise at least one literal must
        // follow.
        if (!Take(')'))
        {
            for (;;)
            {
                std::optional<krSteamEventValue> value = ReadLiteral();
                if (!value) return {};
                event.arguments.push_back(std::move(*value));
                SkipSpace();
                if (Take(')')) break;
                if (!Take(',')) return {};
                SkipSpace();
            }
        }
        SkipSpace();
        // The semicolon may be absent, so Take's result is ignored here.
        Take(';');
        SkipSpace();
        // Anything but whitespace after the call, such as a second call, rejects the whole text.
        if (pos_ != text_.size()) return {};
        return event;
    }

private:
    static bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
    static bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

    bool AtEnd() const { return pos_ >= text_.size(); }
    // At the end this returns '\0', which no name or quote test accepts, so callers need no
    // separate end check.
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    bool Take(char c)
    {
        if (AtEnd() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    void SkipSpace()
    {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\r' || Peek() == '\n'))
            ++pos_;
    }

    bool ReadName(std::string& name)
    {
        // A name must begin with a letter or underscore, so `2Go()` fails here; digits are allowed
        // only after the first character.
        if (!IsNameStart(Peek())) return false;
        const size_t start = pos_;
        while (!AtEnd() && IsNameChar(Peek()))
            ++pos_;
        name.assign(text_.substr(start, pos_ - start));
        return true;
    }

    std::optional<krSteamEventValue> ReadLiteral()
    {
        krSteamEventValue value;
        const char c = Peek();
        // Either quote may open a string, and only the same quote closes it, so 'it"s' keeps its
        // double quote as text.
        if (c == '"' || c == '\'') return ReadString(c);
        if (IsNameStart(c))
        {
            std::string word;
            ReadName(word);
            // nil keeps the default kind, Nil.
            if (word == "nil") return value;
            // Any other bare word, inf and nan included, is refused, so from_chars never reads a
            // number spelled as a word.
            if (word != "true" && word != "false") return {};
            value.kind = krSteamEventValue::Boolean;
            value.boolean = word == "true";
            return value;
        }
        return ReadNumber();
    }

    std::optional<krSteamEventValue> ReadNumber()
    {
        krSteamEventValue value;
        value.kind = krSteamEventValue::Number;
        const char* begin = text_.data() + pos_;
        const char* end = text_.data() + text_.size();
        // from_chars accepts no leading '+' and reports an error for magnitudes beyond double's
        // range; "-inf" parses without an error, so isfinite refuses it.
        const auto [next, error] = std::from_chars(begin, end, value.number);
        if (error != std::errc() || !std::isfinite(value.number)) return {};
        // The cursor moves only past what from_chars consumed, so in `1x` it stops at x, and Read
        // then fails when it finds no ',' or ')'.
        pos_ += size_t(next - begin);
        return value;
    }

    std::optional<krSteamEventValue> ReadString(char quote)
    {
        krSteamEventValue value;
        value.kind = krSteamEventValue::String;
        // Steps past the opening quote.
        ++pos_;
        for (;;)
        {
            if (AtEnd()) return {};
            const char c = text_[pos_++];
            if (c == quote) return value;
            // A raw line break rejects the string, so a string stays on one line; the escapes \n
            // and \r are the only way to put those characters in it.
            if (c == '\n' || c == '\r') return {};
            if (c != '\\')
            {
                value.text += c;
                continue;
            }
            if (AtEnd()) return {};
            const char escaped = text_[pos_++];
            switch (escaped)
            {
            case 'n': value.text += '\n'; break;
            case 't': value.text += '\t'; break;
            case 'r': value.text += '\r'; break;
            case '\\':
            case '"':
            case '\'': value.text += escaped; break;
            // Any other escape, such as \x, rejects the literal.
            default: return {};
            }
        }
    }

    std::string_view text_;
    size_t pos_ = 0;
};

} // namespace

std::optional<krSteamEvent> ParseSteamEvent(std::string_view text)
{
    return EventReader(text).Read();
}
