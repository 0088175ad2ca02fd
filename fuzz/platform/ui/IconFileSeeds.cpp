// Seeds of IconFileFuzz: icons of one picture in each coding and of several
// sizes, written by the project's icon writer.
#include "fuzz/support/SeedFolder.h"
#include "tools/testimages/IconWriter.h"
#include "tools/testimages/TestPictures.h"

#include <string>

namespace
{

// Square picture whose diagonal (x == y) is fully transparent and whose other pixels are opaque,
// so the seeds hold both kinds; red and green step through 0, 90, 180 with x % 3 and y % 3, and
// blue stays 0x60. For example, pixel (4, 1) is 0xFF << 24 | 90 << 16 | 90 << 8 | 0x60 =
// 0xFF5A5A60.
gfx::Image DiagonalPicture(uint32_t edge)
{
    return gfxtest::MakeArgbImage(edge, edge,
                                  [](uint32_t x, uint32_t y)
                                  {
                                      const uint32_t alpha = x == y ? 0 : 0xFF;
                                      return alpha << 24 | (x % 3) * 90 << 16 | (y % 3) * 90 << 8 | 0x60;
                                  });
}

} // namespace

FUZZ_SEEDS_MAIN(argc, argv)
{
    using gfxtest::IconCoding;
    const fuzz::SeedFolder seeds(argc, argv);
    seeds.Add("png16.ico", gfxtest::WriteIcon({{DiagonalPicture(16), IconCoding::Png}}));
    seeds.Add("bitmap8.ico", gfxtest::WriteIcon({{DiagonalPicture(16), IconCoding::Bitmap8}}));
    seeds.Add("bitmap24.ico", gfxtest::WriteIcon({{DiagonalPicture(20), IconCoding::Bitmap24}}));
    // The first picture is 32 wide and lies between the 16 and 48 that follow, so taking the
    // smallest or the largest picture instead of the first gives another size.
    seeds.Add("first-of-three.ico", gfxtest::WriteIcon({{DiagonalPicture(32), IconCoding::Bitmap32},
                                                        {DiagonalPicture(16), IconCoding::Png},
                                                        {DiagonalPicture(48), IconCoding::Bitmap8}}));
    return 0;
}
