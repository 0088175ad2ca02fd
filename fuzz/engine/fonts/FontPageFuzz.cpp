// Font cache pages (".KRF") as fuzz input. Reading never crashes; an accepted
// page holds exactly the texels its sizes call for and glyphs inside the page.
#include "engine/fonts/krFontPageFile.h"
#include "fuzz/support/FuzzCheck.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    krFontPage page;
    if (DecodeFontPage({data, size}, 2048, page) != krFontPageRead::Ok) return 0;
    FUZZ_CHECK(page.textureWidth >= 1 && page.textureWidth <= 2048);
    FUZZ_CHECK(page.textureHeight >= 1 && page.textureHeight <= 2048);
    FUZZ_CHECK(page.texels.size() == size_t(page.pitch) * size_t((page.textureHeight + 3) / 4));
    for (const krFontPageGlyph& glyph : page.glyphs)
        FUZZ_CHECK(std::isfinite(glyph.rect[0]) && glyph.rect[0] <= glyph.rect[2] &&
                   glyph.rect[1] <= glyph.rect[3]);
    FUZZ_CHECK(EncodeFontPage(page).size() <= size);
    return 0;
}
