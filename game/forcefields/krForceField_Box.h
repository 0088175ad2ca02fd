#pragma once
// The box-shaped force field: a bodiless box in the physics world that pushes
// what touches it contact by contact, with the falloff measured from its
// centre whatever its size, for as long as its own countdown runs. It never
// damages bodies; whatever touches it without a body, other than its owner,
// is destroyed in the field's own name. Touches on collision workers are
// handled as the sphere's are (krForceField).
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
#include "game/forcefields/krFieldLink.h"
#include "game/forcefields/krFieldRules.h"
#include "game/fx/core/krXmlElementHandler.h"

#include <cstdint>
#include <vector>

class krBody;

class krForceField_Box : public krMessageReceiver, public krXmlElementHandler
{
    KR_CLASS(krForceField_Box, krMessageReceiver)
public:
    static constexpr int32_t kDebugPass = 26;
    static constexpr uint32_t kCollideBits = 0x204;

    static void DeclareMessages(krMessageDeclarer<krForceField_Box>& messages)
    {
        messages.Handle<krSceneAdd, &krForceField_Box::OnSceneAdd>();
        messages.Handle<krSceneDel, &krForceField_Box::OnSceneDel>();
        messages.Handle<krGameReset, &krForceField_Box::OnGameReset>();
        messages.Handle<krManualUpdate, &krForceField_Box::OnManualUpdate>();
        messages.Handle<krRender, &krForceField_Box::OnRender>();
        messages.Handle<krUpdateOrientation, &krForceField_Box::OnUpdateOrientation>();
        messages.Handle<krUpdateEffectVar, &krForceField_Box::OnUpdateEffectVar>();
        messages.Handle<krCollision, &krForceField_Box::OnCollision>();
        messages.Handle<krContact, &krForceField_Box::OnContact>();
    }

    struct ContactPoint
    {
        krHandle body = 0;
        krVertex position;
    };

    // Its debug drawing asks that game's settings and device.
    explicit krForceField_Box(krRunningGame& game = NoRunningGame());
    krForceField_Box(const krForceField_Box&) = delete;
    krForceField_Box& operator=(const krForceField_Box&) = delete;

    // ForceField_Box: TTL, MinRadius, MaxRadius, WorldCollision, Impulse,
    // WorldSpaceBlend; AbsForce, RelForce, PosOffset: x, y, z; Size: x, y, z
    // (the half extents, from 0).
    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;
    std::unique_ptr<krMessageReceiver> Clone() override;

    virtual void OnSceneAdd();
    virtual void OnSceneDel();
    virtual void OnGameReset();
    virtual void OnManualUpdate(const krManualUpdateData& update);
    virtual void OnRender(const krRenderContext& render);
    virtual void OnUpdateOrientation(const krUpdateOrientationData& placement);
    virtual void OnUpdateEffectVar(const krUpdateEffectVarData& variable);
    virtual void OnCollision(krCollisionData& collision);
    virtual void OnContact(krContact& contact);

    void SetWorldCollision(bool on);
    int32_t GetOwnerId() const { return link_.ownerId; }
    krBoxGeometry& GetBox() { return box_; }
    std::vector<ContactPoint> GetContacts() const;

    krFieldSettings settings;

private:
    krRunningGame& game_;
    void PushBody(krBody& body, const krVertex& point, const krVertex& centre);

    krBoxGeometry box_{krVertex{1.0f, 1.0f, 1.0f, 0.0f}};
    std::vector<ContactPoint> contacts_;
    krFieldLink link_{box_, kCollideBits, this};
};
