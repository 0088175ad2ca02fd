/*
 * Lays the turret fire record out for the wire byte by byte: the mask word, four groups of four
 * floats as bit patterns, then the fired byte, all in a zero-filled 72-byte array.
 */
#include "game/base/wire/krTurretFireWire.h"
#include "game/base/wire/krWireBytes.h"

#include <bit>

namespace
{
void PutTurretFloats(uint8_t*& at, const float (&values)[4])
{
    for (const float value : values)
    {
        PutWireU32(at, std::bit_cast<uint32_t>(value));
        at += 4;
    }
}

} // namespace

std::array<uint8_t, kTurretFireWireSize> WriteTurretFireWire(const krTurretFireData& fire)
{
    std::array<uint8_t, kTurretFireWireSize> bytes{};
    uint8_t* at = bytes.data();
    PutWireU32(at, uint32_t(fire.mask));
    at += 4;
    PutTurretFloats(at, fire.muzzlePosition);
    PutTurretFloats(at, fire.muzzleRotation);
    PutTurretFloats(at, fire.velocity);
    PutTurretFloats(at, fire.aimDirection);
    *at = fire.fired;
    return bytes;
}
