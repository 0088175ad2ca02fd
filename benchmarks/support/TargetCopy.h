#pragma once
// The baseline of the frame benchmarks: copying a whole 32-bit target of that
// many pixels once, what any frame costs at the least.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

inline void CopyTarget(benchmark::State& state, size_t pixels)
{
    std::vector<uint32_t> from(pixels, 0x12345678u), to(from.size());
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
