#pragma once
// The engine network packet of the direct session: three little-endian int32
// {target entity id, message id, total length with the header} and the
// payload. Packets follow each other back to back on a TCP stream; a datagram
// holds whole packets.
#include <cstdint>
#include <span>
#include <vector>

inline constexpr int32_t kNetPacketHeaderSize = 12;

void WriteNetPacketWord(uint8_t* into, int32_t value);
int32_t ReadNetPacketWord(const uint8_t* bytes);
// The header of a packet with that payload size.
void WriteNetPacketHeader(uint8_t* into, int32_t target, int32_t messageId, int32_t payloadSize);
// Header and payload in one block, as they travel.
std::vector<uint8_t> FrameNetPacket(int32_t target, int32_t messageId, std::span<const uint8_t> payload);
