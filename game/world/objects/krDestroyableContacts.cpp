// A destroyable object's answers to the collision pass. The pass may run on
// collision workers: the handlers keep the object's own state under the
// world's contact lock (krContact comes with it held; triangle contacts take
// it) and hand script calls, effect variables and damage to the world's
// main-thread queue. A pair whose other side has no receiver changes nothing
// but the triangle's fall-through.
#include "engine/core/scene/krScene.h"
#include "engine/physics/world/krGeometry.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/base/records/krGameOptions.h"
#include "game/base/views/krContactCar.h"
#include "game/base/views/krThrownDriver.h"
#include "game/camera/krEntityCamera.h"
#include "game/world/objects/krContactWork.h"
#include "game/world/objects/krDestroyableObject.h"

namespace
{
// Some player's camera is farther than the distance from the point.
bool AnyPlayerCameraFarFrom(const krGamePlayers& game, const krVertex& point, float distanceSquared)
{
    for (int32_t slot = 0; slot < game.GetPlayerSlotCount(); ++slot)
        if (const krEntityCamera* camera = game.GetPlayerCamera(slot))
            if (DistanceSquared(camera->position, point) > distanceSquared) return true;
    return false;
}
} // namespace

void krDestroyableObject::OnContact(krContact& contact)
{
    krMessageReceiver* other = contact.otherReceiver;
    if (!other) return;
    for (krBoxBody& piece : debrisPieces)
        if (contact.geometry == &piece.geometry)
        {
            piece.contactTimer = 0.0f;
            break;
        }
    auto* object = dynamic_cast<krWorldObject*>(other);
    if (destroyingCarId != 0 && !onCollideFunction.IsEmpty() && object &&
        (object->onReceiveCollideFlag & onCollideFlag) != 0 && !onCollideFired)
    {
        onCollideFired = true;
        const double flag = double(object->onReceiveCollideFlag);
        RunAfterContact(
            contact.geometry,
            [self = krQueuedEntity(this), hit = krQueuedEntity(object), flag, carId = destroyingCarId]
            {
                // Either may have been deleted while the work waited.
                const krDestroyableObject* destroyable = self.Get<krDestroyableObject>();
                if (!destroyable) return;
                krMessageReceiver* breaker = krScene::GetEntity(destroyable->GetOwnerScene(), carId);
                if (krContactCar* car = AsContactCar(breaker))
                    car->RaiseCarEvent(destroyable->onCollideFunction.ToUtf8().c_str(), {flag});
                const krWorldObject* object = hit.Get<krWorldObject>();
                if (!object || !object->attachedEntity) return;
                krUpdateEffectVarData lit{int32_t(krString(u"Lit").Hash()), u"1"};
                krSendMessage<krUpdateEffectVar>(*object->attachedEntity.Get(), lit);
            });
    }
    if (AsContactCar(other))
    {
        contactCountdown = kContactSteps;
        lastCarId = other->GetEntityId();
        // The car is never pushed: the whole object has no body, a debris
        // piece is pushed alone.
        contact.soleBody = true;
        return;
    }
    if (contactCountdown < 0 || !allowDoingDamage) return;
    PassDamageOn(contact, lastCarId, kPassedDamage);
}

void krDestroyableObject::OnTriangleContact(krTriangleContactData& contact)
{
    if (!(contact.otherGeometry->GetCategoryBits() & krCollisionCategory::kRagdollBone)) return;
    krMessageReceiver* other = contact.otherGeometry->GetReceiver(0);
    krContactCar* car = nullptr;
    {
        krContactLockHold hold(contact.geometry);
        // Tested and set together: two workers never both score.
        if (stuntScored) return;
        krThrownDriver* driver = AsThrownDriver(other);
        if (driver)
        {
            stuntScored = true;
            driver->AddSteeringTime(extraSteer);
            car = AsContactCar(driver->GetDriversCar());
        }
    }
    if (car)
        RunAfterContact(contact.geometry,
                        [car, type = double(scoreType), points = double(score)] {
                            car->RaiseCarEvent("HUD_StuntScore", {type, points});
                        });
    contact.collide = !fallThrough;
}

void krDestroyableObject::OnCollisionCull(krCollisionCullData& cull)
{
    krMessageReceiver* other = cull.otherGeometry->GetReceiver(0);
    if (!other) return;
    if (PeekGameType(Game()) != krGameTypeStuntman)
        if (krContactCar* car = AsContactCar(other); car && car->IsAiHandled())
            if (AnyPlayerCameraFarFrom(Game(), cull.otherGeometry->GetPosition(), kFarCarDistanceSquared))
                cull.collide = false;
    if (!allowDoingDamage && other->GetClassId() == ClassId) cull.collide = false;
}
