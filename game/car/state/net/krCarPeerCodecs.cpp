/*
 * Checks network records about cars before they are used. Respawn records must hold finite numbers
 * and a rotation MakeUnitRotation accepts. A respawn amount must be exactly the wire size. On the
 * host, host-only records from remote senders are dropped with a console line.
 */
#include "game/car/state/net/krCarPeerCodecs.h"

#include "engine/core/console/krConsoleHub.h"
#include "game/base/krGameSession.h"
#include "game/car/math/krCarMath.h"

#include <cmath>
#include <cstring>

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

// Validates through DecodeCarRespawn, then decodes again, so the orientation returned is as sent
// rather than as MakeUnitRotation left it.
std::optional<krRespawnMessageData> DecodeRespawnAsSent(std::span<const uint8_t> bytes)
{
    if (!DecodeCarRespawn(bytes)) return std::nullopt;
    return DecodeRespawnMessage(bytes);
}

std::optional<float> DecodeRespawnAmount(std::span<const uint8_t> bytes)
{
    if (bytes.size() != kRespawnCarWireSize) return std::nullopt;
    float amount = 0.0f;
    std::memcpy(&amount, bytes.data(), sizeof(amount));
    return amount;
}

bool TakesHostRecord(const krGameSession& session, int32_t carId, const char16_t* name,
                     const krSender& sender)
{
    if (sender.IsLocal() || session.IsClient()) return true;
    krConsoleHub::Printf("^1Car %d: %ls from another player dropped: only the host decides it", carId, name);
    return false;
}
