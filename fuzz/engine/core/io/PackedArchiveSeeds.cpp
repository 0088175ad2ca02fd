// Seeds of PackedArchiveFuzz: archives written by the project's packer, with
// entries that span blocks, are empty or share their bytes.
#include "fuzz/support/SeedFolder.h"
#include "tools/krx/KrxWriter.h"

#include <cstdio>
#include <cstdlib>

namespace
{

std::vector<uint8_t> Bytes(size_t count, uint8_t seed)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = uint8_t(seed + i * 7 + i / 251);
    return bytes;
}

std::vector<uint8_t> Packed(const std::vector<krx::Entry>& entries)
{
    std::string error;
    std::optional<std::vector<uint8_t>> archive = krx::Pack(entries, error);
    if (!archive)
    {
        std::fprintf(stderr, "cannot pack a seed: %s\n", error.c_str());
        std::exit(1);
    }
    return *archive;
}

} // namespace

int main(int argc, char** argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    seeds.Add("three-entries.krx",
              Packed({{"a.bin", Bytes(40000, 1)}, {"Menu\\b.txt", Bytes(300, 2)}, {"c", Bytes(5, 3)}}));
    seeds.Add("one-small.krx", Packed({{"c", Bytes(17, 4)}}));
    seeds.Add("empty-entry.krx", Packed({{"Menu\\b.txt", {}}, {"a.bin", Bytes(70000, 5)}}));
    return 0;
}
