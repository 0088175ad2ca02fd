#pragma once
// The 52 bytes of krRespawnMessage as a Steam payload: position, orientation
// and velocity as little-endian floats, the character flag, three zero bytes.
#include "game/base/messages/krPlayMessages.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

inline constexpr size_t kRespawnWireSize = 52;

std::array<uint8_t, kRespawnWireSize> EncodeRespawnMessage(const krRespawnMessageData& record);

// Nothing for a payload of any other size. The padding is not read.
std::optional<krRespawnMessageData> DecodeRespawnMessage(std::span<const uint8_t> payload);
