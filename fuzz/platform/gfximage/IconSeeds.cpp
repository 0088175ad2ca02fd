// Seeds of IconFuzz: icons of one and of several pictures in every coding,
// written by the project's icon writer.
#include "fuzz/support/SeedFolder.h"
#include "tools/testimages/IconWriter.h"
#include "tools/testimages/TestPictures.h"

#include <string>
#include <utility>

namespace
{

// Few colours, so that an 8-bit bitmap holds them; a transparent corner.
gfx::Image FewColourPicture(uint32_t edge)
{
    return gfxtest::MakeArgbImage(edge, edge,
                                  [](uint32_t x, uint32_t y)
                                  {
                                      const uint32_t alpha = x + y < 3 ? 0 : x % 5 == 0 ? 0x80 : 0xFF;
                                      return alpha << 24 | (x % 4) * 60 << 16 | (y % 4) * 60 << 8 | 0x40;
                                  });
}

} // namespace

FUZZ_SEEDS_MAIN(argc, argv)
{
    using gfxtest::IconCoding;
    const fuzz::SeedFolder seeds(argc, argv);
    const std::pair<IconCoding, const char*> codings[] = {{IconCoding::Png, "png"},
                                                          {IconCoding::Bitmap32, "bitmap32"},
                                                          {IconCoding::Bitmap24, "bitmap24"},
                                                          {IconCoding::Bitmap8, "bitmap8"}};
    for (const auto& [coding, name] : codings)
        seeds.Add(std::string(name) + ".ico", gfxtest::WriteIcon({{FewColourPicture(16), coding}}));
    seeds.Add("sizes.ico", gfxtest::WriteIcon({{FewColourPicture(16), IconCoding::Bitmap8},
                                               {FewColourPicture(32), IconCoding::Bitmap32},
                                               {FewColourPicture(48), IconCoding::Png},
                                               {FewColourPicture(24), IconCoding::Bitmap24}}));
    return 0;
}
