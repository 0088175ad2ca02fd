/*
 * Answers a capture by first recording the call, then copying out the stored front buffer and its
 * size; with captureFails set it returns false and leaves every output untouched.
 */
#include "engine/core/base/krRecentLog.h"
#include "engine/video/krVideoStandIn.h"

bool krVideoStandIn::CaptureFrontBuffer(std::vector<uint32_t>& pixels, int32_t* width, int32_t* height)
{
    AppendRecent(calls, "CaptureFrontBuffer");
    if (captureFails) return false;
    pixels = frontBuffer;
    *width = frontWidth;
    *height = frontHeight;
    return true;
}
