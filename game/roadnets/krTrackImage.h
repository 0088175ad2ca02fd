#pragma once
// The track image of a car net: a top view (x to the right, z upwards) of
// every link whose two nodes are InBounds, painted white on black over the
// net's box, its longer side 2047 pixels. It is written as an uncompressed
// 24-bit TGA file, bottom row (lowest z) first.
//
// The box maps onto pixel coordinates 0 to W and 0 to H inclusive: the far
// column and row clamp to the last pixel. An axis of zero extent (or none at
// all) gets a side of one pixel; a link whose ends are no numbers is left out.
#include "engine/core/base/krString.h"

#include <cstdint>
#include <vector>

class krCarNet;

struct krTrackImage
{
    int32_t width = 0;
    int32_t height = 0;
    // Top row (highest z) first, one A8R8G8B8 word a pixel.
    std::vector<uint32_t> pixels;

    // Column from the left, row from the bottom.
    bool IsPainted(int32_t column, int32_t row) const;
};

krTrackImage krPaintTrackImage(const krCarNet& net);
void krWriteTrackImage(const krTrackImage& image, const krString& fileName);
