// Seeds of SkySetFuzz: flare files as the flare-saving command lays them out,
// whole, cut at each field, with a wrong tag and with bytes after the end.
#include "fuzz/support/SeedFolder.h"

#include <cstdint>
#include <limits>
#include <string>

namespace
{
std::string SkySeedFlare(float x, float y, float z)
{
    std::string bytes("KR2");
    const int32_t marker = 0x10000000;
    bytes.append(reinterpret_cast<const char*>(&marker), 4);
    for (float v : {x, y, z})
        bytes.append(reinterpret_cast<const char*>(&v), 4);
    return bytes;
}
} // namespace

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    const std::string whole = SkySeedFlare(0.3f, 0.8f, 0.1f);
    seeds.Add("whole", whole);
    seeds.Add("tag only", whole.substr(0, 3));
    seeds.Add("no direction", whole.substr(0, 9));
    seeds.Add("one float", whole.substr(0, 12));
    seeds.Add("one byte short", whole.substr(0, 18));
    seeds.Add("wrong tag", "KR3" + whole.substr(3));
    seeds.Add("trailing bytes", whole + std::string(8, '\x7f'));
    seeds.Add("not numbers", SkySeedFlare(std::numeric_limits<float>::quiet_NaN(),
                                          std::numeric_limits<float>::infinity(), -0.0f));
    return 0;
}
