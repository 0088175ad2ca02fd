// What a touch of the action trigger's sphere does.
#include "engine/core/scene/krHeldScene.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/base/messages/krPlayMessages.h"
#include "game/base/krRunningGame.h"
#include "game/fx/core/krEffectSystem.h"
#include "game/missions/events/krActionTrigger.h"

#include <algorithm>
#include <memory>

namespace
{
// Action codes from 0 up to this value are sent to the touched entity as action messages; any
// other code is compared only with kSpawnEffect.
constexpr int32_t kLastActionMessage = 4;
} // namespace

// Returns true when the body is already in recentHits, so the caller ignores this touch. Otherwise
// the body is recorded with triggerDelay and false is returned, so the first touch counts and
// later touches are dropped while that entry stays in the list.
bool krActionTrigger::CountBody(krBody* body)
{
    const bool ignored = std::any_of(recentHits.begin(), recentHits.end(),
                                     [body](const RecentHit& hit) { return hit.body == body; });
    if (!ignored) recentHits.push_back({body, triggerDelay});
    return ignored;
}

void krActionTrigger::OnCollision(krCollisionData& collision)
{
    // The sphere makes no contacts: it pushes nothing and everything passes.
    collision.accept = false;
    krGeometry* other = collision.otherGeometry;
    if (!other) return;
    // With a delay of 0, every touch acts and nothing is recorded; a geometry without a body is
    // never filtered.
    if (triggerDelay != 0.0f)
        if (krBody* body = other->GetBody(); body && CountBody(body)) return;
    krMessageReceiver* receiver = other->GetReceiver(0);
    if (!receiver) return;
    Touch touch;
    touch.touchedId = receiver->GetEntityId();
    // Worked out before the owner check but used only later, to decide whether effects spawn.
    touch.playerCar = game_->IsPlayerCar(touch.touchedId);
    // The trigger's own owner never sets it off.
    if (touch.touchedId == ownerId) return;
    // The pose is taken now, so a deferred action still places effects where the sphere was at the
    // touch.
    touch.sphereTransform = sphere_.GetTransform();
    krPhysicsWorld* world = sphere_.world;
    // Without a world, or when the world does not defer state changes, the actions run at once
    // inside this collision call.
    if (!world || !world->DefersStateChanges()) return Act(*receiver, touch);
    // On a collision worker: the trigger and the touched entity are looked up
    // again once the pass is over, in case earlier work took either away.
    world->QueueAfterPass(
        [scene = GetOwnerScene(), self = GetEntityId(), touch]
        {
            krMessageReceiver* part = krScene::GetEntity(scene, self);
            krMessageReceiver* touched = krScene::GetEntity(scene, touch.touchedId);
            // The kind check makes sure whatever is now found under the trigger's id is still an
            // action trigger before the cast.
            if (part && touched && part->IsKindOf(krActionTrigger::ClassId))
                static_cast<krActionTrigger*>(part)->Act(*touched, touch);
        });
}

void krActionTrigger::Act(krMessageReceiver& touched, const Touch& touch)
{
    krScene* scene = GetOwnerScene();
    // What the actions set off deletes nothing under the trigger meanwhile.
    const krHeldScene held(scene);
    // Actions run in list order. Effects spawn only when a player car was touched, and codes
    // outside both cases are skipped.
    for (const ActionEntry& action : actions)
        if (action.code >= 0 && action.code <= kLastActionMessage)
        {
            krActionMessageData message;
            message.type = krActionType(action.code);
            message.owner = ownerId;
            krSendMessage<krActionMessage>(touched, message);
        }
        else if (action.code == kSpawnEffect && touch.playerCar)
            SpawnEffect(action.fileName, touch);
    // Only ever shortens the remaining life: 5 and autoDestroy 0.5 give 0.5, while 0.2 stays 0.2.
    timeToLive = std::min(timeToLive, autoDestroy);
    // An owner id of 0 means no one hears of the hit.
    if (ownerId == 0) return;
    if (krMessageReceiver* owner = krScene::GetEntity(scene, ownerId))
    {
        krEntityIdData hit{touch.touchedId};
        krSendMessage<krActionHitMessage>(*owner, hit);
    }
}

void krActionTrigger::SpawnEffect(const krString& fileName, const Touch& touch)
{
    auto effect = std::make_unique<krEffectSystem>(*game_, fileName, true);
    krUpdateOrientationData placement{};
    placement.transform = touch.sphereTransform;
    krSendMessage<krUpdateOrientation>(*effect, placement);
    if (!ownerIdText) ownerIdText = krString();
    krUpdateEffectVarData owner{EffectVarOwnerId(), ownerIdText->CStr()};
    krSendMessage<krUpdateEffectVar>(*effect, owner);
    // The touched id as decimal text, e.g. 42 gives "42".
    const krString hitText = krString::Format(u"%d", touch.touchedId);
    krUpdateEffectVarData hit{int32_t(HashStringW(u"HitID")), hitText.CStr()};
    krSendMessage<krUpdateEffectVar>(*effect, hit);
    // With no scene, the effect is destroyed when the unique_ptr leaves scope at return.
    if (krScene* scene = GetOwnerScene()) scene->AddEntity(std::move(effect));
}
