/*
 * Picks a car folder that matches a pattern: the wanted name when it is among them, otherwise a
 * random one.
 */
#include "game/missions/actions/krCarFolderChoice.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/math/krRandom.h"

#include <algorithm>

std::optional<krString> ChooseCarFolder(const krString& wanted, const krString& pattern)
{
    krStringArray folders;
    ListFiles(folders, pattern, false, true);
    // Names starting with a dot, such as "." and "..", are never candidates.
    folders.erase(std::remove_if(folders.begin(), folders.end(),
                                 [](const krString& name) { return name.View().starts_with(u'.'); }),
                  folders.end());
    // An exact match wins before any random draw.
    for (const krString& folder : folders)
        if (folder.Equals(wanted)) return folder;
    if (folders.empty())
    {
        // A random pick among none would divide by zero.
        krConsoleHub::Printf("^1No car folders match %ls", pattern);
        return std::nullopt;
    }
    return folders[size_t(RandomInt()) % folders.size()];
}
