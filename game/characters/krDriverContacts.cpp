// What a flying ragdoll's boxes touch and what a touch shows: which pairs
// the physics world may test and from when on, the surface values of the
// contacts, and for the first contact after a pause the HUD event and an
// impact effect that grows with the pause. Level geometry it hits is damaged.
// Both handlers run in the collision pass: the cull only reads, the contact
// leaves its effects, script calls and damage for after the pass.
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/base/krRunningGame.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/car/krNewCar.h"
#include "game/characters/krAnimatedDriver.h"
#include "game/world/objects/krContactWork.h"

namespace
{
// A contact this soon after the last one shows nothing.
constexpr float kImpactPause = 0.1f;
constexpr float kDamageToLevel = 100.0f;
constexpr int32_t kImpactDamageKind = 1;

// The impact effect for a pause of t seconds; null for none.
const char16_t* ContactEffectName(float t)
{
    if (t > 2.0f) return u"FX\\%lsRagdoll_Contact50.xml";
    if (t > 1.0f) return u"FX\\%lsRagdoll_Contact20.xml";
    if (t > 0.25f) return u"FX\\%lsRagdoll_Contact10.xml";
    if (t > kImpactPause) return u"FX\\%lsRagdoll_Contact05.xml";
    return nullptr;
}
} // namespace

void krAnimatedDriver::OnCollisionCull(krCollisionCullData& cull)
{
    const uint32_t category = cull.otherGeometry->GetCategoryBits();
    if (category & krCollisionCategory::kTrunk) return;
    if (category & krCollisionCategory::kCar)
    {
        cull.collide = false;
        return;
    }
    if (cull.geometry->GetReceiver(0) == cull.otherGeometry->GetReceiver(0))
    {
        cull.collide = false;
        return;
    }
    const float flown = cullFlightTime.load(std::memory_order_relaxed);
    if ((flown < definition.carCollisionTime && (category & krCollisionCategory::kBody)) ||
        (flown < definition.worldCollisionTime && (category & krCollisionCategory::kWorld)))
        cull.collide = false;
}

void krAnimatedDriver::OnContact(krContact& contact)
{
    const float t = impactTimer;
    contact.mu = definition.contactFriction;
    contact.softErp = definition.contactErp;
    contact.softCfm = definition.contactCfm;
    contact.bounce = definition.contactBounce;
    impactTimer = 0.0f;

    krPhysicsWorld* world =
        contact.geometry && contact.geometry->world ? contact.geometry->world : game.GetPhysicsWorld();
    if (!world) return;
    const char16_t* effect = ContactEffectName(t);
    if (effect)
    {
        const krString name = krString::Format(effect, definition.effectPrefix);
        const krVertex position = contact.position;
        const krQueuedEntity self(this);
        world->QueueAfterPass(
            [self, t, name, position]
            {
                krAnimatedDriver* driver = self.Get<krAnimatedDriver>();
                if (!driver) return;
                if (krNewCar* car = driver->Car()) car->CallScriptEventNumber("HUD_StuntHitFloor", double(t));
                driver->SpawnEffect(name, position);
            });
    }
    krMessageReceiver* target = contact.otherReceiver;
    if (!target || !(contact.otherGeometry->GetCategoryBits() & krCollisionCategory::kWorld)) return;
    krDamageMessageData damage;
    damage.source = GetEntityId();
    damage.amount = kDamageToLevel;
    damage.kind = kImpactDamageKind;
    const krQueuedEntity struck(target);
    world->QueueAfterPass(
        [struck, damage]() mutable
        {
            if (krMessageReceiver* receiver = struck.Get<krMessageReceiver>())
                krSendMessage<krDamageMessage>(*receiver, damage);
        });
}
