/*
 * Small helpers the projectiles and weapons share, each working through a scene: asking an
 * entity's side, turning a position into a repeatable number, sending geometry to the physics
 * receiver, sending blast damage and adding an explosion. A null scene makes each one do nothing
 * or return its fallback.
 */
#include "game/weapons/krWeaponTargets.h"

#include "engine/core/scene/krScene.h"
#include "engine/physics/krPhysicsMessages.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/fx/core/krNewExplosion.h"

#include <cmath>
#include <memory>

int32_t AskTargetSide(krScene* scene, int32_t entityId, int32_t fallback)
{
    krMessageReceiver* entity = scene ? scene->GetEntity(entityId) : nullptr;
    if (!entity) return fallback;
    krTargetMessageData answer;
    // A zero result from the send means the entity did not answer, so its team field is not read.
    return krSendMessage<krTargetMessage>(*entity, answer) != 0 ? answer.team : fallback;
}

uint32_t TruncatedLow32(float value)
{
    constexpr float kLimit = 9.2233720368547758e18f; // 2^63
    if (!std::isfinite(value) || std::fabs(value) >= kLimit) return 0;
    // The cast through int64_t is defined for every value below 2^63 in size, and the uint64_t
    // cast wraps negatives: -1.5f truncates to -1 and gives 0xFFFFFFFF.
    return uint32_t(uint64_t(int64_t(value)));
}

float PositionRandom(const krVertex& position)
{
    const float lengthSquared = position.x * position.x + position.y * position.y + position.z * position.z;
    const uint32_t r = TruncatedLow32(lengthSquared) * 1664525u + 1013904223u;
    // r is scaled by 2^-32. For example, position (1, 2, 2) has squared length 9, and r = 9 ×
    // 1664525 + 1013904223 = 1028884948, giving about 0.2396.
    return float(r) * (1.0f / 4294967296.0f);
}

void SendGeometryToWorld(krScene* scene, int32_t messageId, krGeometry* geometry)
{
    krMessageReceiver* world = scene ? scene->GetSceneReceiver() : nullptr;
    krGeometryMessageData payload{geometry};
    if (world) world->HandleMessage(messageId, &payload, int32_t(sizeof(payload)), 0, 0);
}

bool SendBlastDamage(krScene* scene, int32_t hitId, int32_t attackerId, float amount)
{
    krMessageReceiver* hit = scene && hitId != 0 ? scene->GetEntity(hitId) : nullptr;
    if (!hit) return false;
    krDamageMessageData damage;
    damage.source = attackerId;
    damage.amount = amount;
    damage.kind = 5;
    return krSendMessage<krDamageMessage>(*hit, damage) != 0;
}

void LeaveExplosion(krRunningGame& game, krScene* scene, const krVertex& at, int32_t struckId,
                    int32_t causeId, const krString& effect)
{
    if (scene) scene->AddLocalEntity(std::make_unique<krNewExplosion>(game, at, struckId, causeId, effect));
}
