/*
 * Encodes packet words byte by byte with shifts, so the wire stays little-endian whatever the
 * host's byte order. The length word counts the header itself.
 */
#include "engine/net/krNetPacket.h"

#include <algorithm>

// The low byte is written first: 0x01020304 becomes 04 03 02 01.
void WriteNetPacketWord(uint8_t* into, int32_t value)
{
    const uint32_t bits = uint32_t(value);
    for (int i = 0; i < 4; ++i)
        into[i] = uint8_t(bits >> (8 * i));
}

int32_t ReadNetPacketWord(const uint8_t* bytes)
{
    return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                   uint32_t(bytes[3]) << 24);
}

void WriteNetPacketHeader(uint8_t* into, int32_t target, int32_t messageId, int32_t payloadSize)
{
    WriteNetPacketWord(into, target);
    WriteNetPacketWord(into + 4, messageId);
    // A 20-byte payload gives a length word of 32.
    WriteNetPacketWord(into + 8, payloadSize + kNetPacketHeaderSize);
}

std::vector<uint8_t> FrameNetPacket(int32_t target, int32_t messageId, std::span<const uint8_t> payload)
{
    std::vector<uint8_t> packet(kNetPacketHeaderSize + payload.size());
    WriteNetPacketHeader(packet.data(), target, messageId, int32_t(payload.size()));
    std::copy(payload.begin(), payload.end(), packet.begin() + kNetPacketHeaderSize);
    return packet;
}
