/*
 * Converts the driver's network messages to fixed-size byte records and back. Every float travels
 * as four little-endian bytes. Decoding checks the exact size and rejects numbers that are not
 * finite. Sync payloads are 32 records of 64 bytes, each holding position, orientation, linear and
 * angular velocity, four floats apiece. DeclareDriverDeliveryRules registers each message's exact
 * size with the delivery gate once.
 */
#include "game/characters/krDriverMessages.h"

#include "engine/net/krDeliveryGate.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace
{
// Below this length an orientation has no direction to keep.
constexpr float kSmallestQuaternion = 1e-6f;

void PutFloat(std::span<uint8_t> bytes, size_t& at, float value)
{
    const uint32_t word = std::bit_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes[at++] = uint8_t(word >> shift);
}

// Rebuilds the word from the bytes with shifts, so the result does not depend on the host's byte
// order.
float TakeFloat(std::span<const uint8_t> bytes, size_t& at)
{
    uint32_t word = 0;
    for (int shift = 0; shift < 32; shift += 8)
        word |= uint32_t(bytes[at++]) << shift;
    return std::bit_cast<float>(word);
}

void PutVertex(std::span<uint8_t> bytes, size_t& at, const krVertex& v)
{
    // The fourth float is written as 0 whatever the vertex holds.
    for (const float value : {v.x, v.y, v.z, 0.0f})
        PutFloat(bytes, at, value);
}

// Four finite floats, else none.
std::optional<std::array<float, 4>> TakeFour(std::span<const uint8_t> bytes, size_t& at)
{
    std::array<float, 4> values{};
    bool finite = true;
    // All four floats are read even after a bad one, so at always advances by 16 bytes.
    for (float& value : values)
    {
        value = TakeFloat(bytes, at);
        finite = finite && std::isfinite(value);
    }
    if (!finite) return std::nullopt;
    return values;
}

std::optional<krBodyState> TakeBodyState(std::span<const uint8_t> bytes, size_t& at)
{
    const auto position = TakeFour(bytes, at);
    const auto orientation = TakeFour(bytes, at);
    const auto linear = TakeFour(bytes, at);
    const auto angular = TakeFour(bytes, at);
    if (!position || !orientation || !linear || !angular) return std::nullopt;
    const auto& q = *orientation;
    // Summed in double so that large components, such as 1e20, do not overflow as their squares
    // would in float.
    const double length =
        std::sqrt(double(q[0]) * q[0] + double(q[1]) * q[1] + double(q[2]) * q[2] + double(q[3]) * q[3]);
    // Written as a negated comparison so that a NaN length is rejected too. For example,
    // q=(0,0,0,2) has length 2 and becomes (0,0,0,1).
    if (!(length > double(kSmallestQuaternion)) || !std::isfinite(length)) return std::nullopt;
    const auto unit = [length](float value) { return float(double(value) / length); };
    krBodyState state;
    state.position = {(*position)[0], (*position)[1], (*position)[2], 0.0f};
    state.orientation = {unit(q[0]), unit(q[1]), unit(q[2]), unit(q[3])};
    state.linearVelocity = {(*linear)[0], (*linear)[1], (*linear)[2], 0.0f};
    state.angularVelocity = {(*angular)[0], (*angular)[1], (*angular)[2], 0.0f};
    return state;
}
} // namespace

std::array<uint8_t, kLaunchWireSize> EncodeLaunch(const krMatrix34& transform)
{
    std::array<uint8_t, kLaunchWireSize> bytes{};
    size_t at = 0;
    // Written row by row: 3 rows of 4 floats make the 48 bytes.
    for (const auto& row : transform.m)
        for (const float value : row)
            PutFloat(bytes, at, value);
    return bytes;
}

std::optional<krMatrix34> DecodeLaunch(std::span<const uint8_t> bytes)
{
    if (bytes.size() != size_t(kLaunchWireSize)) return std::nullopt;
    krMatrix34 transform;
    size_t at = 0;
    for (auto& row : transform.m)
        for (float& value : row)
        {
            value = TakeFloat(bytes, at);
            // A single non-finite value rejects the whole transform.
            if (!std::isfinite(value)) return std::nullopt;
        }
    return transform;
}

krSyncRecords EncodeSync(std::span<const krBodyState> states)
{
    krSyncRecords records;
    size_t at = 0;
    for (size_t i = 0; i < size_t(kSyncRecords); ++i)
    {
        // States beyond the 32nd are never sent.
        const krBodyState state = i < states.size() ? states[i] : krBodyState{};
        PutVertex(records.bytes, at, state.position);
        const krQuaternion& q = state.orientation;
        for (const float value : {q.x, q.y, q.z, q.w})
            PutFloat(records.bytes, at, value);
        PutVertex(records.bytes, at, state.linearVelocity);
        PutVertex(records.bytes, at, state.angularVelocity);
    }
    return records;
}

std::optional<krSyncStates> DecodeSync(std::span<const uint8_t> bytes)
{
    if (bytes.size() != size_t(kSyncWireSize)) return std::nullopt;
    krSyncStates states;
    size_t at = 0;
    for (std::optional<krBodyState>& state : states)
    {
        // The next offset is fixed before decoding, so record i always starts at i×64 (record 3 at
        // byte 192) even when one is rejected.
        const size_t next = at + size_t(kSyncRecordSize);
        state = TakeBodyState(bytes, at);
        at = next;
    }
    return states;
}

std::array<uint8_t, kSteerWireSize> EncodeSteer(const krVertex& input)
{
    std::array<uint8_t, kSteerWireSize> bytes{};
    size_t at = 0;
    for (const float value : {input.x, input.y, input.z, input.w})
        PutFloat(bytes, at, value);
    return bytes;
}

std::optional<krVertex> DecodeSteer(std::span<const uint8_t> bytes)
{
    if (bytes.size() != size_t(kSteerWireSize)) return std::nullopt;
    size_t at = 0;
    const auto values = TakeFour(bytes, at);
    if (!values) return std::nullopt;
    const auto clamp = [](float value) { return std::clamp(value, -1.0f, 1.0f); };
    // The fourth component is clamped as well, although PutVertex sends 0 in its place elsewhere.
    return krVertex{clamp((*values)[0]), clamp((*values)[1]), clamp((*values)[2]), clamp((*values)[3])};
}

void DeclareDriverDeliveryRules()
{
    // A function-local static runs its initialiser once, even though each driver's constructor
    // calls this function.
    static const bool declared = []
    {
        constexpr uint8_t both = krDeliveryClientToHost | krDeliveryHostToClient;
        // Minimum and maximum are equal, so only payloads of the exact size pass the gate.
        const krDeliveryRule rules[] = {
            {krLaunchMessage::ClassId, kLaunchWireSize, kLaunchWireSize, both, true},
            {krSyncMessage::ClassId, kSyncWireSize, kSyncWireSize, both, true},
            {krSteerMessage::ClassId, kSteerWireSize, kSteerWireSize, both, true},
            {krExtraJump::ClassId, kExtraJumpWireSize, kExtraJumpWireSize, both, true}};
        DeclareDeliveryRules(rules);
        return true;
    }();
    (void)declared;
}
