/*
 * Looks up engine names on a case-sensitive disk one component at a time: Walk feeds each
 * component to FindInFolder, which probes the exact spelling first and otherwise scans the folder
 * listing with the caller's compare. Resolve needs every component found; ResolveForWrite appends
 * the leftover ones unchanged.
 */
#include "platform/os/PathResolver.h"

#include "platform/os/File.h"
#include "platform/os/TextCodec.h"

namespace os
{

namespace
{

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// The next component of name from position, or an empty view at the end.
std::string_view NextComponent(std::string_view name, size_t& position)
{
    while (position < name.size() && IsSeparator(name[position]))
        ++position;
    const size_t start = position;
    while (position < name.size() && !IsSeparator(name[position]))
        ++position;
    return name.substr(start, position - start);
}

} // namespace

void AppendPathComponent(std::string& path, std::string_view component)
{
    // No '/' goes after an empty path, which stands for the working folder, nor after the root
    // "/".
    if (!path.empty() && path.back() != '/') path += '/';
    path += component;
}

std::optional<std::string> PathResolver::FindInFolder(const std::string& folder,
                                                      std::string_view component) const
{
    std::string exact = folder;
    AppendPathComponent(exact, component);
    // A direct probe skips listing the folder when the given spelling exists; the component is
    // then returned as given.
    if (GetFileKind(exact) != FileKind::Missing) return std::string(component);

    const std::optional<std::vector<std::string>> names = ListFolder(folder);
    if (!names) return std::nullopt;
    const std::u16string wanted = Utf8ToUtf16(component);
    std::optional<std::string> best;
    std::u16string bestUnits;
    for (const std::string& name : *names)
    {
        std::u16string units = Utf8ToUtf16(name);
        if (compare_(units, wanted) != 0) continue;
        // Among case-insensitive matches the smallest UTF-16 name wins, then the smallest bytes,
        // so listing order does not matter; "Data" beats "data" since 'D' sorts first.
        if (!best || units < bestUnits || (units == bestUnits && name < *best))
        {
            best = name;
            bestUnits = std::move(units);
        }
    }
    return best;
}

std::string_view PathResolver::Walk(std::string_view name, std::string& path) const
{
    path = !name.empty() && IsSeparator(name.front()) ? "/" : "";
    size_t position = 0;
    for (;;)
    {
        const size_t start = position;
        const std::string_view component = NextComponent(name, position);
        // Separators are skipped first, so an empty component means the end; returning empty means
        // nothing is left over.
        if (component.empty()) return {};
        if (component == ".") continue;
        if (component == "..")
        {
            // ".." is appended as it stands, neither looked up nor collapsed.
            AppendPathComponent(path, component);
            continue;
        }
        const std::optional<std::string> found = FindInFolder(path, component);
        if (!found) return name.substr(start);
        AppendPathComponent(path, *found);
    }
}

std::optional<std::string> PathResolver::Resolve(std::string_view name) const
{
    std::string path;
    if (!Walk(name, path).empty()) return std::nullopt;
    // A name with no components, such as "" or "./", leaves the path empty.
    if (path.empty()) return std::nullopt;
    return path;
}

std::string PathResolver::ResolveForWrite(std::string_view name) const
{
    std::string path;
    std::string_view rest = Walk(name, path);
    size_t position = 0;
    for (std::string_view component = NextComponent(rest, position); !component.empty();
         component = NextComponent(rest, position))
    {
        if (component != ".") AppendPathComponent(path, component);
    }
    return path;
}

} // namespace os
