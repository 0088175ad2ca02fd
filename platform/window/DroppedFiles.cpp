/*
 * Keeps each drop's paths under a fresh numbered handle until the handle is finished or its window
 * is forgotten; unknown handles give empty results.
 */
#include "platform/window/DroppedFiles.h"

#include <iterator>

namespace os
{

DropHandle DroppedFiles::Add(Window* window, std::vector<std::string> paths)
{
    // Handles start at 1 and only grow, so 0 never names a set.
    const DropHandle drop = next_++;
    sets_[drop] = FileSet{window, std::move(paths)};
    return drop;
}

uint32_t DroppedFiles::Count(DropHandle drop) const
{
    const auto it = sets_.find(drop);
    return it == sets_.end() ? 0 : uint32_t(it->second.paths.size());
}

std::string DroppedFiles::Path(DropHandle drop, uint32_t index) const
{
    const auto it = sets_.find(drop);
    if (it == sets_.end() || index >= it->second.paths.size()) return {};
    return it->second.paths[index];
}

void DroppedFiles::Finish(DropHandle drop)
{
    sets_.erase(drop);
}

void DroppedFiles::ForgetWindow(const Window* window)
{
    std::erase_if(sets_, [window](const auto& entry) { return entry.second.window == window; });
}

} // namespace os
