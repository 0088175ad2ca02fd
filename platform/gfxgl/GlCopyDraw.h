#pragma once
// Copies between two GL images of one format and one size, drawn: a
// rectangle whose pixels each fetch their source texel. A plain framebuffer
// blit of that kind is a CPU copy in a software driver (llvmpipe), which
// first waits for every drawing queued before it: its drawing threads stand
// idle while the next drawing is prepared. A draw is queued like any other.
#include "platform/gfx/Types.h"
#include "platform/gfxgl/GlMirrors.h"

#include <cstdint>

namespace gfxgl
{

class GlPrograms;

class GlCopyDraw
{
public:
    GlCopyDraw() = default;
    ~GlCopyDraw();
    GlCopyDraw(const GlCopyDraw&) = delete;
    GlCopyDraw& operator=(const GlCopyDraw&) = delete;

    // Whether a copy between these images of these rectangles is drawn here:
    // unscaled, from the first level of a 2D texture into an image of the
    // same internal format.
    static bool Draws(const GlPlace& from, const gfx::Rect& sourceRect, const GlPlace& to,
                      const gfx::Rect& destRect);
    // Draws the source rectangle into the destination rectangle of the draw
    // framebuffer's first colour attachment; false when the program did not
    // link. The context must be current; the draw's states are left set.
    bool Draw(GlPrograms& programs, const GlPlace& from, const gfx::Rect& sourceRect,
              const gfx::Rect& destRect);

private:
    uint32_t program_ = 0;
    int32_t offset_ = -1;
    int32_t source_ = -1;
    uint32_t vertexArray_ = 0;
    bool failed_ = false;
};

} // namespace gfxgl
