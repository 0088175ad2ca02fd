/*
 * Steers a homing mesh once per update. Steer first aims the body at the car net's target node,
 * lifted, and then lets the first near car other than the owner override that aim. It then turns
 * the velocity toward the aim at unchanged speed and moves the node pair forward once the node is
 * close. ChooseFirstNodes seeds the pair after a successful throw.
 */
#include "game/carattach/emitters/krHomingMesh.h"

#include "engine/core/math/krMathOrientation.h"
#include "engine/core/scene/krScene.h"
#include "game/base/krGameWorldAccess.h"
#include "game/car/krNewCar.h"
#include "game/roadnets/krCarNet.h"
#include "game/roadnets/krLevelNets.h"

namespace
{
// Aim points are lifted this far above nodes and cars.
constexpr krVertex kLift{0.0f, 10.0f, 0.0f, 0.0f};
// A car nearer than this (squared) is chased.
constexpr float kCaptureDistanceSquared = 2000.0f;

krCarNet* LevelCarNet(const krGameWorldAccess& world)
{
    const krLevelNets* nets = world.GetLevelNets();
    // Null when the world has no level nets, which ChooseFirstNodes handles like an empty net.
    return nets ? nets->CarNet : nullptr;
}
} // namespace

void krHomingSteering::ChooseFirstNodes(const krGameWorldAccess& world, const krVertex& position,
                                        const krVertex& velocity)
{
    krCarNet* net = LevelCarNet(world);
    // A missing or empty net leaves both nodes null, so Steer aims only at cars.
    if (!net || net->Nodes.GetCount() == 0) return;
    PreviousNode = &net->Nodes[uint32_t(net->FindNearestNode(position))];
    TargetNode = PreviousNode->GetLinkTowards(velocity.Normalized());
}

bool krHomingSteering::Steer(krPhysicsMeshBase& mesh)
{
    if (mesh.Lifetime <= 0.0f || !mesh.HasBody())
    {
        mesh.Release(false);
        return false;
    }
    krBody& body = mesh.Body();
    const krVertex p = body.GetPosition();
    bool aimed = false;
    krVertex direction;
    float nodeDistanceSquared = 0.0f;
    if (TargetNode)
    {
        const krVertex toNode = TargetNode->Position + kLift - p;
        nodeDistanceSquared = toNode.x * toNode.x + toNode.y * toNode.y + toNode.z * toNode.z;
        direction = toNode.Normalized();
        aimed = true;
    }
    CarList.clear();
    if (krScene* scene = mesh.GetOwnerScene()) scene->FindAllEntitiesOfClass(CarList, krNewCar::ClassId);
    for (krMessageReceiver* entity : CarList)
    {
        if (entity->GetEntityId() == mesh.OwnerId) continue;
        const krVertex q = static_cast<krNewCar*>(entity)->Body().GetPosition();
        const krVertex d = q - p;
        // Compared squared against 2000, about 44.7 units; the first such car in the scene's list
        // wins, not the nearest.
        if (d.x * d.x + d.y * d.y + d.z * d.z < kCaptureDistanceSquared)
        {
            direction = (q + kLift - p).Normalized();
            aimed = true;
            break;
        }
    }
    if (!aimed) return true;

    // Only the direction changes: the new velocity keeps the current speed.
    const float speed = body.GetLinearVelocity().Length();
    body.SetLinearVelocity(direction * speed);
    body.SetRotation(OrientationFromDirection(direction * -1.0f));
    // Reach is the travel in a thirtieth of a second. At speed 300 it is 10, so the pair advances
    // once the squared distance to the lifted node drops below 100, whether a node or a car set
    // the aim.
    const float reach = speed / 30.0f;
    if (TargetNode && PreviousNode && reach * reach > nodeDistanceSquared)
    {
        const krVertex along = TargetNode->Position - PreviousNode->Position;
        // The next link is chosen along the flat direction of the leg just finished, ignoring
        // height.
        const krVertex heading = krVertex{along.x, 0.0f, along.z, 0.0f}.Normalized();
        PreviousNode = TargetNode;
        TargetNode = PreviousNode->GetLinkTowards(heading);
    }
    return true;
}
