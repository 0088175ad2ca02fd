#pragma once
// The harness's input: frames of {u8 route, u16 length (little-endian), bytes}.
// Route bit 0: to the client (else the host); bit 1: from a user who is no
// player (else the session's other member). Header-only.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace p2pfuzz
{

inline constexpr uint8_t kToClient = 1;
inline constexpr uint8_t kFromStranger = 2;

inline void AppendFrame(std::string& input, uint8_t route, const std::vector<uint8_t>& packet)
{
    input += char(route);
    input += char(packet.size() & 0xFF);
    input += char(packet.size() >> 8);
    input.append(packet.begin(), packet.end());
}

// A packet: {target, message id} and the payload, filled with one byte.
inline std::vector<uint8_t> MakePacket(int32_t target, int32_t messageId, size_t payloadSize,
                                       uint8_t fill = 9)
{
    std::vector<uint8_t> bytes(8 + payloadSize, fill);
    std::memcpy(bytes.data(), &target, 4);
    std::memcpy(bytes.data() + 4, &messageId, 4);
    return bytes;
}

} // namespace p2pfuzz
