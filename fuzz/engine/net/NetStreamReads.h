#pragma once
// The input of the stream harness: reads one after another, each a length
// byte and that many bytes of the client's TCP stream (0: the peer closes).
#include <cstdint>
#include <span>
#include <vector>

namespace netstream
{

// Appends the bytes as reads of at most 255 bytes each.
inline void AppendReads(std::vector<uint8_t>& input, std::span<const uint8_t> bytes)
{
    while (!bytes.empty())
    {
        const size_t taken = bytes.size() < 255 ? bytes.size() : 255;
        input.push_back(uint8_t(taken));
        input.insert(input.end(), bytes.begin(), bytes.begin() + std::ptrdiff_t(taken));
        bytes = bytes.subspan(taken);
    }
}

} // namespace netstream
