#pragma once
// What every thrown mesh is, whatever its shape: a mesh entity carried by a
// rigid body with a collision shape. It enters the physics world when it enters
// its scene, fits its shape to its mesh, follows its body each update, brakes
// itself with air drag, freezes once its physics time is up, reacts to
// contacts (a hit effect once, contact effects at most once per delay, a
// lifetime cut short by contacts of chosen categories, the contact's surface
// values) and releases itself when its lifetime ends or the game is reset.
//
// Contacts may come on collision threads. They then only record: the effects
// they start are made on the main thread once the collision pass is over, in
// the order of the contacts.
//
// In a scene whose world owner makes no body (a scene without a physics world)
// the entity makes none and releases itself at its first update.
#include "engine/core/base/krString.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "engine/physics/krPhysicsMessages.h"
#include "engine/physics/world/krBody.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/base/messages/krVisibilityMessages.h"
#include "game/fx/core/krEffectLineage.h"

#include <cfloat>
#include <cstdint>
#include <memory>
#include <optional>

class krRunningGame;
class krGeometry;
class krMesh;

// What a definition gives every mesh it throws.
struct krThrownMeshSettings
{
    // Contacts with these categories cut the lifetime to at most DestroyDelay.
    uint32_t DestroyMask = 0;
    float DestroyDelay = 0.0f;
    // From the mesh's box to the collision shape.
    float SizeMultiplier = 1.0f;
    float Mass = 10.0f;
    // Linear and quadratic air drag.
    float Friction0 = 0.0f;
    float Friction1 = 0.0f;
    // Written into every contact of the mesh.
    float ContactFriction = 0.0f;
    float ContactErp = 0.0f;
    float ContactCfm = 0.0f;
    bool Gravity = true;
};

class krPhysicsMeshBase : public krAdvancedMesh, public krThrownMeshSettings
{
public:
    // The message map of every thrown mesh class; each handler is the virtual
    // operation below, so a derived class replaces it there.
    template <class C> static void DeclarePhysicsMessages(krMessageDeclarer<C>& messages)
    {
        messages.template Handle<krSceneAdd, &C::OnSceneAdd>();
        messages.template Handle<krSceneDel, &C::OnSceneDel>();
        messages.template Handle<krGameReset, &C::OnGameReset>();
        messages.template Handle<krUpdate, &C::Update>();
        messages.template Handle<krVisTest, &C::OnVisTest>();
        messages.template Handle<krRender, &C::OnRender>();
        messages.template Handle<krContact, &C::OnContact>();
        messages.template Handle<krUpdateEffectVar, &C::OnUpdateEffectVar>();
    }

    // Makes the body in the scene's physics world, fits the shape, adds it.
    virtual void OnSceneAdd(const uint8_t& payload);
    // Takes the shape out of the physics world; the body stays.
    virtual void OnSceneDel(const uint8_t& payload);
    virtual void OnGameReset();
    virtual void Update(const krUpdateData& update);
    virtual void OnVisTest(krVisTest& test);
    virtual void OnRender(const krRenderContext& render);
    virtual void OnContact(krContact& contact);
    virtual void OnUpdateEffectVar(const krUpdateEffectVarData& data);

    // Where the body starts: set at once when the body exists, else kept until
    // the scene entry makes it (a scene that defers additions).
    void SetStartState(const krVertex& position, const krQuaternion& orientation, const krVertex& velocity,
                       const krVertex& angularVelocity);

    krBody& Body() { return body_; }
    krGeometry& GetGeometry() const { return *geometry_; }
    // False until the scene entry made the body, and after it when no world did.
    bool HasBody() const { return body_.GetBodyHandle() != nullptr; }

    // A lighter mass (or none) is raised to this, with a console line.
    static constexpr float kMinMass = 1e-3f;

    float Lifetime = 0.0f;
    // Started once, by the first destroying contact.
    krString HitEffect;
    // Started by contacts, at most once per ContactEffectDelay.
    krString ContactEffect;
    float ContactEffectDelay = 0.0f;
    float ContactEffectTimer = 0.0f;
    int32_t OwnerId = 0;
    // The effect that threw it, as a parent: its hit and contact effects are
    // that effect's children (none when no effect threw it).
    krEffectLineage Thrower;
    // At 0 the body is frozen.
    float RemainingPhysicsTime = FLT_MAX;

protected:
    // The geometry is the derived class's shape, made before this base; the
    // entity takes the mesh, and its block falls back to that of the world of
    // the game it is thrown in.
    krPhysicsMeshBase(krRunningGame& game, krGeometry& geometry, std::unique_ptr<krMesh> mesh);

    // Places and sizes the shape by the mesh's box and gives the body its
    // inertia for its mass, which must be set first.
    virtual void SetupShape() = 0;
    // The step after the lifetime: the contact-effect timer, the physics time
    // with the freeze, the drag and the mesh placed at the body.
    void StepPhysics(float dt);

    krBody body_;

private:
    struct StartState
    {
        krVertex position;
        krQuaternion orientation;
        krVertex velocity;
        krVertex angularVelocity;
    };

    void ApplyStartState();
    // Made at once, or after the collision pass when the contact came on a
    // collision thread.
    void StartEffect(const krString& name);

    krGeometry* geometry_;
    // The game its contact effects belong to.
    krRunningGame* game_;
    std::optional<StartState> startState_;
};
