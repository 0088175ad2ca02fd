/*
 * Checks and shapes names for writing. It turns separators into backslashes, refuses absolute
 * names and '..' components, and reads the write folder from the variables.
 */
#include "engine/core/io/krFileWritePath.h"

#include "engine/core/config/krVariables.h"
#include "engine/core/console/krConsoleHub.h"

#include <string>

namespace
{
bool IsSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

bool HasParentStep(std::u16string_view name)
{
    size_t start = 0;
    // Splits at both kinds of separator, including the empty piece after a trailing one. "a\..\b"
    // finds "..", while "..." does not count.
    while (start <= name.size())
    {
        size_t end = start;
        while (end < name.size() && !IsSeparator(name[end]))
            ++end;
        if (name.substr(start, end - start) == u"..") return true;
        start = end + 1;
    }
    return false;
}

bool IsAbsolute(std::u16string_view name)
{
    // A name is absolute when it starts with a separator or has a colon as its second character:
    // "\x", "/x" and "C:x" are all absolute.
    return (!name.empty() && IsSeparator(name[0])) || (name.size() >= 2 && name[1] == u':');
}
} // namespace

bool krHasParentStep(const krString& name)
{
    return HasParentStep(name.View());
}

krString krGetWritePath()
{
    const krProperty& writePath = krVariables.Get(u"WritePath");
    // Without the variable, the prefix is empty and write names stay relative paths.
    return writePath.IsPresent() ? krNormaliseFolderPath(writePath.GetValue()) : krString();
}

krString krWriteName(const krString& name)
{
    krString trimmed = name.Trim();
    // FindChar gives Length when there is no '/', and the trimmed name is then returned as it is.
    if (trimmed.FindChar(u'/') == trimmed.Length()) return trimmed;
    std::u16string& text = trimmed.Detach();
    for (char16_t& c : text)
        if (c == u'/') c = u'\\';
    return trimmed;
}

bool krIsWriteNameAllowed(const krString& writeName, bool report)
{
    const std::u16string_view text = writeName.View();
    if (!IsAbsolute(text) && !HasParentStep(text)) return true;
    if (report)
        krConsoleHub::Printf("^1%ls: refused, files are written only inside the write folder", writeName);
    return false;
}
