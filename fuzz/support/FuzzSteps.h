#pragma once
// Choices a harness makes from a seed it takes from its input (an entry's size,
// a byte of the text), so that the fuzzer steers them while every run of the
// same input makes the same ones.
#include <cstdint>

namespace fuzz
{

class FuzzSteps
{
public:
    explicit FuzzSteps(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

    // A number in [0, bound); 0 when bound is 0.
    uint32_t Next(uint32_t bound)
    {
        // splitmix64
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return bound ? uint32_t(z % bound) : 0;
    }

private:
    uint64_t state_;
};

} // namespace fuzz
