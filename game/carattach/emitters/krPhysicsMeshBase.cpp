/*
 * Runs a thrown mesh through its life with the physics world. The constructor binds the derived
 * shape's geometry to the entity. On scene entry the scene's world owner is asked to make the
 * body, which then gets mass, geometry, gravity and shape, is added to the world and gets any
 * start state kept. Update counts down the lifetime and calls StepPhysics for drag and the freeze.
 * OnContact cuts the lifetime and starts effects through StartEffect, which defers the making when
 * the body lives in a physics world.
 */
#include "game/carattach/emitters/krPhysicsMeshBase.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/math/krFastInverseSqrt.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krMesh.h"
#include "engine/physics/world/krGeometry.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/base/krRunningGame.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/camera/krCamera.h"
#include "game/fx/core/krEffectSystem.h"

#include <memory>

namespace
{
// What an effect started by a contact needs, taken when the contact came.
struct krContactEffectStart
{
    // Held by value, because the start is copied into a deferred call and must carry the state
    // from the time of the contact.
    krString name;
    int32_t ownerId;
    krUpdateOrientationData placement;
    krEffectLineage thrower;
};

void StartContactEffect(krRunningGame& game, krScene* scene, krContactEffectStart& start)
{
    // What an effect threw starts that effect's children, within its family's limits.
    krEffectLineage lineage;
    // A thrower with a family must grant a child lineage, else no effect is made; without a family
    // the effect keeps a default lineage.
    if (start.thrower.HasFamily() &&
        !start.thrower.Child(krString::Format(u"Contact effect %ls not started", start.name), lineage))
        return;
    auto effect = std::make_unique<krEffectSystem>(game, start.name, true);
    effect->SetLineage(lineage);
    if (start.ownerId != 0)
    {
        const krString owner = krString::Format(u"%d", start.ownerId);
        krUpdateEffectVarData variable{EffectVarOwnerId(), owner.CStr()};
        krSendMessage<krUpdateEffectVar>(*effect, variable);
    }
    krUpdateOrientationData placement = start.placement;
    krSendMessage<krUpdateOrientation>(*effect, placement);
    if (scene) scene->AddEntity(std::move(effect));
}

template <class Payload> void SendToWorldOwner(krScene* scene, int32_t messageId, Payload& payload)
{
    krMessageReceiver* owner = scene ? scene->GetSceneReceiver() : nullptr;
    // With no scene or no world owner the body is never made, so HasBody stays false and the first
    // update releases the entity.
    if (owner) owner->HandleMessage(messageId, &payload, int32_t(sizeof(payload)), 0, 0);
}
} // namespace

krPhysicsMeshBase::krPhysicsMeshBase(krRunningGame& game, krGeometry& geometry, std::unique_ptr<krMesh> mesh)
    : geometry_(&geometry), game_(&game)
{
    SetMesh(nullptr, std::move(mesh));
    GetParams().SetParent(game.GetWorldParams());
    geometry_->receiver = this;
}

void krPhysicsMeshBase::OnSceneAdd(const uint8_t& payload)
{
    krScene* scene = GetOwnerScene();
    krBodyInitData init{&body_};
    SendToWorldOwner(scene, krBodyInit::ClassId, init);
    if (HasBody())
    {
        body_.Enable();
        body_.owner = this;
        // The test is negated so that NaN is raised too, and a mass of 0 becomes 1e-3. The mass is
        // set before SetupShape, which derives inertia from it.
        if (!(Mass >= kMinMass))
        {
            krConsoleHub::Printf("^1Physics mesh: mass %g is raised to %g", double(Mass), double(kMinMass));
            Mass = kMinMass;
        }
        body_.SetMass(Mass);
        body_.SetGeometry(geometry_);
        if (!Gravity) body_.DisableGravity();
        SetupShape();
        krGeometryMessageData add{geometry_};
        SendToWorldOwner(scene, krGeometryAdd::ClassId, add);
        // The start state is applied only after the geometry is in the world; sub-entities are
        // added whether or not a body was made.
        ApplyStartState();
    }
    AddSubEntities(payload);
}

void krPhysicsMeshBase::OnSceneDel(const uint8_t& payload)
{
    if (HasBody())
    {
        krGeometryMessageData del{geometry_};
        SendToWorldOwner(GetOwnerScene(), krGeometryDel::ClassId, del);
    }
    RemoveSubEntities(payload);
}

void krPhysicsMeshBase::OnGameReset()
{
    Release(true);
}

void krPhysicsMeshBase::SetStartState(const krVertex& position, const krQuaternion& orientation,
                                      const krVertex& velocity, const krVertex& angularVelocity)
{
    startState_ = StartState{position, orientation, velocity, angularVelocity};
    if (HasBody()) ApplyStartState();
}

void krPhysicsMeshBase::ApplyStartState()
{
    if (!startState_) return;
    body_.SetPosition(startState_->position);
    body_.SetQuaternion(startState_->orientation);
    body_.SetLinearVelocity(startState_->velocity);
    body_.SetAngularVelocity(startState_->angularVelocity);
    // Cleared after use, so a later scene entry does not repeat the throw's state.
    startState_.reset();
}

void krPhysicsMeshBase::Update(const krUpdateData& update)
{
    const float dt = update.stepTime;
    // Counted down before the check, so a lifetime of 0, or one cut to 0 by a contact, ends at the
    // next update.
    Lifetime -= dt;
    if (Lifetime <= 0.0f || !HasBody())
    {
        Release(false);
        return;
    }
    StepPhysics(dt);
}

void krPhysicsMeshBase::StepPhysics(float dt)
{
    ContactEffectTimer -= dt;
    // Once the physics time is up, every later step returns here, and drag and mesh placement
    // stop.
    if (RemainingPhysicsTime <= 0.0f) return;
    RemainingPhysicsTime -= dt;
    if (RemainingPhysicsTime <= 0.0f)
    {
        // Frozen: still in the world for the other categories, no longer moving.
        geometry_->SetCollideBits(geometry_->GetCollideBits() & ~krCollisionCategory::kWorld);
        body_.Disable();
        return;
    }
    const krVertex v = body_.GetLinearVelocity();
    const float q = v.x * v.x + v.y * v.y + v.z * v.z;
    // Tiny speeds read as 0. The drag force is -(Friction0 + Friction1·|v|)·v: with 0.5, 0.1 and v
    // (10,0,0) the force is (-15,0,0).
    const float speed = q <= 0.00001f ? 0.0f : 1.0f / krFastInverseSqrt(q);
    body_.AddForce({-Friction0 * v.x - Friction1 * speed * v.x, -Friction0 * v.y - Friction1 * speed * v.y,
                    -Friction0 * v.z - Friction1 * speed * v.z, 0.0f});
    const krMatrix34 transform = body_.GetTransform();
    SetOrientation(&transform, 1, v, body_.GetAngularVelocity());
}

void krPhysicsMeshBase::OnVisTest(krVisTest& test)
{
    if (test.camera) test.visible = test.camera->IsBoxVisible(geometry_->GetBoundingBox()) != 0 ? 1 : 0;
}

void krPhysicsMeshBase::OnRender(const krRenderContext& render)
{
    krAdvancedMesh::OnRender(render, nullptr);
}

void krPhysicsMeshBase::OnContact(krContact& contact)
{
    const krGeometry* other = contact.otherGeometry;
    if (other && (other->GetCategoryBits() & DestroyMask) != 0)
    {
        const krMessageReceiver* receiver = contact.otherReceiver;
        if (receiver && receiver->GetEntityId() != OwnerId)
        {
            // The hit effect is cleared once started, and a mesh already at lifetime 0 starts
            // none. The cut only shortens: lifetime 5 with DestroyDelay 0.2 becomes 0.2.
            if (Lifetime != 0.0f && !HitEffect.IsEmpty())
            {
                StartEffect(HitEffect);
                HitEffect = krString();
            }
            if (DestroyDelay < Lifetime) Lifetime = DestroyDelay;
        }
        else
        {
            // Passes through its owner and through what has no receiver.
            contact.createJoint = false;
            contact.keepOffering = false;
        }
        if (Lifetime <= 0.0f)
        {
            contact.createJoint = false;
            contact.keepOffering = false;
        }
    }
    // Any contact can start this effect. The timer starts at 0 and only StepPhysics lowers it, so
    // a contact before the first step starts none.
    if (ContactEffectTimer < 0.0f && !ContactEffect.IsEmpty())
    {
        StartEffect(ContactEffect);
        ContactEffectTimer = ContactEffectDelay;
    }
    contact.mu = ContactFriction;
    contact.softErp = ContactErp;
    contact.softCfm = ContactCfm;
}

void krPhysicsMeshBase::StartEffect(const krString& name)
{
    krContactEffectStart start{name,
                               OwnerId,
                               {body_.GetTransform(), body_.GetLinearVelocity(), body_.GetAngularVelocity()},
                               Thrower};
    krScene* scene = GetOwnerScene();
    krPhysicsWorld* world = body_.GetWorld();
    // The placement is taken now, at the contact. A body in a physics world defers the making to
    // the main thread. The lambda is mutable because StartContactEffect takes the start by
    // non-const reference.
    if (world)
        world->RunOnMainThread([game = game_, scene, start]() mutable
                               { StartContactEffect(*game, scene, start); });
    else
        StartContactEffect(*game_, scene, start);
}

void krPhysicsMeshBase::OnUpdateEffectVar(const krUpdateEffectVarData& data)
{
    // The owner variable also sets OwnerId, which contacts use to pass through the owner; every
    // variable still reaches SetEffectVar.
    if (data.variableId == EffectVarOwnerId()) OwnerId = WStrToInt(data.value);
    SetEffectVar(data.variableId, data.value);
}
