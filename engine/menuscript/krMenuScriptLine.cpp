/*
 * Builds menu script lines by filling a command's printf-style conversions with name or number
 * values. FillMenuLine walks the command and copies the text between '%' signs. For each
 * conversion, ReadConversion measures it and sorts it by what it can take, and AppendConversion
 * formats it with the next unused value through krFormatAppend. A conversion that cannot take that
 * value is copied as it stands and reported once per command through a set shared by the whole
 * process. Names go through EscapeMenuLineName first, so they stay inside a quoted script string.
 */
#include "engine/menuscript/krMenuScriptLine.h"

#include "engine/core/base/krFormat.h"
#include "engine/core/console/krConsoleHub.h"

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

namespace
{

// Commands reported already, so a line asked for every frame is reported once.
// Bounded: past it, further commands go unreported.
constexpr size_t kReportedCommandLimit = 1024;
// How much of a command a report shows.
constexpr size_t kReportedCommandLength = 100;

std::set<std::u16string>& ReportedCommands()
{
    // Never deleted, so the set is not destroyed at exit and stays reachable from code that runs
    // during static destruction.
    static auto& reported = *new std::set<std::u16string>;
    return reported;
}

void ReportLiteralConversion(std::u16string_view command, std::u16string_view conversion)
{
    std::set<std::u16string>& reported = ReportedCommands();
    // A failed emplace means the command was reported before. The key is the whole command, so a
    // command with two unusable conversions reports only the first one met.
    if (reported.size() >= kReportedCommandLimit || !reported.emplace(command).second) return;
    krConsoleHub::Printf("Menu line %ls: %ls has no value to take and is written as it stands",
                         command.substr(0, kReportedCommandLength), conversion);
}

bool IsOneOf(char16_t c, std::u16string_view set)
{
    return set.find(c) != std::u16string_view::npos;
}

enum class ConversionKind
{
    Text,
    Number,
    Unusable,
};

// The length of the conversion that starts at format[start] ('%'), and what it takes.
size_t ReadConversion(std::u16string_view format, size_t start, ConversionKind& kind)
{
    // Example: "%-8.3lf" skips the flag '-', the width 8, '.', the precision 3 and the length 'l',
    // then reads 'f' as Number and returns 7.
    size_t i = start + 1;
    kind = ConversionKind::Unusable;
    bool star = false;
    while (i < format.size() && IsOneOf(format[i], u"-+ #0"))
        ++i;
    // Runs at most twice: once for the width, once for the precision. A '*' in either place sets
    // star.
    for (bool precision = false;; precision = true)
    {
        if (i < format.size() && format[i] == u'*')
        {
            star = true;
            ++i;
        }
        while (i < format.size() && format[i] >= u'0' && format[i] <= u'9')
            ++i;
        if (precision || i >= format.size() || format[i] != u'.') break;
        ++i;
    }
    while (i < format.size() && IsOneOf(format[i], u"hlLqjztw"))
        ++i;
    // Cut off at the end of the format: the length covers the rest and the kind stays Unusable, so
    // "%5" at the end yields length 2.
    if (i >= format.size()) return i - start;
    const char16_t conversion = format[i++];
    // A '*' width or precision would take an extra int argument that the values do not supply, so
    // such conversions stay Unusable, as do 'd', 'n' and every other letter.
    if (!star && IsOneOf(conversion, u"sS"))
        kind = ConversionKind::Text;
    else if (!star && IsOneOf(conversion, u"fFeEgGaA"))
        kind = ConversionKind::Number;
    return i - start;
}

// False when the value does not fit the conversion, or there is none.
bool AppendConversion(std::u16string& line, std::u16string_view conversion, ConversionKind kind,
                      const krMenuLineValue* value)
{
    if (value == nullptr || kind == ConversionKind::Unusable) return false;
    // Text needs a value that carries a name, and Number needs one that does not. Example: "%s"
    // meeting a double value fails here and is written literally.
    if ((kind == ConversionKind::Text) != (value->GetName() != nullptr)) return false;
    const krString escaped =
        kind == ConversionKind::Text ? EscapeMenuLineName(*value->GetName()) : krString();
    const krFormatArg arg =
        kind == ConversionKind::Text ? krFormatArg(escaped.View()) : krFormatArg(value->GetNumber());
    std::u16string formatted;
    // Formats into a fresh string so a failed format leaves line untouched. SIZE_MAX places no cap
    // on the output length.
    if (krFormatAppend(formatted, conversion, {&arg, 1}, SIZE_MAX) != krFormatResult::Ok) return false;
    line += formatted;
    return true;
}

} // namespace

krString EscapeMenuLineName(const krString& name)
{
    // Backslash and quotes get a backslash in front. Control characters, DEL and ']' become a
    // backslash and three decimal digits, as Lua's \ddd escape reads them: ']' (93) gives "\093"
    // and a newline gives "\010". Three digits suffice because no escaped code exceeds 127.
    std::u16string escaped;
    for (const char16_t c : name.View())
        if (c == u'\\' || c == u'"' || c == u'\'')
        {
            escaped += u'\\';
            escaped += c;
        }
        else if (c < 0x20 || c == 0x7F || c == u']')
        {
            // ']' too: a name in a long bracket string must not close it.
            escaped += u'\\';
            escaped += char16_t(u'0' + c / 100);
            escaped += char16_t(u'0' + c / 10 % 10);
            escaped += char16_t(u'0' + c % 10);
        }
        else
            escaped += c;
    return krString(escaped);
}

krString FillMenuLine(const krString& command, std::initializer_list<krMenuLineValue> values)
{
    const std::u16string_view format = command.View();
    std::u16string line;
    line.reserve(format.size());
    // Points at the first value no conversion has taken yet.
    const krMenuLineValue* next = values.begin();
    for (size_t i = 0; i < format.size();)
    {
        const size_t percent = format.find(u'%', i);
        line +=
            format.substr(i, percent == std::u16string_view::npos ? std::u16string_view::npos : percent - i);
        if (percent == std::u16string_view::npos) break;
        // "%%" writes a single '%' and takes no value. A lone '%' at the very end is not this
        // case: ReadConversion returns 1 and it is written and reported as unusable.
        if (percent + 1 < format.size() && format[percent + 1] == u'%')
        {
            line += u'%';
            i = percent + 2;
            continue;
        }
        ConversionKind kind;
        const size_t length = ReadConversion(format, percent, kind);
        const std::u16string_view conversion = format.substr(percent, length);
        i = percent + length;
        // Only a conversion that takes the next value uses it up.
        if (AppendConversion(line, conversion, kind, next != values.end() ? next : nullptr))
            ++next;
        else
        {
            // The value is not used up, so the next conversion may take it. Example: "%d %s" with
            // one name copies "%d", reports it, and fills "%s" with the name.
            line += conversion;
            ReportLiteralConversion(format, conversion);
        }
    }
    return krString(line);
}
