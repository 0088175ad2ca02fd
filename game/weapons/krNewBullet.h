#pragma once
// The chain gun's bullet: a mesh without a body that flies straight, slows at a
// constant rate and tests the stretch it covers each step with a ray. At the
// first contact it accepts it leaves an impact effect, damages what it hit and
// goes at its next update; it passes through its owner and its own side and
// detonates any rocket its ray touches.
#include "engine/core/math/krVertex.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/physics/krPhysicsMessages.h"
#include "engine/physics/world/krRayGeometry.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/base/messages/krVisibilityMessages.h"
#include "game/weapons/krBulletParams.h"

#include <cstdint>
#include <memory>

class krRunningGame;

class krNewBullet : public krAdvancedMesh
{
    KR_CLASS(krNewBullet, krAdvancedMesh)
public:
    static void DeclareMessages(krMessageDeclarer<krNewBullet>& messages)
    {
        messages.Handle<krGameReset, &krNewBullet::OnGameReset>();
        messages.Handle<krSceneAdd, &krNewBullet::OnSceneAdd>();
        messages.Handle<krSceneDel, &krNewBullet::OnSceneDel>();
        messages.Handle<krUpdate, &krNewBullet::OnUpdate>();
        messages.Handle<krVisTest, &krNewBullet::OnVisTest>();
        messages.Handle<krRender, &krNewBullet::OnRender>();
        messages.Handle<krContact, &krNewBullet::OnContact>();
    }

    static constexpr uint32_t kCategory = 0xa0;
    static constexpr uint32_t kCollide = 0x404;
    // A bullet that would never slow below its death speed goes after this.
    static constexpr float kLongestLife = 10.0f;

    // Not in a scene yet; the caller adds it. Its mesh draws under the game's
    // world constants.
    static std::unique_ptr<krNewBullet> Create(krRunningGame& game, const krVertex& start,
                                               const krVertex& direction, int32_t ownerId,
                                               const krBulletParams& parameters);

    virtual void OnGameReset(const krSignalData& signal);
    virtual void OnSceneAdd(const uint8_t& payload);
    virtual void OnSceneDel(const uint8_t& payload);
    virtual void OnUpdate(const krUpdateData& update);
    virtual void OnVisTest(krVisTest& test);
    virtual void OnRender(const krRenderContext& render);
    virtual void OnContact(krContact& contact);

    // (base + u · additional) · multiplier · speed / initial, u from the place.
    float DamageAt(const krVertex& position) const;

    int32_t ownerId = 0;
    // The game its impact effects belong to.
    krRunningGame* game_ = nullptr;
    bool dead = false;
    krRayGeometry ray{1.0f};
    krBulletParams parameters;
    float speed = 0.0f;
    float age = 0.0f;

private:
    krNewBullet();
    // Asks the "Bullet" decal container, where there is one, for a mark at the hit.
    void LeaveDecal(const krContact& contact);
    void LeaveImpactEffect(const krContact& contact);
};

// Registered; nothing sends or handles it.
KR_MESSAGE_CLASS(krTargetRay, void)
