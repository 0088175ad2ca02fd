#pragma once
// The messages of a driver's ragdoll that travel between the peers of a
// network game: the launch (the transform the character leaves its seat
// from), the bodies' states, the steering and the extra jump. Their payloads
// are wire records of fixed sizes; DeclareDriverDeliveryRules gives the
// delivery gate the rows of those that may arrive from another machine.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "engine/net/krReplicationLink.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

inline constexpr int32_t kLaunchWireSize = 48;
inline constexpr int32_t kSyncWireSize = 2048;
inline constexpr int32_t kSteerWireSize = 16;
inline constexpr int32_t kExtraJumpWireSize = 1;
// One record of 64 bytes per body, for the first bodies of the ragdoll.
inline constexpr int32_t kSyncRecords = 32;
inline constexpr int32_t kSyncRecordSize = kSyncWireSize / kSyncRecords;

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

// One body's state as it travels: each vector's fourth float rides along
// unread.
struct krBodyState
{
    krVertex position;
    krQuaternion orientation{0.0f, 0.0f, 0.0f, 1.0f};
    krVertex linearVelocity;
    krVertex angularVelocity;
};
using krSyncStates = std::array<std::optional<krBodyState>, kSyncRecords>;

// The states of the first bodies; records past them hold a body at rest at
// the origin.
krSyncRecords EncodeSync(std::span<const krBodyState> states);
// None unless the bytes are exactly the 32 records. A record with a number
// that is not finite, or an orientation too near zero to normalise, is left
// out; the others come with unit orientations.
std::optional<krSyncStates> DecodeSync(std::span<const uint8_t> bytes);
std::array<uint8_t, kSteerWireSize> EncodeSteer(const krVertex& input);
// None unless exactly four finite floats; each is clamped to -1 to 1, the
// range keys can give.
std::optional<krVertex> DecodeSteer(std::span<const uint8_t> bytes);

// The codecs the replication service writes and reads the four records with.
using krLaunchCodec = krCodecOf<krMatrix34, &EncodeLaunch, &DecodeLaunch>;
using krSteerCodec = krCodecOf<krVertex, &EncodeSteer, &DecodeSteer>;
using krExtraJumpCodec = krByteCodec;
static_assert(kExtraJumpWireSize == 1);
// The records travel as they came, each body's record read where it is used.
struct krSyncCodec
{
    using Record = krSyncRecords;
    static const auto& Encode(const Record& record) { return record.bytes; }
    static std::optional<Record> Decode(std::span<const uint8_t> bytes)
    {
        std::optional<std::array<uint8_t, kSyncWireSize>> raw = krBytesCodec<kSyncWireSize>::Decode(bytes);
        if (!raw) return std::nullopt;
        return Record{*raw};
    }
};

// Once per process; the four messages travel both ways, over Steam only.
void DeclareDriverDeliveryRules();
