#pragma once
// The messages of a driver's ragdoll that travel between the peers of a
// network game: the launch (the transform the character leaves its seat
// from), the bodies' states, the steering and the extra jump. Their payloads
// are wire records of fixed sizes; DeclareDriverDeliveryRules gives the
// delivery gate the rows of those that may arrive from another machine.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krVertex.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

inline constexpr int32_t kLaunchWireSize = 48;
inline constexpr int32_t kSyncWireSize = 2048;
inline constexpr int32_t kSteerWireSize = 16;
inline constexpr int32_t kExtraJumpWireSize = 1;

struct krSyncRecords
{
    std::array<uint8_t, kSyncWireSize> bytes{};
};

KR_MESSAGE_CLASS(krLaunchMessage, krMatrix34)
KR_MESSAGE_CLASS(krSyncMessage, krSyncRecords)
KR_MESSAGE_CLASS(krSteerMessage, krVertex)
KR_MESSAGE_CLASS(krExtraJump, uint8_t)

static_assert(sizeof(krMatrix34) == kLaunchWireSize && sizeof(krSyncRecords) == kSyncWireSize &&
              sizeof(krVertex) == kSteerWireSize);

// The launch transform as it travels: three rows of four little-endian floats.
std::array<uint8_t, kLaunchWireSize> EncodeLaunch(const krMatrix34& transform);
// None unless the bytes are exactly one record of finite numbers.
std::optional<krMatrix34> DecodeLaunch(std::span<const uint8_t> bytes);

// Once per process; the launch travels both ways, over Steam only.
void DeclareDriverDeliveryRules();
