#pragma once
// The input of the peer harnesses: frames of {u8 route, u16 length
// (little-endian), bytes}. Route bit 0: to the client (else the host); bit 1:
// from someone who is no member of the session (else a member). Header-only.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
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

struct Frame
{
    uint8_t route;
    std::span<const uint8_t> bytes;
};

// The frame at the position, which moves behind it; a length past the end
// takes what is left. None once fewer than three bytes remain.
inline std::optional<Frame> NextFrame(std::span<const uint8_t> input, size_t& position)
{
    if (position + 3 > input.size()) return std::nullopt;
    const uint8_t route = input[position];
    const size_t length = size_t(input[position + 1]) | size_t(input[position + 2]) << 8;
    position += 3;
    const size_t taken = std::min(length, input.size() - position);
    const Frame frame{route, input.subspan(position, taken)};
    position += taken;
    return frame;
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
