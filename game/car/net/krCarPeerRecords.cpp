#include "game/car/net/krCarPeerRecords.h"

#include "game/base/wire/krRespawnWire.h"
#include "game/car/math/krCarMath.h"
#include "game/car/state/net/krCarWireRecords.h"

#include <cmath>

std::optional<krRespawnMessageData> DecodeCarRespawn(std::span<const uint8_t> bytes)
{
    std::optional<krRespawnMessageData> record = DecodeRespawnMessage(bytes);
    if (!record) return std::nullopt;
    const krVertex& p = record->position;
    const krQuaternion& q = record->orientation;
    const krVertex& v = record->velocity;
    for (float value : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z})
        if (!std::isfinite(value)) return std::nullopt;
    if (!MakeUnitRotation(record->orientation)) return std::nullopt;
    return record;
}

std::optional<uint8_t> DecodeStuntFinished(std::span<const uint8_t> bytes)
{
    if (bytes.size() != kStuntFinishedWireSize) return std::nullopt;
    return bytes[0];
}
