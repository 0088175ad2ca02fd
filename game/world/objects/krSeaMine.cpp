/*
 * Drives a sea mine through its scene phases. Scene add puts the sphere and body into the physics
 * world. Each update copies the body's pose, damps it and counts the explode timer down. Contacts
 * set friction, detect a target, re-arm the timer when a car touches and pass damage on. The vis
 * test submits the mesh at the copied pose, and a game reset restores place, timer and flags.
 */
#include "game/world/objects/krSeaMine.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/base/views/krContactCar.h"
#include "game/camera/krCamera.h"
#include "game/world/objects/krContactWork.h"
#include "game/world/objects/krWorldHinge.h"
#include "game/world/objects/krWorldMesh.h"

#include <cmath>

namespace
{
// Without a script host the script is skipped.
void RunScript(krLuaHost* host, const char* text)
{
    if (host) host->RunUtf8(0, text);
}
} // namespace

krSeaMine::krSeaMine(const krGameWorldAccess& game)
{
    if (krPhysicsWorld* world = game.GetPhysicsWorld()) body.Create(world);
    // The collision filter is set before the sphere joins any world.
    sphere.SetCategoryBits(kCategory);
    sphere.SetCollideBits(kCollides);
    // Contacts on the sphere are delivered to this mine's OnContact.
    sphere.receiver = this;
}

krSeaMine::~krSeaMine()
{
    // Only a created body has geometry to detach.
    if (body.GetBodyHandle()) body.SetGeometry(nullptr);
}

void krSeaMine::ReadParameters(const krPropertyTable&)
{
    body.SetMass(kMass);
}

void krSeaMine::OnSceneAdd()
{
    // Starting at the level's place lets a mine without a body still draw and explode where it was
    // put.
    if (transform) currentTransform = *transform;
    // For example, a box half size of 2 along z gives a radius of 1.
    sphere.SetRadius(0.5f * boundsHalfSize.z);
    krPhysicsWorld* world = body.GetWorld();
    if (!world || !transform) return;
    if (!krIsFinitePlacement(*transform, {}))
    {
        krConsoleHub::Printf("A sea mine placed by numbers that are not finite stays still");
        return;
    }
    body.SetGeometry(&sphere);
    body.SetSphereInertia(sphere.GetRadius());
    sphere.AddToWorld(world);
    body.SetTransform(*transform);
    body.Enable();
}

void krSeaMine::OnSceneDel()
{
    // sphere.world stays null when OnSceneAdd returned early, so only an added sphere is removed.
    if (sphere.world) sphere.RemoveFromWorld(sphere.world);
}

void krSeaMine::OnUpdate(const krUpdateData& update)
{
    if (body.GetBodyHandle() && sphere.world)
    {
        currentTransform = body.GetTransform();
        // The velocity itself, not scaled by the mass: a slight damping that
        // also keeps the body awake.
        body.AddForce(krVertex::Zero - body.GetLinearVelocity());
    }
    explodeTimer -= update.stepTime;
    // With the timer not below zero, or NaN, nothing happens; once hidden the mine returns here,
    // so "SeaMineDestroyed()" runs at most once per reset.
    if (!(explodeTimer < 0.0f) || hidden) return;
    hidden = true;
    RunScript(Game().GetScriptHost(), "SeaMineDestroyed()");
    Explode();
}

void krSeaMine::Explode()
{
    PlayEffect(krString(u"FX\\SeaMineExplode.XML"), false, currentTransform);
}

void krSeaMine::OnContact(krContact& contact)
{
    krMessageReceiver* other = contact.otherReceiver;
    if (!other) return;
    // The "MineFriction" setting overrides the default of 1e12.
    const float friction = Game().GetSettings().Get(u"MineFriction").GetFloat(kDefaultFriction);
    // Unlimited is a friction the physics takes; not a number is not.
    contact.mu = std::isnan(friction) ? kDefaultFriction : friction;
    auto* object = dynamic_cast<krWorldObject*>(other);
    // succeeded stops a second target contact from queueing a second success.
    if (object && object->onReceiveCollideFlag == kTargetFlag && !succeeded)
    {
        succeeded = true;
        hidden = true;
        // The script and effect run after contact processing, through a queued handle rather than
        // a raw pointer.
        RunAfterContact(contact.geometry,
                        [self = krQueuedEntity(this)]
                        {
                            // The mine may have been deleted while the work waited.
                            krSeaMine* mine = self.Get<krSeaMine>();
                            if (!mine) return;
                            RunScript(mine->Game().GetScriptHost(), "SeaMineSuccess()");
                            mine->Explode();
                        });
    }
    if (AsContactCar(other))
    {
        // A car touching the mine re-arms it to 15 seconds and takes no damage.
        explodeTimer = kArmedSeconds;
        return;
    }
    // Any other receiver, a target included, gets 1000 damage.
    PassDamageOn(contact, GetEntityId(), kPassedDamage);
}

void krSeaMine::OnVisTest(krVisTest& test)
{
    if (hidden) return;
    // Passes from kFirstShadowPass on use list 1, all earlier passes list 0.
    const int32_t list = test.passKey >= kFirstShadowPass ? 1 : 0;
    const bool hasBody = body.GetBodyHandle() && sphere.world;
    const krBox box = hasBody ? sphere.GetBoundingBox() : GetWorldBox();
    // A mesh without a variant, or whose last variant has no detail level,
    // draws nothing.
    if (test.camera && test.camera->IsBoxVisible(box) && mesh && !mesh->variants.empty() &&
        !mesh->variants.back().empty())
        for (const krWorldMeshNode& node : mesh->variants.back().front())
            SubmitNodeInstances(node, list, &currentTransform);
    // Both flags are set for any mine that is not hidden, even when nothing was submitted.
    test.visible = 1;
    test.render = 1;
}

void krSeaMine::OnGameReset()
{
    // Only a finite level placement is put back; the velocity stays as it was.
    if (body.GetBodyHandle() && transform && krIsFinitePlacement(*transform, {}))
        body.SetTransform(*transform);
    explodeTimer = kIdleSeconds;
    hidden = false;
    succeeded = false;
}
