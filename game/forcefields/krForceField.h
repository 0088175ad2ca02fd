#pragma once
// An effect component that pushes bodies away from (or towards) its centre and
// damages what it touches: a bodiless sphere in the physics world whose touches
// never become contact joints. The collision pass gathers the contacts per
// body; each step the effect hands it, the field turns them into forces, in
// one of two models: a push proportional to the falloff and the body's mass,
// every step or once per body ("Impulse", which also damages), or ("New") a
// push that fades over the field's life, kept from adding to a harder push,
// with its damage spread over the life. Whatever touches it without a body,
// other than its owner, cars and unrecorded categories, is destroyed.
//
// Touches may come on collision workers one pair at a time: there the field
// only records (under its own lock, taken inside the world's contact lock) and
// queues the damage for the main thread after the pass.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krWeakHandle.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "engine/physics/krPhysicsMessages.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "game/base/krRunningGame.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/forcefields/krFieldBodySums.h"
#include "game/forcefields/krFieldLink.h"
#include "game/forcefields/krFieldPushLanes.h"
#include "game/forcefields/krFieldRules.h"
#include "game/fx/core/krXmlElementHandler.h"

#include <cstdint>
#include <span>
#include <vector>

class krBody;

class krForceField final : public krMessageReceiver, public krXmlElementHandler
{
    KR_CLASS(krForceField, krMessageReceiver)
public:
    static constexpr int32_t kDebugPass = 26;
    static constexpr uint32_t kCollideBits = 0x20204;
    // Touches of geometries in this category are swallowed unrecorded.
    static constexpr uint32_t kUnrecordedCategory = 0x800;
    static constexpr float kLeastRadius = 1e-3f;

    // Out of line: OnContact is inlined into its handler there, so no other
    // file may name it.
    static void DeclareMessages(krMessageDeclarer<krForceField>& messages);

    // The contacts of one body since the last update.
    using ContactSum = krFieldContactSum;

    // Its debug drawing asks that game's settings and device.
    explicit krForceField(krRunningGame& game = NoRunningGame());
    krForceField(const krForceField&) = delete;
    krForceField& operator=(const krForceField&) = delete;

    // ForceField: TTL, MinRadius, MaxRadius, WorldCollision, Impulse,
    // WorldSpaceBlend, CanHitOwner, New; AbsForce, RelForce, PosOffset: x, y, z;
    // Damage: Amount.
    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;
    // The settings alone, in a new field that is in no scene.
    std::unique_ptr<krMessageReceiver> Clone() override;

    virtual void OnSceneAdd();
    virtual void OnSceneDel();
    virtual void OnGameReset();
    virtual void OnManualUpdate(const krManualUpdateData& update);
    virtual void OnRender(const krRenderContext& render);
    virtual void OnUpdateOrientation(const krUpdateOrientationData& placement);
    virtual void OnUpdateEffectVar(const krUpdateEffectVarData& variable);
    // Not virtual: the pass sends these for every pair and contact point, and
    // nothing derives from the field.
    void OnCollision(krCollisionData& collision);
    void OnContact(krContact& contact);

    void SetWorldCollision(bool on);
    int32_t GetOwnerId() const { return link_.ownerId; }
    krSphereGeometry& GetSphere() { return sphere_; }
    // A copy of the contacts gathered since the last update.
    std::vector<ContactSum> GetContacts() const;
    size_t GetHitCount() const;

    krFieldSettings settings;
    float age = 0.0f;
    float damageAmount = 0.0f;
    bool canHitOwner = false;
    bool fadingModel = false;

private:
    krRunningGame& game_;
    // The touch of a bodiless object: its damage after the pass.
    [[gnu::noinline]] void DamageBodiless(krMessageReceiver* target);
    // A touch's record on a collision worker, under the field's lock.
    [[gnu::noinline]] void RecordLocked(krBody& body, const krVertex& point);
    static krFieldBodyState StateOf(const krBody& body);
    krFieldPushFrame PushFrame(const krVertex& centre) const;
    // The first model without Impulse sends no damage, so no other code runs
    // between the pushes and every body summed is there: all are worked out
    // together, then pushed.
    void PushEveryBody(std::span<const ContactSum> sums, const krVertex& centre);
    // One body, read as it is now: an earlier push's damage may have changed it.
    void PushBody(krBody& body, const ContactSum& contacts, const krVertex& centre, float dt);

    krSphereGeometry sphere_{1.0f};
    krFieldBodySums contacts_;
    // What the last update pushed from; kept for its storage.
    krFieldBodySums gathered_;
    // The pushes being worked out; kept for its storage.
    krFieldPushLanes lanes_;
    krFieldLink link_{sphere_, kCollideBits, this};
};
