// Seeds of MemoryPoolFuzz: a pool size, then steps of one action byte and its
// arguments (see the harness): the patterns the script library makes, many
// small blocks made and dropped, tables and strings that grow, and a pool filled
// to its end.
#include "fuzz/support/SeedFolder.h"

#include <cstdint>
#include <vector>

namespace
{

class Steps
{
public:
    explicit Steps(uint16_t poolWords) { Word(poolWords); }

    Steps& Malloc(uint8_t small) { return Byte(0).Byte(small); }
    Steps& MallocLarge(uint16_t size) { return Byte(0).Byte(200).Word(size); }
    Steps& Realloc(uint16_t which, uint16_t size) { return Byte(7).Word(which).Byte(200).Word(size); }
    Steps& Free(uint16_t which) { return Byte(11).Word(which); }
    Steps& Reformat() { return Byte(15); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    Steps& Byte(uint8_t byte)
    {
        bytes_.push_back(byte);
        return *this;
    }
    Steps& Word(uint16_t word) { return Byte(uint8_t(word)).Byte(uint8_t(word >> 8)); }

    std::vector<uint8_t> bytes_;
};

} // namespace

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);

    Steps churn(4096);
    for (int i = 0; i < 200; ++i)
    {
        churn.Malloc(uint8_t(i * 13 % 130));
        if (i % 3 == 2) churn.Free(uint16_t(i * 7));
    }
    seeds.Add("small-churn", churn.Bytes());

    Steps growth(16384);
    for (int i = 0; i < 8; ++i)
        growth.Malloc(24);
    for (uint16_t size = 32; size < 4000; size = uint16_t(size * 3 / 2))
        growth.Realloc(3, size).Realloc(5, uint16_t(size / 2));
    growth.Reformat().Free(0).Free(0);
    seeds.Add("growing-blocks", growth.Bytes());

    Steps full(0);
    for (int i = 0; i < 40; ++i)
        full.MallocLarge(uint16_t(100 + i * 40));
    full.Free(2).Free(4).Realloc(1, 3000).Malloc(8);
    seeds.Add("smallest-pool-full", full.Bytes());
    return 0;
}
