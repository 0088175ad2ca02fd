#pragma once
// Damage and target records, exchanged by weapons, hazards, triggers, vehicles,
// world objects, turrets, AI drivers and HUD elements. Sent straight to the
// receiver; the records hold pointers and never leave the process.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "engine/physics/krPhysicsMessages.h"

#include <cstdint>

class krGeometry;
class krMessageReceiver;

// Damage done to the receiver, which may write back destroyed, and (a car) the
// amount it applied and the health fraction it lost.
struct krDamageMessageData
{
    int32_t source = 0;                // what caused it: shooter, hazard, trigger; 0 for none
    krGeometry* hitGeometry = nullptr; // the geometry a bullet hit
    float amount = 0.0f;
    int32_t kind = 0; // column of the damage-factor table, 0 to 7
    // 1: applied even where ordinary damage would be ignored or limited.
    uint8_t unconditional = 0;
    krVertex position;
    int32_t reserved = -1;
    uint8_t destroyed = 0;
    float healthFraction = 0.0f;
    // The contact that did it; a null geometry means there is none.
    krContact contact;
};

// A bullet's hit: the damage with the exact contact point and normal.
struct krExtDamageMessageData
{
    krDamageMessageData damage;
    krVertex hitPosition;
    krVertex hitNormal;
    int32_t reserved = 0;
};

// Where the receiver is and how it moves. Filled with these defaults by the
// sender; the answer counts only when the message was handled.
struct krTargetMessageData
{
    krGeometry* geometry = nullptr;
    krVertex position;
    krQuaternion orientation;
    krVertex velocity;
    float health = 0.0f;
    float maxHealth = 0.0f;
    float radius = 0.0f;
    float alive = 0.0f;  // 1.0 while the target can be hit
    float factor = 1.0f; // a car answers 0.15
    int32_t team = 0;
};

KR_MESSAGE_CLASS(krDamageMessage, krDamageMessageData)
KR_MESSAGE_CLASS(krExtDamageMessage, krExtDamageMessageData)
KR_MESSAGE_CLASS(krHitDamage, void) // nothing sends or handles it
KR_MESSAGE_CLASS(krTargetMessage, krTargetMessageData)

// Offers the hit as krExtDamageMessage, and only when the receiver does not
// handle that, its damage part as krDamageMessage. Gives the last result.
int32_t SendBulletDamage(krMessageReceiver& receiver, krExtDamageMessageData& hit);
