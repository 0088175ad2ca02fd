#pragma once
// What the projectiles and weapons share: the side an entity answers, the
// number a contact position stands for, and the physics world's door.
#include "engine/core/base/krString.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>

class krGeometry;
class krRunningGame;
class krScene;

// The side field of the entity's answer to krTargetMessage; fallback when the
// id names no entity or the entity does not answer.
int32_t AskTargetSide(krScene* scene, int32_t entityId, int32_t fallback);

// Low 32 bits of the value truncated toward zero; 0 for a value that is not
// finite or not below 2^63 in size, which no integer holds.
uint32_t TruncatedLow32(float value);

// A number in [0, 1) that a position always gives alike: one step of the
// linear congruential generator from its squared length.
float PositionRandom(const krVertex& position);

// krGeometryAdd or krGeometryDel with the geometry to the receiver the scene
// names for its physics.
void SendGeometryToWorld(krScene* scene, int32_t messageId, krGeometry* geometry);

// Damage of kind 5 from the attacker to the entity of the scene (id 0 names
// none); true when the entity took it.
bool SendBlastDamage(krScene* scene, int32_t hitId, int32_t attackerId, float amount);

// An explosion of the effect in the scene; deleted when the scene refuses it.
void LeaveExplosion(krRunningGame& game, krScene* scene, const krVertex& at, int32_t struckId,
                    int32_t causeId, const krString& effect);
