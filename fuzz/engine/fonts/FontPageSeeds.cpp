// Seeds of FontPageFuzz: pages as the writer stores them (a DXT3 page with the
// glyphs of the first character sets, an uncompressed copy and an empty page).
#include "engine/fonts/krCharList.h"
#include "engine/fonts/krFontPageFile.h"
#include "fuzz/support/SeedFolder.h"

namespace
{
krFontPage SeedPage(int32_t width, int32_t height, int32_t pitch, size_t texels, const krCharList& characters)
{
    krFontPage page;
    page.marginX = page.marginY = 1.5f;
    page.imageWidth = width;
    page.imageHeight = height;
    page.textureWidth = width;
    page.textureHeight = height;
    page.pitch = pitch;
    page.texels.assign(texels, 0x5A);
    float x = 0.0f;
    for (char16_t c : characters)
    {
        page.glyphs.push_back({c, {x, 0.0f, x + 6.0f, 12.0f}, 6.0f});
        x = x + 8.0f > float(width) - 8.0f ? 0.0f : x + 8.0f;
    }
    return page;
}
} // namespace

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    seeds.Add("dxt3.KRF", EncodeFontPage(SeedPage(64, 16, 256, 256 * 4, BuildCharacterSets(7))));
    seeds.Add("small.KRF", EncodeFontPage(SeedPage(8, 8, 32, 64, krCharList{0x2026})));
    seeds.Add("empty.KRF", EncodeFontPage(SeedPage(4, 4, 16, 16, {})));
    return 0;
}
