#pragma once
// The records vehicles steer and fire their turrets with, and turrets their
// weapons. A mask addresses the turrets whose weapon mask shares a bit with it;
// 0 addresses every turret. Little-endian at these sizes; floats in world
// space. Only the fire record crosses the network, through its wire form.
#include "engine/core/base/krClass.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Aim along a direction (kept with all four floats; senders pass w = 0).
struct krTurretAimData
{
    float direction[4] = {};
    int32_t mask = 0;
};

// Aim at a point (x, y, z used).
struct krTurretPosAimData
{
    float point[4] = {};
    int32_t mask = 0;
};

// The target entity in the turret's scene, 0 for none.
struct krTurretTargetData
{
    int32_t target = 0;
    int32_t mask = 0;
};

// A fire request to a turret, and the turret's order to its weapon, which sets
// fired when it fired.
struct krTurretFireData
{
    int32_t mask = 0;
    float muzzlePosition[4] = {};
    float muzzleRotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float velocity[4] = {};
    float aimDirection[4] = {};
    uint8_t fired = 0;
    uint8_t padding[3] = {};
};

// The turret of the group that waited longest answers its id and idle time
// (the sender starts with -1).
struct krTurretFindData
{
    int32_t mask = 0;
    int32_t entityId = 0;
    float idleTime = -1.0f;
};

// A turret asks its owner for its ammunition; -1 (unanswered) is unlimited.
struct krTurretAmmoData
{
    int32_t mask = 0;
    int32_t ammunition = -1;
};

// A weapon's damage multiplier.
struct krTurretSetDamageMultData
{
    float multiplier = 1.0f;
};

static_assert(sizeof(krTurretAimData) == 20 && offsetof(krTurretAimData, mask) == 16);
static_assert(sizeof(krTurretPosAimData) == 20 && offsetof(krTurretPosAimData, mask) == 16);
static_assert(sizeof(krTurretTargetData) == 8);
static_assert(sizeof(krTurretFireData) == 72 && offsetof(krTurretFireData, muzzlePosition) == 4 &&
              offsetof(krTurretFireData, muzzleRotation) == 20 &&
              offsetof(krTurretFireData, velocity) == 36 && offsetof(krTurretFireData, aimDirection) == 52 &&
              offsetof(krTurretFireData, fired) == 68);
static_assert(sizeof(krTurretFindData) == 12 && offsetof(krTurretFindData, idleTime) == 8);
static_assert(sizeof(krTurretAmmoData) == 8);
static_assert(sizeof(krTurretSetDamageMultData) == 4);

KR_MESSAGE_CLASS(krTurretAim, krTurretAimData)
KR_MESSAGE_CLASS(krTurretPosAim, krTurretPosAimData)
KR_MESSAGE_CLASS(krTurretTarget, krTurretTargetData)
KR_MESSAGE_CLASS(krTurretFire, krTurretFireData)
KR_MESSAGE_CLASS(krTurretFind, krTurretFindData)
KR_MESSAGE_CLASS(krTurretAmmo, krTurretAmmoData)
KR_MESSAGE_CLASS(krTurretSetDamageMult, krTurretSetDamageMultData)

// Whether a record's mask reaches a turret of that weapon mask.
constexpr bool TurretMaskReaches(int32_t recordMask, int32_t weaponMask)
{
    return recordMask == 0 || (recordMask & weaponMask) != 0;
}
