/*
 * Handles contacts with the water surface. Every triangle contact is told not to collide. A car, a
 * thrown-out driver or a destroyable object goes through a test-and-set under the world's contact
 * lock to find its first touch, and only a first touch calls Splash. Splash queues main-thread
 * work that finds the ocean again, may set the achievement and plays the splash effect.
 */
#include "game/world/objects/krOcean.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/physics/world/krGeometry.h"
#include "game/base/krGamePlayers.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/base/views/krContactCar.h"
#include "game/base/views/krThrownDriver.h"
#include "game/world/objects/krContactWork.h"
#include "game/world/objects/krDestroyableObject.h"

void krOcean::OnTriangleContact(krTriangleContactData& contact)
{
    // This is set first, so every early return below still leaves the triangle passing through.
    contact.collide = false;
    const uint32_t category = contact.otherGeometry->GetCategoryBits();
    krMessageReceiver* other = contact.otherReceiver;
    if (!other) return;
    if (category & kCarCategories)
    {
        krContactCar* car = AsContactCar(other);
        if (!car) return;
        bool first = false;
        {
            krContactLockHold hold(contact.geometry);
            first = car->LockDriverInput();
        }
        if (first) Splash(contact, u"FX\\Plons.xml", Game().IsPlayerCar(other->GetEntityId()));
    }
    else if (category & krCollisionCategory::kRagdollBone)
    {
        krThrownDriver* driver = AsThrownDriver(other);
        if (!driver) return;
        bool first = false;
        {
            krContactLockHold hold(contact.geometry);
            first = driver->MarkSplashed();
        }
        if (first) Splash(contact, u"FX\\Plons_Character.xml", false);
    }
    else if (category & krCollisionCategory::kBody)
    {
        // Only receivers whose class id is exactly the destroyable object's count here.
        if (other->GetClassId() != krDestroyableObject::ClassId) return;
        auto& object = static_cast<krDestroyableObject&>(*other);
        bool first = false;
        {
            krContactLockHold hold(contact.geometry);
            // Tested and set together, so two workers touching at once give one splash.
            first = !object.splashed;
            object.splashed = true;
        }
        if (first) Splash(contact, u"FX\\Plons_Deco.xml", false);
    }
}

void krOcean::Splash(const krTriangleContactData& contact, const char16_t* effectFile, bool playerCar)
{
    // The position is taken now, because the geometry may have moved by the time the queue runs.
    const krVertex at = contact.otherGeometry->GetPosition();
    RunAfterContact(contact.geometry,
                    [self = krQueuedEntity(this), at, effectFile, playerCar]
                    {
                        // The ocean may have been deleted while the work waited.
                        krOcean* ocean = self.Get<krOcean>();
                        if (!ocean) return;
                        krLuaHost* host = ocean->Game().GetScriptHost();
                        // The achievement line runs only for a player's car and only when a script
                        // host exists.
                        if (playerCar && host) host->RunUtf8(0, "Steam_SetAchievement('Wet')");
                        ocean->PlayEffect(
                            krString(effectFile), true,
                            krMatrix34::FromRotation(krMatrix33::Identity, {at.x, at.y, at.z, 0.0f}));
                    });
}
