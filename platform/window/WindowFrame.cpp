/*
 * Converts between a window's client area and its outer rectangle using fixed nominal frame sizes
 * chosen from the style bits. Both directions share FrameOf, so for the same style they undo each
 * other exactly. exStyle is ignored.
 */
#include "platform/window/WindowFrame.h"

#include "platform/window/WindowConstants.h"

namespace os
{

namespace
{

// Classic desktop metrics at 96 dpi: sizing border with its padding, fixed
// dialog frame, thin border, caption bar.
constexpr int32_t kSizingBorder = 8;
constexpr int32_t kDialogFrame = 3;
constexpr int32_t kThinBorder = 1;
constexpr int32_t kCaptionHeight = 23;

struct FrameSizes
{
    int32_t side = 0;
    int32_t caption = 0;
};

FrameSizes FrameOf(uint32_t style)
{
    FrameSizes frame;
    // A thick frame wins over a dialog frame, and a dialog frame over a thin border, so only one
    // side width applies.
    if (style & kStyleThickFrame)
        frame.side = kSizingBorder;
    else if (style & kStyleDialogFrame)
        frame.side = kDialogFrame;
    else if (style & kStyleBorder)
        frame.side = kThinBorder;
    // The caption needs both bits of kStyleCaption, so kStyleBorder alone gives a 1-pixel border
    // and no caption.
    if ((style & kStyleCaption) == kStyleCaption) frame.caption = kCaptionHeight;
    return frame;
}

} // namespace

WindowRect AdjustWindowRect(const WindowRect& client, uint32_t style, uint32_t /*exStyle*/)
{
    const FrameSizes frame = FrameOf(style);
    // The caption adds only at the top. For an overlapped style, client (0,0)-(640,480) gives
    // outer (-8,-31)-(648,488).
    return {client.left - frame.side, client.top - frame.side - frame.caption, client.right + frame.side,
            client.bottom + frame.side};
}

WindowRect ClientRectFromWindowRect(const WindowRect& outer, uint32_t style, uint32_t /*exStyle*/)
{
    const FrameSizes frame = FrameOf(style);
    return {outer.left + frame.side, outer.top + frame.side + frame.caption, outer.right - frame.side,
            outer.bottom - frame.side};
}

} // namespace os
