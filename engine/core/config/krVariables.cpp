/*
 * Sets up the program-wide variable table with a filter that keeps WritePath ending in a
 * separator, and classifies variable names for saving and listing.
 */
#include "engine/core/config/krVariables.h"

#include <algorithm>
#include <string>

namespace
{
bool IsFolderSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

krString FilterVariable(const krString& name, const krString& value)
{
    // The table calls this on every value it stores, so only WritePath is changed on its way in.
    return name.EqualsW(u"WritePath") ? krNormaliseFolderPath(value) : value;
}
} // namespace

krString krNormaliseFolderPath(const krString& path)
{
    const std::u16string_view text = path.View();
    if (text.empty() || IsFolderSeparator(text.back())) return path;
    // '/' is used only when no backslash appears: "data/save" gives "data/save/", while "data" or
    // "C:\data/save" get a backslash.
    const bool slashesOnly = text.find(u'/') != text.npos && text.find(u'\\') == text.npos;
    std::u16string folder(text);
    folder += slashesOnly ? u'/' : u'\\';
    return krString(std::u16string_view(folder));
}

// Constant-initialised, so it is ready before any other static initialiser runs.
constinit krPropertyTable krVariables{&FilterVariable};

bool krIsSecretVariable(const krString& name)
{
    // Leading blanks are trimmed first, so " DebugCode" counts as secret too.
    const krString trimmed = name.TrimLeft();
    return trimmed.EqualsW(u"DataPassword") || trimmed.EqualsW(u"DebugCode");
}

bool krIsRunVariable(const krString& name)
{
    static constexpr const char16_t* kRunVariables[] = {
        u"DemoLaps",   u"DemoEdit",        u"DemoMission",   u"DemoWindow",  u"DemoOptions", u"MPRole",
        u"MPWindow",   u"GraphicsBackend", u"RasterThreads", u"LuaPoolSize", u"RandomSeed",  u"VisOcclusion",
        u"VisThreads", u"LobbyServer",     u"NetServer",     u"NetPlayers",  u"NetConnect",  u"NetDiscovery",
    };
    const krString trimmed = name.TrimLeft();
    return std::any_of(std::begin(kRunVariables), std::end(kRunVariables),
                       [&trimmed](const char16_t* run) { return trimmed.EqualsW(run); });
}
