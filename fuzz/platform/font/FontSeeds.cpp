// Seeds of FontFuzz: the test font writer's small TrueType fonts in regular,
// bold italic and symbol forms, a collection of two and one without names,
// each behind the harness's two request bytes.
#include "fuzz/support/SeedFolder.h"
#include "tools/testfonts/TrueTypeWriter.h"

#include <algorithm>

namespace
{

// The harness's request bytes: pixel size, then italic, weight and metrics bits.
std::vector<uint8_t> FontRequestInput(uint8_t size, uint8_t request, const std::vector<uint8_t>& font)
{
    // Sized once: g++ 12 takes an insert behind the two bytes for a copy out of bounds.
    std::vector<uint8_t> input(2 + font.size());
    input[0] = size;
    input[1] = request;
    std::copy(font.begin(), font.end(), input.begin() + 2);
    return input;
}

} // namespace

FUZZ_SEEDS_MAIN(argc, argv)
{
    using fonttest::TrueTypeStyle;
    const fuzz::SeedFolder seeds(argc, argv);
    const TrueTypeStyle regular, boldItalic{.weight = 700, .italic = true},
        symbol{.symbol = true, .family = "Seed Symbol"}, nameless{.names = false};
    const TrueTypeStyle both[] = {regular, boldItalic};
    seeds.Add("regular.ttf", FontRequestInput(15, 0x02, fonttest::WriteTrueType(regular)));
    seeds.Add("regular-asked-bold-italic.ttf", FontRequestInput(31, 0x05, fonttest::WriteTrueType(regular)));
    seeds.Add("bold-italic.ttf", FontRequestInput(11, 0x04, fonttest::WriteTrueType(boldItalic)));
    seeds.Add("symbol.ttf", FontRequestInput(23, 0x02, fonttest::WriteTrueType(symbol)));
    seeds.Add("collection.ttc", FontRequestInput(19, 0x05, fonttest::WriteTrueTypeCollection(both)));
    seeds.Add("nameless.ttf", FontRequestInput(15, 0x02, fonttest::WriteTrueType(nameless)));
    return 0;
}
