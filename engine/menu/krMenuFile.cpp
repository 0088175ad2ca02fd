/*
 * Reads menu files into item trees and keeps a path-keyed cache of each file's top-level objects
 * as shared references. ReadablePath resolves the name and refuses a missing file, a file already
 * on the reading stack, or a stack that has reached kMenuIncludeDepthLimit. ParseMenuFile keeps
 * the path on that stack for the length of the parse, so nested reads see the whole chain.
 * ReadMenuTemplate skips the cache and hands out sole ownership.
 */
#include "engine/menu/krMenuFile.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/menu/krGameMenuItem.h"
#include "engine/menu/krMenuReader.h"
#include "engine/fonts/krFontFileBytes.h"

#include <algorithm>
#include <map>

namespace
{

// The largest menu file read.
constexpr int32_t kMenuFileLimit = 64 << 20;

using krMenuFileCacheMap = std::map<krString, krMenuItemRefs, krStringLess>;

// Never destroyed: objects torn down at exit may still ask it.
krMenuFileCacheMap& MenuFileCache()
{
    static auto& cache = *new krMenuFileCacheMap;
    return cache;
}

// Paths whose read is running, outermost first: a file met again inside its
// own read gives nothing, which keeps an object out of its own subtree.
std::vector<krString>& MenuFilesInReading()
{
    static auto& reading = *new std::vector<krString>;
    return reading;
}

bool StartsWithMenuFolder(const krString& name)
{
    return name.Length() >= 5 && name.Substring({0, 5}).EqualsW(u"Menu\\");
}

bool InReading(const krString& path)
{
    const std::vector<krString>& reading = MenuFilesInReading();
    return std::any_of(reading.begin(), reading.end(),
                       [&](const krString& open) { return open.Equals(path); });
}

// The path of a file that can be read now; none, with its line, otherwise.
std::optional<krString> ReadablePath(const krString& name)
{
    const krString path = MenuFilePath(name);
    if (!FileCanRead(path))
    {
        krConsoleHub::Printf("%ls could not be found", name);
        return std::nullopt;
    }
    // The depth check also stops long chains of different files that include one another, and it
    // reports them with the same line.
    if (InReading(path) || int32_t(MenuFilesInReading().size()) >= kMenuIncludeDepthLimit)
    {
        krConsoleHub::Printf("Menu: %ls includes itself", path);
        return std::nullopt;
    }
    return path;
}

std::vector<std::unique_ptr<krGameMenuItem>> ParseMenuFile(const krString& path, krPropertyTable* properties)
{
    krMenuReader reader(path, properties);
    MenuFilesInReading().push_back(path);
    const std::optional<std::vector<uint8_t>> text = ReadMenuFileText(path);
    if (!text || !reader.Parse(*text)) krConsoleHub::Printf("Menu: %ls contains errors", path);
    // The path is popped on every outcome, so a failed parse does not leave it marked as reading
    // and block later reads of that file.
    MenuFilesInReading().pop_back();
    return reader.TakeRoots();
}

} // namespace

krString MenuIncludePath(const krString& name)
{
    // For example, "Main.krMenu" becomes "Menu\Main.krMenu", while "Menu\Main.krMenu" is kept as
    // it is.
    return StartsWithMenuFolder(name) ? name : krString::Format(u"Menu\\%ls", name);
}

krString MenuFilePath(const krString& name)
{
    // A colon anywhere marks a full path, which is kept as given. A FindChar result at Length or
    // beyond means there is no colon, so the name goes under the menu folder.
    return name.FindChar(u':') < name.Length() ? name : MenuIncludePath(name);
}

std::optional<std::vector<uint8_t>> ReadMenuFileText(const krString& path)
{
    return ReadFileBytes(path, kMenuFileLimit);
}

krMenuItemRefs ReadMenuFile(const krString& name, bool useCache, krPropertyTable* properties)
{
    const std::optional<krString> path = ReadablePath(name);
    if (!path) return {};
    if (useCache)
    {
        const auto cached = MenuFileCache().find(*path);
        if (cached != MenuFileCache().end()) return cached->second;
    }
    krMenuItemRefs roots;
    for (auto& root : ParseMenuFile(*path, properties))
        roots.emplace_back(std::move(root));
    // A broken or empty file is cached as well; only a missing or self-including file is left out.
    if (useCache) MenuFileCache()[*path] = roots;
    return roots;
}

krMenuItemRef PreloadMenuFile(const krString& name, bool useCache, krPropertyTable* properties)
{
    krMenuItemRefs roots = ReadMenuFile(name, useCache, properties);
    return roots.empty() ? nullptr : std::move(roots.front());
}

std::unique_ptr<krGameMenuItem> ReadMenuTemplate(const krString& name)
{
    const std::optional<krString> path = ReadablePath(name);
    if (!path) return nullptr;
    std::vector<std::unique_ptr<krGameMenuItem>> roots = ParseMenuFile(*path, nullptr);
    return roots.empty() ? nullptr : std::move(roots.front());
}

void ClearMenuCache()
{
    // Objects deleted here may ask the cache again.
    krMenuFileCacheMap dropped;
    // The swap empties the cache before the old entries die at the end of the scope, so
    // destructors that consult the cache find an empty map rather than one being torn down.
    dropped.swap(MenuFileCache());
}

void RemoveMenuFileFromCache(const krString& path)
{
    const auto found = MenuFileCache().find(path);
    if (found == MenuFileCache().end()) return;
    // The entry is moved out and erased before its references die, for the same reason that
    // ClearMenuCache swaps.
    const krMenuItemRefs dropped = std::move(found->second);
    MenuFileCache().erase(found);
}
