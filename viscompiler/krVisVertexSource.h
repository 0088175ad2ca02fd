#pragma once
// The vertices of one draw, moved to clip space and onto the buffer: once each
// where there is room to keep them, else per triangle, with the same results
// either way, since the same arithmetic prepares every vertex of every draw.
#include "engine/core/math/krMatrix.h"
#include "viscompiler/krVisClip.h"
#include "viscompiler/krVisMeshView.h"
#include "viscompiler/krVisTriangle.h"

#include <cstdint>
#include <vector>

class krVisVertexSource
{
public:
    // Meshes up to this size are kept in place.
    static constexpr uint32_t kInPlace = 64;
    // Larger ones up to this size are kept in `storage` when one is given.
    static constexpr uint32_t kStored = 1u << 20;

    krVisVertexSource(const krVisMeshView& mesh, const krMatrix44& transform, const krVisViewport& viewport,
                      std::vector<krVisClipVertex>* storage);
    krVisVertexSource(const krVisVertexSource&) = delete;
    krVisVertexSource& operator=(const krVisVertexSource&) = delete;

    const krVisClipVertex& Get(uint32_t index, krVisClipVertex& scratch) const
    {
        if (keptInPlace_) return inPlace_[index].vertex;
        if (stored_ != nullptr) return stored_[index];
        Prepare(index, scratch);
        return scratch;
    }

    // The pixels and nearest depth of all the mesh's vertices, when they are
    // kept and every one is inside the clip volume (so no triangle gets clipped).
    bool Bounds(krVisPixelRect& rect, float& nearest) const;

private:
    void Prepare(uint32_t index, krVisClipVertex& out) const;

    const krVisMeshView& mesh_;
    const krMatrix44& transform_;
    const krVisViewport& viewport_;
    bool keptInPlace_ = false;
    const krVisClipVertex* stored_ = nullptr;
    // Left uninitialised until prepared: most draws use a few of the slots.
    union Slot
    {
        Slot() {}
        krVisClipVertex vertex;
    };
    Slot inPlace_[kInPlace];
};
