// A mask image decoded and hit-tested over a grid of points around its element,
// with image rectangles wider and taller than the mask: whatever the input, a
// mask is whole and a point outside it misses.
#include "engine/menu/krBorder.h"
#include "fuzz/support/FuzzCheck.h"

#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* why = nullptr;
    krMenuMask mask = DecodeMenuMask(std::span<const uint8_t>(data, size), why);
    FUZZ_CHECK(bool(mask) == (why == nullptr));
    if (!mask) return 0;
    FUZZ_CHECK(mask.pixels->size() == size_t(mask.width) * size_t(mask.height));
    FUZZ_CHECK(!mask.Hits(mask.width, 0) && !mask.Hits(0, mask.height) && !mask.Hits(-1, 0));
    krBorderElement element;
    element.mask = mask;
    element.coord[2] = 64.0f;
    element.coord[3] = 48.0f;
    for (float scale : {0.5f, 1.0f, 3.0f})
    {
        element.imageRect = {0.0f, 0.0f, float(mask.width) * scale, float(mask.height) * scale};
        const krMenuRect rect = element.Place({});
        for (int32_t y = -4; y < 52; y += 3)
            for (int32_t x = -4; x < 68; x += 3)
                (void)element.MaskHits(rect, float(x), float(y));
    }
    return 0;
}
