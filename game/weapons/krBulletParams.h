#pragma once
// What a weapon hands each of its bullets: speeds, damage and looks.
#include "engine/core/base/krString.h"

#include <cstdint>

struct krBulletParams
{
    float initialSpeed = 1500.0f; // also the reference of the damage's speed factor
    float deceleration = 50.0f;   // speed lost per second
    float deathSpeed = 1400.0f;   // the bullet goes once slower than this
    float baseDamage = 2.0f;
    float additionalDamage = 2.5f; // the most the random share adds
    float directDamage = 0.0f;     // the weapon's own, not the bullet's
    float damageMultiplier = 1.0f;
    int32_t side = 1; // entities answering it are passed through
    int32_t damageKind = 3;
    krString meshName = krString(u"Bullet.KRM");
    krString impactEffectName;
    // For hits on geometries of category 0x4.
    krString damageImpactEffectName;
};
