/*
 * Checks service names and builds the strings an install writes: the ExecStart command line, the
 * unit text, and the unit file's name and path. The command line quotes the program path byte by
 * byte through AppendQuotedChar, while the name is appended as it stands, since a name that passed
 * CheckServiceName holds only name characters.
 */
#include "engine/app/service/krServiceUnit.h"

#include "engine/core/config/krVariables.h"

#include <cstdio>

namespace
{

// Unit names hold at most 255 bytes, ".service" included.
constexpr int32_t kMaxServiceNameLength = 255 - 8;
constexpr char16_t kDefaultUnitFolder[] = u"/etc/systemd/system";

bool IsNameChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
           c == u'-' || c == u'.';
}

// A quote or backslash gets a backslash before it, and % and $ are doubled. Control bytes and 0x7F
// become \xNN, so a tab becomes \x09. Bytes from 0x80 up pass unchanged, so a UTF-8 path keeps its
// bytes.
void AppendQuotedChar(std::string& out, unsigned char c)
{
    switch (c)
    {
    case '"':
    case '\\':
        out += '\\';
        out += char(c);
        return;
    case '%': // a specifier otherwise
        out += "%%";
        return;
    case '$': // a variable otherwise
        out += "$$";
        return;
    default:
        break;
    }
    if (c < 0x20 || c == 0x7F)
    {
        // Room for the four characters of \xNN plus the terminator.
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02x", unsigned(c));
        out += escape;
        return;
    }
    out += char(c);
}

} // namespace

krServiceNameCheck CheckServiceName(const krString& name)
{
    const std::u16string_view text = name.View();
    if (text.empty()) return krServiceNameCheck::Empty;
    // The length counts UTF-16 units. Every allowed character is ASCII, so for a name that passes,
    // this equals its UTF-8 byte count.
    if (text.size() > size_t(kMaxServiceNameLength) || text.front() == u'-' || text.front() == u'.')
        return krServiceNameCheck::NotAllowed;
    for (char16_t c : text)
        if (!IsNameChar(c)) return krServiceNameCheck::NotAllowed;
    return krServiceNameCheck::Valid;
}

std::string BuildServiceCommandLine(const std::string& programPath, const krString& name)
{
    std::string line = "\"";
    for (char c : programPath)
        AppendQuotedChar(line, (unsigned char)c);
    line += "\" ForcePath=1 Server.cfg Service=";
    line += name.ToUtf8();
    return line;
}

std::string BuildServiceUnit(const krString& name, const std::string& commandLine, const std::string& user)
{
    return "[Unit]\n"
           "Description=" +
           name.ToUtf8() +
           "\n"
           "\n"
           "[Service]\n"
           "Type=simple\n"
           "User=" +
           user +
           "\n"
           "ExecStart=" +
           commandLine +
           "\n"
           "\n"
           "[Install]\n"
           "WantedBy=multi-user.target\n";
}

std::string GetServiceUnitName(const krString& name)
{
    return name.ToUtf8() + ".service";
}

std::string GetServiceUnitPath(const krString& name)
{
    std::string folder = krVariables.Get(u"ServiceUnitFolder").GetValue().ToUtf8();
    if (folder.empty()) folder = krString(kDefaultUnitFolder).ToUtf8();
    // A folder such as /tmp/units becomes /tmp/units/, so the unit name joins it as a file in that
    // folder.
    if (folder.back() != '/') folder += '/';
    return folder + GetServiceUnitName(name);
}
