// Seeds of PackedArchiveFuzz: archives written by the packer, and tables it
// writes on purpose the way it never packs (shared, empty and repeated entries).
#include "engine/core/io/krMemoryStream.h"
#include "fuzz/support/SeedFolder.h"
#include "tools/krx/KrxWriter.h"

#include <cstdio>
#include <cstdlib>

namespace
{

std::vector<uint8_t> Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

std::vector<uint8_t> Packed(const std::vector<krx::Entry>& entries)
{
    std::string error;
    const std::optional<std::vector<uint8_t>> archive = krx::Pack(entries, error);
    if (!archive)
    {
        std::fprintf(stderr, "cannot pack a seed: %s\n", error.c_str());
        std::exit(1);
    }
    return *archive;
}

// A table as given, followed by the data.
std::vector<uint8_t> Written(int32_t count, const std::vector<krx::Record>& records, std::string_view data)
{
    krMemoryWriteStream out;
    krx::WriteTable(out, count, records);
    std::vector<uint8_t> archive = out.GetBytes();
    archive.insert(archive.end(), data.begin(), data.end());
    return archive;
}

} // namespace

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    seeds.Add("empty.krx", Packed({}));
    seeds.Add("one.krx", Packed({{"Readme.txt", Bytes("packed archive")}}));
    std::vector<uint8_t> block(3000);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = uint8_t(i * 7 + i / 11);
    seeds.Add("folders.krx", Packed({{"Menu\\Main.krMenu", Bytes("<Menu Name=\"Main\"/>")},
                                     {"Menu\\Empty.krMenu", {}},
                                     {"Textures\\Block.dds", block},
                                     {"Scripts\\Start.lua", Bytes("print('start')\r\n")}}));

    // Entries sharing bytes, repeated names in other letter case, an empty name.
    const int32_t table = 4 + 3 * 12 + 5 + 5 + 0;
    seeds.Add("shared.krx",
              Written(3, {{"A.bin", table, 10}, {"a.BIN", table + 2, 4}, {"", table + 5, 5}}, "0123456789"));
    // A count of zero, a negative count, and a table that does not fit.
    seeds.Add("zero-count.krx", Written(0, {}, "rest"));
    seeds.Add("negative-count.krx", Written(-3, {}, ""));
    seeds.Add("past-the-end.krx", Written(1, {{"Late.bin", 20, 100}}, "short"));
    return 0;
}
