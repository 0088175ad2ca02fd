#include "engine/core/config/krVariables.h"

#include <string>

namespace
{
bool IsFolderSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

krString FilterVariable(const krString& name, const krString& value)
{
    return name.EqualsW(u"WritePath") ? krNormaliseFolderPath(value) : value;
}
} // namespace

krString krNormaliseFolderPath(const krString& path)
{
    const std::u16string_view text = path.View();
    if (text.empty() || IsFolderSeparator(text.back())) return path;
    const bool slashesOnly = text.find(u'/') != text.npos && text.find(u'\\') == text.npos;
    std::u16string folder(text);
    folder += slashesOnly ? u'/' : u'\\';
    return krString(std::u16string_view(folder));
}

// Constant-initialised, so it is ready before any other static initialiser runs.
constinit krPropertyTable krVariables{&FilterVariable};

bool krIsSecretVariable(const krString& name)
{
    const krString trimmed = name.TrimLeft();
    return trimmed.EqualsW(u"DataPassword") || trimmed.EqualsW(u"DebugCode");
}
