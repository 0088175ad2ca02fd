#pragma once
// A piece of a spawned effect: a physics sphere that moves with its effect and
// acts on whatever touches it, in the order its effect file lists the actions:
// an action message to the touched entity (spin, delay, forced or random
// steering, hit), or a further effect spawned at the sphere when a local
// player's car touched it. It never acts on the effect's owner (the effect
// variable "OwnerID"), may ignore a body for a while after it counted,
// shortens its own life once it has acted, and tells the owner whom it
// touched. The sphere pushes nothing: every touch is refused its contacts.
//
// Touches arrive from the collision pass, possibly on a collision worker while
// the main thread waits: there the trigger only refuses the contacts, keeps its
// delay list and records the touch; the actions run on the main thread once
// the pass is over (at once when the pass runs on the main thread).
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "engine/physics/krPhysicsMessages.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/fx/core/krXmlElementHandler.h"

#include <cstdint>
#include <optional>
#include <vector>

class krBody;
class krRunningGame;

class krActionTrigger : public krMessageReceiver, public krXmlElementHandler
{
    KR_CLASS(krActionTrigger, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krActionTrigger>& messages);

    // "Type" texts (any letter case) beyond the five action messages.
    static constexpr int32_t kSpawnEffect = -2;
    static constexpr int32_t kNoAction = -1;
    // The render pass and style in which effect components draw their debug shapes.
    static constexpr int32_t kDebugPass = 26;
    static constexpr uint32_t kCollides = krCollisionCategory::kCar | krCollisionCategory::kBody;

    struct ActionEntry
    {
        // An "Action" element without "Type" does nothing.
        int32_t code = kNoAction;
        krString fileName;
    };
    struct RecentHit
    {
        krBody* body = nullptr;
        float timeLeft = 0.0f;
    };
    // A counted touch, as the collision pass hands it to the actions.
    struct Touch
    {
        int32_t touchedId = 0;
        bool playerCar = false;
        krMatrix34 sphereTransform = krMatrix34::Identity;
    };

    // game tells the players' cars from the others.
    explicit krActionTrigger(krRunningGame& game);
    ~krActionTrigger() override;
    krActionTrigger(const krActionTrigger&) = delete;
    krActionTrigger& operator=(const krActionTrigger&) = delete;

    // The code of a "Type" text: 0 to 4, kSpawnEffect or kNoAction.
    static int32_t ActionCode(const char* text);

    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;
    std::unique_ptr<krMessageReceiver> Clone() override;

    virtual void OnSceneAdd();
    virtual void OnSceneDel();
    virtual void OnUpdate(const krUpdateData& step);
    virtual void OnRender(const krRenderContext& render);
    virtual void OnUpdateOrientation(const krUpdateOrientationData& placement);
    virtual void OnUpdateEffectVar(const krUpdateEffectVarData& variable);
    virtual void OnCollision(krCollisionData& collision);

    krSphereGeometry& GetSphere() { return sphere_; }
    const krSphereGeometry& GetSphere() const { return sphere_; }

    float timeToLive = 1e9f;
    float autoDestroy = 1e7f;
    float triggerDelay = 0.0f;
    std::vector<ActionEntry> actions;
    std::optional<krString> ownerIdText;
    int32_t ownerId = 0;
    krVertex posOffset{0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<RecentHit> recentHits;

private:
    void ReadTriggerElement(const char** attributes);
    void ReadOffsetElement(const char** attributes);
    void ReadActionElement(const char** attributes);
    // True when the body is being ignored; otherwise it is from now on.
    bool CountBody(krBody* body);
    // The actions of a counted touch, on the main thread.
    void Act(krMessageReceiver& touched, const Touch& touch);
    void SpawnEffect(const krString& fileName, const Touch& touch);
    void SendToWorldOwner(int32_t messageId);

    krRunningGame* game_;
    krSphereGeometry sphere_{1.0f};
};

// Start-up: effect files' "ActionTrigger" elements make action triggers.
void RegisterActionTriggerElement();
