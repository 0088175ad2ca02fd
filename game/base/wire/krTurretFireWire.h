#pragma once
// The turret fire record as it travels between machines: field by field,
// little-endian, the padding zero.
#include "game/base/messages/krTurretMessages.h"

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr size_t kTurretFireWireSize = 72;
std::array<uint8_t, kTurretFireWireSize> WriteTurretFireWire(const krTurretFireData& fire);
