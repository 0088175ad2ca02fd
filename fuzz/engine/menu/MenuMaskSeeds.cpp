// Seeds of the mask reader: the tests' TGA writer at every pixel size, both
// origins, with an image ID, and the largest side it takes.
#include "fuzz/support/SeedFolder.h"
#include "tools/menu/MenuFixtures.h"

#include <string>

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    const auto Checker = [](int32_t column, int32_t row) { return uint8_t((column + row) % 2 ? 255 : 0); };
    for (int32_t bits : {8, 16, 24, 32})
    {
        seeds.Add("Mask" + std::to_string(bits) + ".tga", menufix::MaskTga(5, 3, bits, Checker));
        seeds.Add("MaskTop" + std::to_string(bits) + ".tga", menufix::MaskTga(3, 5, bits, Checker, true, 7));
    }
    seeds.Add("MaskWide.tga", menufix::MaskTga(4096, 1, 8, Checker));
    return 0;
}
