#pragma once
// The mine launcher and its mine. Every fire record lays a mine at the turret
// with the car's velocity: a mesh on a real body that falls, slows and lies on
// the ground. A car or an effect's force field touching it sets it off (the
// car that laid it only after the mine's first second), and so does its age
// after five seconds; it damages what touched it and always leaves its
// explosion.
#include "engine/core/base/krString.h"
#include "engine/core/math/krVertex.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/physics/krPhysicsMessages.h"
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/base/messages/krTurretMessages.h"
#include "game/base/messages/krVisibilityMessages.h"

#include <cstdint>
#include <memory>

class krRunningGame;

class krMine : public krAdvancedMesh
{
    KR_CLASS(krMine, krAdvancedMesh)
public:
    static void DeclareMessages(krMessageDeclarer<krMine>& messages)
    {
        messages.Handle<krGameReset, &krMine::OnGameReset>();
        messages.Handle<krSceneAdd, &krMine::OnSceneAdd>();
        messages.Handle<krSceneDel, &krMine::OnSceneDel>();
        messages.Handle<krUpdate, &krMine::OnUpdate>();
        messages.Handle<krRender, &krMine::OnRender>();
        messages.Handle<krVisTest, &krMine::OnVisTest>();
        messages.Handle<krContact, &krMine::OnContact>();
    }

    static constexpr float kRadius = 3.0f;
    static constexpr uint32_t kCategory = 0x20;
    static constexpr uint32_t kCollide = 0x40261;
    // Force fields of effects and cars set it off; the rest only holds it up.
    static constexpr uint32_t kTrigger = 0x40240;
    static constexpr float kMass = 10.0f;
    static constexpr float kOwnerImmunity = 1.0f; // seconds

    // Not in a scene yet; the body is in the game's world (none without one).
    static std::unique_ptr<krMine> Create(krRunningGame& game, const krString& modelName,
                                          const krVertex& position, const krVertex& velocity, int32_t ownerId,
                                          float lifetime);

    virtual void OnGameReset(const krSignalData& signal);
    virtual void OnSceneAdd(const uint8_t& payload);
    virtual void OnSceneDel(const uint8_t& payload);
    virtual void OnUpdate(const krUpdateData& update);
    virtual void OnRender(const krRenderContext& render);
    virtual void OnVisTest(krVisTest& test);
    virtual void OnContact(krContact& contact);
    // Once: the damage to the entity that touched it (0: none) and the explosion.
    void Explode(int32_t hitId);

    // The velocity after one step's damping: v · (1 - min(t, 1)).
    static krVertex Damped(const krVertex& velocity, float dt);

    int32_t ownerId = 0;
    // The game its explosion belongs to.
    krRunningGame* game = nullptr;
    krSphereGeometry sphere{kRadius};
    krBody body;
    float age = 0.0f;
    float lifetime = 5.0f;
    krString modelName;
    krString explosionName;
    float damage = 0.0f;
    bool triggered = false;

private:
    krMine() = default;

    // Contacts of the mine's own probe: the explosion waits until the probe
    // has returned, as it ends the mine.
    bool probing_ = false;
    bool hitPending_ = false;
    int32_t pendingHitId_ = 0;
};

class krMineLauncher : public krMessageReceiver
{
    KR_CLASS(krMineLauncher, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krMineLauncher>& messages)
    {
        messages.Handle<krTurretFire, &krMineLauncher::Fire>();
        messages.Handle<krTurretSetDamageMult, &krMineLauncher::SetDamageMult>();
    }

    static constexpr float kLifetime = 5.0f;

    explicit krMineLauncher(krRunningGame& game) : game_(game) {}

    virtual void Fire(krTurretFireData& fire);
    virtual void SetDamageMult(const krTurretSetDamageMultData& multiplier);

    // The definition (its reader fills these).
    krMessageReceiver* owner = nullptr; // the vehicle; its id is every mine's owner
    float baseDamage = 200.0f;
    krString explosionName = krString(u"Fx\\Explosion.xml");
    krString modelName;

    float damageMultiplier = 1.0f;

private:
    krRunningGame& game_;
};
