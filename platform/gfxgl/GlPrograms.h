#pragma once
// Linked GL programs, cached by their source texts. A program that does not
// compile or link is remembered as failed, with the driver's log, so that it
// is reported once and never tried again.
#include <cstdint>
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

    // `fresh` tells whether it was built by this call. The texts are joined
    // and hashed: callers keep what they found rather than ask every draw.
    const GlProgram& Get(const std::string& vertex, const std::string& pixel, bool* fresh = nullptr);
    // How many times a program was asked for by its texts.
    uint64_t Lookups() const { return lookups_; }
    // Deletes every program (the context must be current).
    void Clear();

private:
    std::unordered_map<std::string, GlProgram> programs_;
    uint64_t lookups_ = 0;
};

} // namespace gfxgl
