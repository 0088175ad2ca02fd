#pragma once
// A level object whose collision mesh is carried by a rigid body that only
// turns about a hinge through the object's position, along its local Z axis:
// cars driving onto it turn it. It gets one push about the hinge when its
// collision is set up; then gravity, the hinge and contacts move it, and it
// is drawn where the body is. A game reset leaves it as it is.
#include "engine/core/math/krMatrix.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krJointKinds.h"
#include "game/base/krGameWorldAccess.h"
#include "game/world/objects/krWorldObject.h"

#include <memory>

class krPhysicsPlatform : public krWorldObject
{
    KR_CLASS(krPhysicsPlatform, krWorldObject)
public:
    static constexpr float kDefaultMass = 50000.0f;
    static constexpr float kDefaultTorque = 4e11f;

    static void DeclareMessages(krMessageDeclarer<krPhysicsPlatform>& messages)
    {
        messages.Handle<krUpdate, &krPhysicsPlatform::UpdateTransform>();
        messages.Handle<krVisTest, &krPhysicsPlatform::OnVisTest>();
        messages.Handle<krGameReset, &krPhysicsPlatform::OnGameReset>();
    }

    // The body (disabled) and the hinge in the game's physics world; without
    // one the platform never moves.
    explicit krPhysicsPlatform(const krGameWorldAccess& game);
    // The geometry leaves the body first.
    ~krPhysicsPlatform() override;

    // "Mass" (50000) and "Torque" (4e11), then the world object's parameters.
    void ReadParameters(const krPropertyTable& parameters) override;
    // The collision mesh on the body, which is placed so that the mesh stays
    // where the level put it, hinged at the object's position along its
    // local Z axis, with its one push.
    void InitCollision() override;
    void OnGameReset() override {}
    // The object is drawn with the body's rotation at the body's position
    // plus the geometry's offset. A platform whose collision was never set up
    // keeps its level transform.
    virtual void UpdateTransform();

    krBody body;
    // Null without a physics world.
    std::unique_ptr<krHingeJoint> hinge;
    float torque = kDefaultTorque;
    krMatrix34 drawTransform = krMatrix34::Identity;

private:
    bool collisionSetUp_ = false;
};
