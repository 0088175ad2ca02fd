// The written forms of a property table: "Config.cfg" script lines and the
// "VAR" text of the shader loader.
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// The text as the inside of a double-quoted script string. Plain text stays as
// it is; quotes, backslashes and control characters are escaped, so that no
// value can end the string early or break the line.
std::string QuotedText(const krString& text)
{
    const std::string utf8 = text.ToUtf8();
    std::string quoted;
    quoted.reserve(utf8.size());
    for (const char c : utf8)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
        {
            quoted += '\\';
            quoted += c;
        }
        else if (c == '\n')
            quoted += "\\n";
        else if (c == '\r')
            quoted += "\\r";
        else if (byte < 0x20 && c != '\t')
        {
            char code[5];
            std::snprintf(code, sizeof code, "\\%03u", unsigned(byte));
            quoted += code;
        }
        else
            quoted += c;
    }
    return quoted;
}

bool IsSaved(const krString& name)
{
    return !name.EqualsW(u"WritePath") && !krIsSecretVariable(name) && !krIsRunVariable(name);
}
} // namespace

krString krPropertyTable::BuildVarText() const
{
    std::u16string text;
    for (const krProperty* record : GetRecords())
    {
        if (krIsSecretVariable(record->GetName())) continue;
        text += u"VAR ";
        text += record->GetName().View();
        text += u' ';
        text += record->GetValue().View();
        text += u"\r\n";
    }
    return krString(std::u16string_view(text));
}

bool krPropertyTable::SaveVars(const krString& fileName, krString* whyNot) const
{
    struct Entry
    {
        krString name;
        const krProperty* record;
    };
    std::vector<Entry> entries;
    for (const krProperty* record : GetRecords())
        if (record->IsPresent() && !record->GetValue().IsEmpty())
            entries.push_back({record->GetName().TrimLeft(), record});
    // Of names equal apart from case, the first in hash order is kept.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.name.Less(b.name); });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const Entry& a, const Entry& b) { return a.name.Equals(b.name); }),
                  entries.end());

    std::string lines;
    for (const Entry& entry : entries)
    {
        if (!IsSaved(entry.name)) continue;
        lines += "var(\"";
        lines += QuotedText(entry.name);
        lines += "\", \"";
        lines += QuotedText(entry.record->GetValue());
        lines += "\")\r\n";
    }
    return WriteWholeFile(fileName, lines.data(), int32_t(lines.size()), whyNot);
}

bool SaveConfigFile(const krPropertyTable& table)
{
    krString whyNot;
    if (table.SaveVars(krString(u"Config.cfg"), &whyNot)) return true;
    krConsoleHub::Printf("^1Config.cfg could not be saved: %ls", whyNot);
    return false;
}
