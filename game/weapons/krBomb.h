#pragma once
// The bomb launcher and its bomb. The launcher drops a bomb at most every
// quarter second; the bomb flies without a body, integrated by hand each step
// (the dropping car's velocity, drag on the horizontal and gravity), nose along
// its velocity, and probes the world after each move. It explodes once: on
// touching anything but the dropping car, dealing its damage to what it hit or
// leaving an explosion where nobody took it, or when its fuse has burnt down.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"
#include "engine/physics/krPhysicsMessages.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/base/messages/krTurretMessages.h"
#include "game/base/messages/krVisibilityMessages.h"

#include <cstdint>
#include <memory>

class krRunningGame;
class krMesh;

class krBomb : public krMessageReceiver
{
    KR_CLASS(krBomb, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krBomb>& messages)
    {
        messages.Handle<krGameReset, &krBomb::OnGameReset>();
        messages.Handle<krSceneAdd, &krBomb::OnSceneAdd>();
        messages.Handle<krSceneDel, &krBomb::OnSceneDel>();
        messages.Handle<krUpdate, &krBomb::OnUpdate>();
        messages.Handle<krVisTest, &krBomb::OnVisTest>();
        messages.Handle<krRender, &krBomb::OnRender>();
        messages.Handle<krContact, &krBomb::OnContact>();
    }

    static constexpr uint32_t kCategory = 0x20;
    static constexpr uint32_t kCollide = 0x5;
    static constexpr float kGravity = 353.16f; // units per second squared
    static constexpr float kDrag = 0.3f;       // per second, horizontal only
    static constexpr float kDamage = 100.0f;

    // Its model draws under the game's world constants.
    krBomb(krRunningGame& game, const krVertex& position, const krQuaternion& rotation,
           const krVertex& velocity, int32_t ownerId, float fuse);
    ~krBomb() override;
    krBomb(const krBomb&) = delete;
    krBomb& operator=(const krBomb&) = delete;

    virtual void OnGameReset(const krSignalData& signal);
    virtual void OnSceneAdd();
    virtual void OnSceneDel();
    virtual void OnUpdate(const krUpdateData& update);
    virtual void OnVisTest(krVisTest& test);
    virtual void OnRender(const krRenderContext& render);
    virtual void OnContact(krContact& contact);
    // Once: the damage to the entity hit (0: none), else the explosion.
    void Explode(int32_t hitId);

    // One flight step of the velocity and position, without the probe.
    static void Fly(krVertex& velocity, krVertex& position, float dt);

    int32_t ownerId = 0;
    // The game its explosion belongs to.
    krRunningGame& game_;
    krBoxGeometry box{krVertex{1.0f, 1.0f, 1.0f, 0.0f}};
    krVertex velocity;
    float fuse = 0.0f;
    bool exploded = false;

private:
    std::unique_ptr<krMesh> mesh_;
    // Contacts of the bomb's own probe: the explosion waits until the probe has
    // returned, as it ends the bomb.
    bool probing_ = false;
    bool hitPending_ = false;
    int32_t pendingHitId_ = 0;
};

class krBombLauncher : public krMessageReceiver
{
    KR_CLASS(krBombLauncher, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krBombLauncher>& messages)
    {
        messages.Handle<krSceneAdd, &krBombLauncher::OnSceneAdd>();
        messages.Handle<krUpdate, &krBombLauncher::OnUpdate>();
        messages.Handle<krRender, &krBombLauncher::OnRender>();
        messages.Handle<krTurretTarget, &krBombLauncher::SetTarget>();
        messages.Handle<krTurretFire, &krBombLauncher::Fire>();
    }

    static constexpr float kReloadTime = 0.25f;
    static constexpr float kFuse = 10.0f;

    explicit krBombLauncher(krRunningGame& game);
    ~krBombLauncher() override;
    krBombLauncher(const krBombLauncher&) = delete;
    krBombLauncher& operator=(const krBombLauncher&) = delete;

    virtual void OnSceneAdd() {}
    virtual void OnUpdate(const krUpdateData& update);
    virtual void OnRender(const krRenderContext&) {}
    virtual void SetTarget(const krTurretTargetData& target);
    virtual void Fire(krTurretFireData& fire);

    krMessageReceiver* owner = nullptr; // the vehicle; its id is every bomb's owner
    int32_t target = 0;                 // kept; it steers nothing
    float reloadTimer = 0.0f;

private:
    krRunningGame& game_;
    // Keeps the model loaded while bombs come and go; never drawn.
    std::unique_ptr<krMesh> model_;
};
