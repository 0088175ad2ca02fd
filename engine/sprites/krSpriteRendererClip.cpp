/*
 * Holds the virtual-resolution and frame-grid settings that MappedHalfSize reads, and a
 * program-wide stack of clip rectangles that sets the video viewport. PushClipRect folds the draw
 * offset into the new rectangle and cuts it to the entry below. It records in offset how far the
 * rectangle was cut at its top-left, and that value becomes clipOffset_, which FlushBatch adds so
 * drawing stays relative to the unclipped corner. ApplyClipRect turns units into pixels under a
 * virtual resolution, sets visible_, and sets the viewport only for a non-empty rectangle. Pushes
 * and pops must pair, because each pop gives back the draw offset saved by its push.
 */
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/math/krTruncate.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "engine/video/krVideo.h"

#include <algorithm>
#include <vector>

namespace
{
// Rectangles in screen units, already cut to the entry below.
struct ClipEntry
{
    krShaderParams* parent;
    float rect[4];
    float minZ;
    float maxZ;
    // How far the rectangle's unclipped top-left lies before its clipped one, as zero or a
    // negative number.
    float offset[2];
    // The drawing offset when the entry was pushed, given back when it is popped.
    float drawOffset[2] = {0.0f, 0.0f};
};

// One stack for the program: every renderer clips through it.
std::vector<ClipEntry>& ClipStack()
{
    static std::vector<ClipEntry> stack;
    return stack;
}
} // namespace

void krSpriteRenderer::SetVirtualResolution(float width, float height)
{
    // The scales divide by the truncated size.
    const int32_t w = TruncateToInt32(width);
    const int32_t h = TruncateToInt32(height);
    // Sizes are checked after truncation, so 0.5 is refused and 1.9 is accepted.
    if (w < 1 || h < 1)
    {
        krConsoleHub::Printf("SpriteRenderer: a virtual resolution of %f x %f is refused", double(width),
                             double(height));
        return;
    }
    virtualSize_[0] = width;
    virtualSize_[1] = height;
    virtualOn_ = true;
    // Plain virtual resolution; SetFrameGrid turns the grid on after calling this.
    gridOn_ = false;
    const int32_t screenWidth = video_ ? video_->Width : 0;
    const int32_t screenHeight = video_ ? video_->Height : 0;
    // Whole-pixel factors by integer division. For example, 1920 / 640 gives 3 and 1366 / 640
    // gives 2. Without a device they are 0.
    pixelScale_[0] = float(screenWidth / w);
    pixelScale_[1] = float(screenHeight / h);
}

void krSpriteRenderer::ClearVirtualResolution()
{
    virtualOn_ = false;
    gridOn_ = false;
    pixelScale_[0] = pixelScale_[1] = 1.0f;
}

void krSpriteRenderer::SetFrameGrid(float width, float height)
{
    const int32_t w = TruncateToInt32(width);
    const int32_t h = TruncateToInt32(height);
    const int32_t screenWidth = video_ ? video_->Width : 0;
    const int32_t screenHeight = video_ ? video_->Height : 0;
    // Requiring at least one pixel per unit keeps pixelScale_ non-zero for MappedHalfSize's
    // division. For example, a 2000-wide grid on a 1280-wide screen is refused.
    if (w < 1 || h < 1 || screenWidth / w < 1 || screenHeight / h < 1)
    {
        krConsoleHub::Printf("SpriteRenderer: a frame grid of %f x %f is refused", double(width),
                             double(height));
        return;
    }
    SetVirtualResolution(width, height);
    gridOn_ = true;
}

void krSpriteRenderer::ClearFrameGrid()
{
    // Turns off the virtual resolution as well as the grid.
    ClearVirtualResolution();
}

void krSpriteRenderer::ApplyClipRect(krShaderParams* parent, const float rect[4], float minZ, float maxZ)
{
    float r[4] = {rect[0], rect[1], rect[2], rect[3]};
    if (virtualOn_ && video_)
    {
        const float scale[2] = {float(video_->Width) / virtualSize_[0],
                                float(video_->Height) / virtualSize_[1]};
        for (int i = 0; i < 4; ++i)
            r[i] = float(TruncateToInt32(double(r[i]) * double(scale[i % 2])));
        // After truncation a rectangle thinner than one pixel is empty.
        if (r[0] == r[2] || r[1] == r[3])
        {
            // The viewport is left as it was; OpenBatch refuses draws while visible_ is false.
            visible_ = false;
            return;
        }
    }
    else if (r[2] - r[0] == 0.0f || r[3] - r[1] == 0.0f)
    {
        visible_ = false;
        return;
    }
    visible_ = true;
    if (video_) video_->SetViewport(parent, r, minZ, maxZ);
}

void krSpriteRenderer::PushClipRect(krShaderParams* parent, const float rect[4], float minZ, float maxZ)
{
    std::vector<ClipEntry>& stack = ClipStack();
    // The rectangle is placed by the drawing offset, which then lives on in
    // the rectangle's corner until the entry is popped.
    const float dx = drawOffset_[0];
    const float dy = drawOffset_[1];
    ClipEntry entry{
        parent, {rect[0] + dx, rect[1] + dy, rect[2] + dx, rect[3] + dy}, minZ, maxZ, {0.0f, 0.0f}, {dx, dy}};
    // The offset now lives in the rectangle, so it is cleared here to avoid applying it twice.
    drawOffset_[0] = drawOffset_[1] = 0.0f;
    if (!stack.empty())
    {
        const ClipEntry& lower = stack.back();
        for (int axis = 0; axis < 2; ++axis)
        {
            const float low = lower.rect[axis];
            const float high = lower.rect[axis + 2];
            // Relative to the lower entry's unclipped corner.
            const float origin = low + lower.offset[axis];
            const float start = entry.rect[axis] + origin;
            const float end = entry.rect[axis + 2] + origin;
            // For example, with a lower range of 100..300 and an offset of 0, a new range of
            // -20..50 gives 80..150. That is cut to 100..150 with an offset of -20, so local 0
            // still lands at 80.
            entry.offset[axis] = start < low ? start - low : 0.0f;
            // std::max keeps clamp's bounds ordered when the lower entry is inverted.
            entry.rect[axis] = std::clamp(start, low, std::max(low, high));
            entry.rect[axis + 2] = std::clamp(end, low, std::max(low, high));
        }
    }
    stack.push_back(entry);
    clipOffset_[0] = entry.offset[0];
    clipOffset_[1] = entry.offset[1];
    ApplyClipRect(parent, entry.rect, minZ, maxZ);
}

void krSpriteRenderer::PopClipRect()
{
    std::vector<ClipEntry>& stack = ClipStack();
    if (stack.empty()) return;
    drawOffset_[0] = stack.back().drawOffset[0];
    drawOffset_[1] = stack.back().drawOffset[1];
    stack.pop_back();
    // An emptied stack applies no viewport.
    if (stack.empty()) return;
    const ClipEntry& top = stack.back();
    clipOffset_[0] = top.offset[0];
    clipOffset_[1] = top.offset[1];
    ApplyClipRect(top.parent, top.rect, top.minZ, top.maxZ);
}

void krSpriteRenderer::ReapplyClipRect()
{
    const std::vector<ClipEntry>& stack = ClipStack();
    if (stack.empty()) return;
    const ClipEntry& top = stack.back();
    ApplyClipRect(top.parent, top.rect, top.minZ, top.maxZ);
}

void krSpriteRenderer::SetClipRect(krShaderParams* parent, const float rect[4], float minZ, float maxZ)
{
    std::vector<ClipEntry>& stack = ClipStack();
    // An empty stack gets a placeholder entry to overwrite.
    if (stack.empty()) stack.push_back({nullptr, {0, 0, 0, 0}, 0.0f, 1.0f, {0.0f, 0.0f}});
    ClipEntry& top = stack.back();
    top.parent = parent;
    // Replaces the top rectangle as given: it is not cut to the entry below, and the stored
    // offsets and clipOffset_ stay as they were.
    std::copy(rect, rect + 4, top.rect);
    top.minZ = minZ;
    top.maxZ = maxZ;
    ApplyClipRect(parent, top.rect, minZ, maxZ);
}
