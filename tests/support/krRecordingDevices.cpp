/*
 * Only Clear and CaptureFrontBuffer keep more than their name: Clear also stores its arguments,
 * and capture serves the test's buffer or fails on demand.
 */
#include "tests/support/krRecordingDevices.h"

void RecordingVideo::Clear(int32_t flags, const krColor* color, float depth, int32_t stencil)
{
    calls.emplace_back("Clear");
    // A null colour is stored as a default krColor.
    clears.push_back({flags, color != nullptr ? *color : krColor{}, depth, stencil});
}

bool RecordingVideo::CaptureFrontBuffer(std::vector<uint32_t>& pixels, int32_t* width, int32_t* height)
{
    calls.emplace_back("CaptureFrontBuffer");
    if (captureFails) return false;
    pixels = frontBuffer;
    *width = frontWidth;
    *height = frontHeight;
    return true;
}
