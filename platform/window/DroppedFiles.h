#pragma once
// The file sets of drops that wait for their window procedure. A drop handle is
// a number, never an address, so a stale or made-up handle finds nothing.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace os
{

class Window;
using DropHandle = uintptr_t;

class DroppedFiles
{
public:
    DropHandle Add(Window* window, std::vector<std::string> paths);
    // 0 for an unknown handle.
    uint32_t Count(DropHandle drop) const;
    // The UTF-8 path, whole; empty for an unknown handle or index.
    std::string Path(DropHandle drop, uint32_t index) const;
    // Frees the set; unknown handles are ignored.
    void Finish(DropHandle drop);
    // Frees every set of a window that goes away.
    void ForgetWindow(const Window* window);
    size_t OpenCount() const { return sets_.size(); }

private:
    struct FileSet
    {
        const Window* window = nullptr;
        std::vector<std::string> paths;
    };

    std::map<DropHandle, FileSet> sets_;
    DropHandle next_ = 1;
};

} // namespace os
