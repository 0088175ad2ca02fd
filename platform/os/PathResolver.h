#pragma once
// Maps the engine's file names onto the disk. Engine names use '\' (and
// sometimes '/') and any letter case; the disk is case-sensitive. Each component
// is looked up in its folder: the exact spelling wins, otherwise among names that
// differ only in case the first in code-unit order. Results are UTF-8 paths with
// '/' separators.
#include <optional>
#include <string>
#include <string_view>

namespace os
{

// The caller's case-insensitive order (-1, 0, 1), so this layer keeps no case
// tables of its own and agrees with the engine's text comparison.
using NameCompare = int (*)(std::u16string_view, std::u16string_view);

class PathResolver
{
public:
    constexpr explicit PathResolver(NameCompare compareNoCase) : compare_(compareNoCase) {}

    // The disk path of what name names when every component exists. A name that
    // begins with a separator starts at the root, any other at the working folder;
    // "." and empty components are skipped, ".." steps up as it stands.
    std::optional<std::string> Resolve(std::string_view name) const;
    // Where writing name lands: the components that exist take their spelling on
    // disk, the rest (folders still to be made and the file) stay as given.
    std::string ResolveForWrite(std::string_view name) const;
    // The entry of folder ("" is the working folder) that matches component.
    std::optional<std::string> FindInFolder(const std::string& folder, std::string_view component) const;

private:
    // Resolves as far as the disk allows; returns the components left over.
    std::string_view Walk(std::string_view name, std::string& path) const;

    NameCompare compare_;
};

// Appends one component to a disk path.
void AppendPathComponent(std::string& path, std::string_view component);

} // namespace os
