/*
 * Scores ragdoll drivers that hit the trigger's triangles and decides what passes through them.
 * Each triangle contact checks the other geometry's category. A thrown driver is scored once,
 * under the contact lock, and its car's HUD event and optional script are queued for after the
 * contact. ReadParameters and OnGameReset both empty the scored list; the listener list is only
 * added to, removed from and cleared.
 */
#include "game/world/objects/krSkarvolTrigger.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/physics/world/krGeometry.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/base/views/krContactCar.h"
#include "game/base/views/krThrownDriver.h"
#include "game/world/objects/krContactWork.h"

#include <algorithm>

void krSkarvolTrigger::ReadParameters(const krPropertyTable& table)
{
    // Missing keys give 0, false or an empty snippet.
    scoreType = table.Get(u"ScoreType").GetInt(0);
    score = krFiniteParameter(table, u"Score", 0.0f);
    fallThrough = table.Get(u"FallThrough").GetInt(0) != 0;
    onCharacterCollide = table.Get(u"Lua:OnCharacterCollide").GetValue();
    extraSteer = krFiniteParameter(table, u"ExtraSteer", 0.0f);
    // Reading parameters again lets every ragdoll score anew.
    scoredEntities.clear();
}

void krSkarvolTrigger::OnGameReset()
{
    scoredEntities.clear();
    listeners.clear();
}

void krSkarvolTrigger::OnTriangleContact(krTriangleContactData& contact)
{
    // The other geometry's category bits pick the case; a ragdoll bone is tested before a probe.
    const uint32_t category = contact.otherGeometry->GetCategoryBits();
    if (category & krCollisionCategory::kRagdollBone)
    {
        krMessageReceiver* other = contact.otherGeometry->GetReceiver(0);
        // Only a driver figure scores; anything else of the category (or a
        // geometry without a receiver) only falls through or not.
        if (krThrownDriver* driver = AsThrownDriver(other))
        {
            bool scores = false;
            {
                // The lock is held across the lookup and the append, so the check and the record
                // happen as one step.
                krContactLockHold hold(contact.geometry);
                const int32_t id = other->GetEntityId();
                scores = std::find(scoredEntities.begin(), scoredEntities.end(), id) == scoredEntities.end();
                if (scores)
                {
                    scoredEntities.push_back(id);
                    driver->AddSteeringTime(extraSteer);
                }
            }
            // The car is looked up outside the lock; a driver without a contact car is still
            // recorded, but raises no event.
            krContactCar* car = AsContactCar(driver->GetDriversCar());
            if (scores && car)
                RunAfterContact(contact.geometry,
                                [this, car]
                                {
                                    car->RaiseCarEvent("HUD_StuntScore", {double(scoreType), double(score)});
                                    // An empty snippet stops after the score event, without the
                                    // temporary car event.
                                    if (onCharacterCollide.IsEmpty()) return;
                                    car->RaiseCarEvent("HUD_SetTempCar", {});
                                    if (krLuaHost* host = Game().GetScriptHost())
                                        host->RunString(0, onCharacterCollide);
                                });
        }
        // Every ragdoll bone, whether it scored or not, collides unless "FallThrough" is set.
        contact.collide = !fallThrough;
    }
    else if (category & krCollisionCategory::kProbe)
        contact.collide = !fallThrough;
}

void krSkarvolTrigger::OnAddEntityListener(const krEntityIdData& listener)
{
    // Duplicates are kept, so an entity added twice needs two removals.
    listeners.push_back(listener.entity);
}

void krSkarvolTrigger::OnDelEntityListener(const krEntityIdData& listener)
{
    // Only the first matching entry is erased; an unknown id changes nothing.
    const auto found = std::find(listeners.begin(), listeners.end(), listener.entity);
    if (found != listeners.end()) listeners.erase(found);
}
