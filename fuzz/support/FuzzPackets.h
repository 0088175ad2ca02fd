#pragma once
// The packet records the peer harnesses read: a target byte, a message index
// byte, a 16-bit little-endian length and the payload.
#include <cstdint>
#include <span>
#include <vector>

namespace fuzz
{

inline void AppendPacket(std::vector<uint8_t>& input, uint8_t target, uint8_t message,
                         std::span<const uint8_t> payload)
{
    input.push_back(target);
    input.push_back(message);
    input.push_back(uint8_t(payload.size()));
    input.push_back(uint8_t(payload.size() >> 8));
    input.insert(input.end(), payload.begin(), payload.end());
}

} // namespace fuzz
