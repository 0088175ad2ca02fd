#pragma once
// The rocket the rocket weapons fire: a mesh entity with a collision box that
// accelerates along its nose, follows one of five flight patterns, turns toward
// its target while the target lies in a cone ahead, and explodes when its box
// touches an enemy, when it is damaged or when a bullet hits it. It leaves
// silently when its life runs out or, if its launcher says so, after three
// seconds out of view.
//
// Collision handlers may run on the physics workers: the pair test reads only
// what the main thread left, and a contact hands its side test and explosion
// request to the main thread.
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/physics/krPhysicsMessages.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/base/messages/krVisibilityMessages.h"
#include "game/weapons/krRocketParams.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

class krRunningGame;
class krMesh;

class krNewRocket : public krAdvancedMesh
{
    KR_CLASS(krNewRocket, krAdvancedMesh)
public:
    static void DeclareMessages(krMessageDeclarer<krNewRocket>& messages)
    {
        messages.Handle<krGameReset, &krNewRocket::OnGameReset>();
        messages.Handle<krDamageMessage, &krNewRocket::OnDamage>();
        messages.Handle<krSceneAdd, &krNewRocket::OnSceneAdd>();
        messages.Handle<krSceneDel, &krNewRocket::OnSceneDel>();
        messages.Handle<krUpdate, &krNewRocket::Update>();
        messages.Handle<krVisTest, &krNewRocket::OnVisTest>();
        messages.Handle<krRender, &krNewRocket::OnRender>();
        messages.Handle<krCollisionCull, &krNewRocket::OnCollisionCull>();
        messages.Handle<krContact, &krNewRocket::OnContact>();
    }

    static constexpr uint32_t kCategory = 0x20;
    static constexpr uint32_t kCollide = 0x5;
    static constexpr float kOutOfViewLimit = 3.0f;

    // Use SpawnRocket.
    krNewRocket(krRunningGame& game, const krRocketParams& launcher, std::unique_ptr<krMesh> model);

    // The explosion at the next update, on the entity hit (0: none).
    void Explode(int32_t hitId);

    virtual void OnGameReset(const krSignalData& signal);
    virtual void OnDamage(krDamageMessageData& damage);
    virtual void OnSceneAdd(const uint8_t& payload);
    virtual void OnSceneDel(const uint8_t& payload);
    virtual void Update(const krUpdateData& update);
    virtual void OnVisTest(krVisTest& test);
    virtual void OnRender(const krRenderContext& render);
    virtual void OnCollisionCull(krCollisionCullData& cull);
    virtual void OnContact(krContact& contact);

    krBoxGeometry box{krVertex{1.0f, 1.0f, 1.0f, 0.0f}};
    krRocketParams parameters;
    int32_t ownerId = 0;
    // The game its explosion belongs to.
    krRunningGame& game_;
    float speed = 0.0f;
    float lifeLeft = 0.0f;
    int32_t targetId = 0;
    krVertex desiredDirection;
    int32_t fireType = 0;
    bool risen = false;
    krVertex launchPosition;
    float patternAngle = 0.0f; // degrees
    float wobbleAmplitude = 0.5f;
    float wobbleDelay = 0.2f;
    bool lifted = false;
    bool exploded = false;
    int32_t hitId = 0;
    bool explodeRequested = false;
    bool inView = true;
    float timeOutOfView = 0.0f;

private:
    // The new position of the flight pattern from p along the nose f.
    krVertex Fly(const krVertex& p, const krVertex& f, float dt);
    void BlendSpeed(float dt);
    void Home(const krVertex& p, float dt);
    krVertex Wobble(const krVertex& p, const krVertex& f, float dt);
    void CarryOutExplosion();
    // Not the owner and of another side; the main thread's answer, kept for
    // the pair tests.
    bool IsEnemy(int32_t entityId);
    // Main thread, after a contact.
    void ExplodeOnEnemy(int32_t entityId);

    uint32_t faderId_ = 0;
    // The launcher's model until the scene entry takes it.
    std::unique_ptr<krMesh> model_;
    std::unordered_map<int32_t, int32_t> knownSides_;
};

// A rocket of the launcher's record, placed and aimed, outside any scene; null
// when no registered record answers the launcher id.
std::unique_ptr<krNewRocket> SpawnRocket(krRunningGame& game, const krVertex& position,
                                         const krQuaternion& orientation, float speed,
                                         const krVertex& aimDirection, int32_t targetId, int32_t ownerId,
                                         float lifetime, int32_t launcherId, int32_t fireType);
