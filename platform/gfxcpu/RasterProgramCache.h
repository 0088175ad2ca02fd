#pragma once
// The programs resolved lately and what they were resolved from. Draws in a row
// mostly share their state and differ in their vertices and textures (a run of
// sprites, or glyphs from many pages): a draw whose states, viewport, vertex
// layout, targets and open counters match those remembered, and whose textures
// (by id, level of detail and the versions of their bytes) match one of the
// remembered programs', takes that program again.
#include "platform/gfxcpu/Rasterizer.h"

namespace gfx::raster
{

class ProgramCache
{
public:
    // As ResolveProgram; what it gives stays valid until the next Resolve or Forget.
    const std::shared_ptr<Program>& Resolve(const DrawCall& call, const std::vector<Counter>& counters);
    // Lets go of the programs that sample a texture about to be destroyed.
    void Forget(uint64_t textureId);

private:
    struct TextureKey
    {
        uint64_t id = 0;
        uint64_t versions = 0;
        uint64_t lod = 0;
    };
    using TextureKeys = std::array<TextureKey, kTextureStages>;
    // Keys past `used` are empty in both.
    static bool SameKeys(const TextureKeys& a, const TextureKeys& b, uint32_t used)
    {
        for (uint32_t i = 0; i < used; ++i)
            if (a[i].id != b[i].id || a[i].versions != b[i].versions || a[i].lod != b[i].lod) return false;
        return true;
    }
    struct Entry
    {
        uint64_t hash = 0;
        uint32_t used = 0; // stages up to the last with a texture
        TextureKeys textures;
        std::shared_ptr<Program> program;
    };

    static bool SharesOlderTexture(const TextureKeys& old, const TextureKeys& now);
    bool StateMatches(const DrawCall& call, const std::vector<Counter>& counters) const;
    void RememberState(const DrawCall& call, const std::vector<Counter>& counters);

    std::array<uint32_t, kRenderStateLimit> renderStates_{};
    std::array<std::array<uint32_t, kSamplerStateLimit>, kTextureStages> samplers_{};
    std::array<std::array<uint32_t, kTextureStageStateLimit>, kTextureStages> stages_{};
    Viewport viewport_;
    uint64_t version_ = 0;
    std::vector<VertexElement> elements_;
    uint64_t target_ = 0;
    uint64_t depth_ = 0;
    std::vector<Counter> counters_;
    bool stateKnown_ = false;
    // Programs of the remembered state, one per set of textures.
    std::vector<Entry> entries_;
    size_t nextVictim_ = 0;
    // Where an entry of each low byte of the hash was last found (index + 1),
    // so that a draw among many pages finds its program without a search.
    std::array<uint16_t, 256> hints_{};
};

} // namespace gfx::raster
