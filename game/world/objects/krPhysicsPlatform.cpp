/*
 * Keeps a level mesh on a rigid body that can only turn about a hinge, and draws the object
 * wherever the body has turned to. The constructor makes the body and the hinge when the game has
 * a physics world. ReadParameters sets the mass and the torque. InitCollision then needs the
 * transform and the mesh; it places the body, enables it and fastens the hinge. From then on
 * UpdateTransform redirects the drawn transform to the body's pose.
 */
#include "game/world/objects/krPhysicsPlatform.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/world/objects/krWorldHinge.h"
#include "game/world/objects/krWorldMesh.h"

krPhysicsPlatform::krPhysicsPlatform(const krGameWorldAccess& game)
{
    if (krPhysicsWorld* world = game.GetPhysicsWorld())
    {
        body.Create(world);
        hinge = std::make_unique<krHingeJoint>(world);
    }
}

krPhysicsPlatform::~krPhysicsPlatform()
{
    body.SetGeometry(nullptr);
    // The hinge goes in the destructor's body, before the body member itself is destroyed.
    hinge.reset();
}

void krPhysicsPlatform::ReadParameters(const krPropertyTable& parameters)
{
    body.SetMass(krFiniteParameter(parameters, u"Mass", kDefaultMass));
    torque = krFiniteParameter(parameters, u"Torque", kDefaultTorque);
    krWorldObject::ReadParameters(parameters);
}

void krPhysicsPlatform::InitCollision()
{
    // A null hinge means no physics world; collisionSetUp_ then stays false, so UpdateTransform
    // keeps the level transform.
    if (!hinge || !transform || !mesh) return;
    const krVertex position = transform->GetTranslation();
    const krMatrix33 rotation = transform->GetRotation();
    // From the hinge to the body's centre: the mesh's box centre less its
    // half height.
    krVertex lift = rotation * mesh->boundsCentre;
    // For example, identity rotation, box centre (0, 3, 0) and half height 2 give lift (0, 1, 0);
    // the y is taken off in world axes, after the rotation.
    lift.y -= mesh->boundsHalfSize.y;
    if (!krIsFinitePlacement(*transform, lift))
    {
        krConsoleHub::Printf("A physics platform placed by numbers that are not finite stays still");
        return;
    }
    // The body goes to position + lift and the geometry is offset by -lift, so the geometry lands
    // at position + lift - lift, the level position.
    collisionGeometry.SetOffset({-lift.x, -lift.y, -lift.z, 0.0f});
    body.SetGeometry(&collisionGeometry);
    // The inertia is that of a sphere whose radius is the half diagonal of the geometry's box.
    body.SetSphereInertia(collisionGeometry.GetBoundingBox().halfExtents.Length());
    body.SetPosition({position.x + lift.x, position.y + lift.y, position.z + lift.z, 0.0f});
    body.Enable();
    // The hinge is anchored at the level position, along column 2 of the rotation (the local Z
    // axis), and is given the torque read from "Torque".
    krHingeToWorld(*hinge, body, position, rotation.GetColumn(2), torque);
    collisionSetUp_ = true;
}

void krPhysicsPlatform::UpdateTransform()
{
    if (!collisionSetUp_) return;
    const krMatrix34 pose = body.GetTransform();
    const krVertex offset = collisionGeometry.GetOffset();
    // The offset is added as it is, not turned with the body.
    drawTransform =
        krMatrix34::FromRotation(pose.GetRotation(), {pose.m[0][3] + offset.x, pose.m[1][3] + offset.y,
                                                      pose.m[2][3] + offset.z, 0.0f});
    // From here on, transform points at this object's own drawTransform instead of the level's
    // transform.
    transform = &drawTransform;
}
