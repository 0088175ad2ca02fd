#pragma once
// Linked GL programs, cached by their source texts. A program that does not
// compile or link is remembered as failed, with the driver's log, so that it
// is reported once and never tried again.
#include <string>
#include <unordered_map>

namespace gfxgl
{

struct GlProgram
{
    uint32_t name = 0; // 0: failed
    std::string log;
};

class GlPrograms
{
public:
    GlPrograms() = default;
    ~GlPrograms();
    GlPrograms(const GlPrograms&) = delete;
    GlPrograms& operator=(const GlPrograms&) = delete;

    // `fresh` tells whether it was built by this call.
    const GlProgram& Get(const std::string& vertex, const std::string& pixel, bool* fresh = nullptr);
    // Deletes every program (the context must be current).
    void Clear();

private:
    std::unordered_map<std::string, GlProgram> programs_;
};

} // namespace gfxgl
