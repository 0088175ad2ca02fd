/*
 * Checks the homing sphere mesh the emitter throws. At the throw it takes the net node nearest its
 * position as its previous node and one of that node's links as its target. On each step it turns
 * its whole velocity, keeping the speed, toward a point 10 units above the target node, or above a
 * car in range. The fixture owns a four-node net, a game that sees that net through nets, the
 * rocks container and the emitter. Tests that swap nets.CarNet for another net put the fixture's
 * net back afterwards.
 */
#include "game/roadnets/krLevelNets.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/carattach/emitters/EmitterTestSupport.h"
#include "tests/game/roadnets/krNetTestSupport.h"
#include "tests/support/krNetsOnlyGame.h"
#include "tests/support/krSceneTestEntity.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

class krHomingMeshTest : public EmitterTest
{
protected:
    // A homing mesh living for ever unless the TTL says otherwise.
    krHomingMesh<krSphereGeometry>* Homing(const krVertex& position, const krVertex& velocity,
                                           float lifetime = 100.0f)
    {
        // The cast relies on the fixture's HomingSphereMeshEmitter element. A null result is
        // passed back unchanged so the caller's ASSERT_NE catches a failed throw.
        auto* mesh = static_cast<krHomingMesh<krSphereGeometry>*>(Throw(emitter, position, {}, velocity));
        // The default of 100 seconds outlives every step these tests take, so no mesh vanishes
        // midway unless a test asks for a lifetime of 0.
        if (mesh) mesh->Lifetime = lifetime;
        return mesh;
    }

    krNewCar* Car(const krVertex& position, int32_t id = 0)
    {
        // The bare car's body is created in the owner's physics world and then placed. An id of 0
        // lets the scene pick the car's id.
        std::unique_ptr<krNewCar> made = NewBareCar(game);
        krCarInternals::Body(*made).Create(&owner->world);
        krCarInternals::Body(*made).SetPosition(position);
        return id != 0 ? krAddToScene(*scene, std::move(made), id) : krAddToScene(*scene, std::move(made));
    }

    static krVertex Direction(krPhysicsMeshBase& mesh)
    {
        // The result is only meaningful while the velocity is nonzero; the tests call it after
        // steps that keep the speed.
        return mesh.Body().GetLinearVelocity().Normalized();
    }

    // A line of nodes along x, 10 apart, each linked to the next; node 0 also
    // to a node beside it less than a unit away.
    std::unique_ptr<krCarNet> net = MakeCarNet({NetRecord({0, 0, 0}, {3, 1}), NetRecord({10, 0, 0}, {2}),
                                                NetRecord({20, 0, 0}, {0}), NetRecord({0.5f, 0, 0}, {0})});
    // Member order matters here: net must exist before nets points at it, nets before game, and
    // game before the container and the emitter that are built from it.
    krLevelNets nets{nullptr, net.get()};
    NetsOnlyGame game{&nets};
    RockContainer netRocks{game};
    krEntityEmitter emitter =
        Emitter({{"HomingSphereMeshEmitter", "Container", "Rocks", "Gravity", "0"}}, game);
};

TEST_F(krHomingMeshTest, TheFirstNodesAreTheNearestAndItsLinkAlongTheVelocity)
{
    // From (-1, 0, 0.2), node 0 is about 1.02 away and node 3 about 1.51, so node 0 becomes the
    // previous node. Of node 0's links, node 3 lies 0.5 away and is skipped, which leaves node 1.
    krHomingMesh<krSphereGeometry>* mesh = Homing({-1, 0, 0.2f, 0}, {1, 0, 0, 0});
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->steering.PreviousNode, &net->Nodes[0]);
    // The link within a unit is passed over.
    EXPECT_EQ(mesh->steering.TargetNode, &net->Nodes[1]);

    // Heights weigh three times: (1.9, 0.9, 0) is nearest the node at (0, 1, 0).
    auto weighed =
        MakeCarNet({NetRecord({0, 0, 0}), NetRecord({3, 0, 0}), NetRecord({0, 1, 0}), NetRecord({2, 0, 0})});
    // Tripling the height difference before squaring puts node 2 (0, 1, 0) at 3.61 + 0.09 = 3.70
    // and node 3 (2, 0, 0) at 0.01 + 7.29 = 7.30, although node 3 is nearer unweighted. Nodes
    // without links give no target.
    nets.CarNet = weighed.get();
    krHomingMesh<krSphereGeometry>* second = Homing({1.9f, 0.9f, 0, 0}, {1, 0, 0, 0});
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->steering.PreviousNode, &weighed->Nodes[2]);
    EXPECT_EQ(second->steering.TargetNode, nullptr);
    nets.CarNet = net.get();
}

TEST_F(krHomingMeshTest, ANodeWhoseLinksAllLieWithinAUnitGivesItsFirstLink)
{
    auto close =
        MakeCarNet({NetRecord({0, 0, 0}, {1, 2}), NetRecord({0.5f, 0, 0}), NetRecord({0, 0, -0.5f})});
    nets.CarNet = close.get();
    krHomingMesh<krSphereGeometry>* mesh = Homing({0, 0, 0, 0}, {0, 0, -1, 0});
    ASSERT_NE(mesh, nullptr);
    // Both links lie under a unit away, and the first one is taken even though node 2 lies along
    // the velocity (0, 0, -1).
    EXPECT_EQ(mesh->steering.TargetNode, &close->Nodes[1]);
    nets.CarNet = net.get();
}

TEST_F(krHomingMeshTest, ItSteersItsWholeVelocityToTheLiftedNodeAndFacesAway)
{
    krHomingMesh<krSphereGeometry>* mesh = Homing({0, 0, 0, 0}, {0, 0, 6, 0});
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->steering.TargetNode, &net->Nodes[1]);
    Step(*mesh, 1.0f / 60);
    // The target is node 1 lifted to (10, 10, 0). From the origin, the new velocity keeps the
    // speed of 6 along that direction.
    const krVertex expected = krVertex{10, 10, 0, 0}.Normalized();
    const krVertex velocity = mesh->Body().GetLinearVelocity();
    EXPECT_NEAR(velocity.x, 6.0f * expected.x, 1e-4f);
    EXPECT_NEAR(velocity.y, 6.0f * expected.y, 1e-4f);
    EXPECT_NEAR(velocity.z, 0.0f, 1e-4f);
    // Its z axis points back along its way.
    const krMatrix33 facing = mesh->Body().GetRotation();
    // Column 2 of the rotation is the body's z axis, so its x and y are the negated direction of
    // travel.
    EXPECT_NEAR(facing.m[0][2], -expected.x, 1e-5f);
    EXPECT_NEAR(facing.m[1][2], -expected.y, 1e-5f);
    // Far from the node: no advance.
    EXPECT_EQ(mesh->steering.PreviousNode, &net->Nodes[0]);
    // Its lifetime is never counted down.
    EXPECT_EQ(mesh->Lifetime, 100.0f);
}

TEST_F(krHomingMeshTest, CloseToItsNodeItMovesOnAlongTheNetNotAlongItsOwnWay)
{
    krHomingMesh<krSphereGeometry>* mesh = Homing({10, 9, 0, 0}, {0, 0, 1, 0});
    ASSERT_NE(mesh, nullptr);
    // The nodes are set by hand so the advance does not depend on what the throw from (10, 9, 0)
    // chose.
    mesh->steering.PreviousNode = &net->Nodes[0];
    mesh->steering.TargetNode = &net->Nodes[1];
    // 1.2 units from the lifted node, at 60 units a second (2 in a thirtieth).
    mesh->Body().SetPosition({10, 8.8f, 0, 0});
    mesh->Body().SetLinearVelocity({0, 0, 60, 0});
    Step(*mesh, 1.0f / 60);
    EXPECT_EQ(mesh->steering.PreviousNode, &net->Nodes[1]);
    // Node 1's only link is node 2, so the next target comes from the net and not from the +z
    // velocity.
    EXPECT_EQ(mesh->steering.TargetNode, &net->Nodes[2]);
    // At speed 0 nothing moves on.
    mesh->Body().SetLinearVelocity({});
    // The stopped mesh sits exactly at node 2's lifted point, yet it keeps its nodes and its
    // velocity stays zero.
    mesh->Body().SetPosition({20, 10, 0, 0});
    Step(*mesh, 1.0f / 60);
    EXPECT_EQ(mesh->steering.PreviousNode, &net->Nodes[1]);
    EXPECT_EQ(mesh->Body().GetLinearVelocity().Length(), 0.0f);
}

TEST_F(krHomingMeshTest, ItChasesTheFirstCarInRangeThatIsNotItsOwner)
{
    krEntityEmitter owned(emitter);
    SendEffectVar(owned, EffectVarOwnerId(), u"500");
    // The mesh is thrown from the copy that carries owner 500, rather than through Homing, which
    // uses the fixture's emitter with no owner.
    auto* mesh = static_cast<krHomingMesh<krSphereGeometry>*>(Throw(owned, {0, 0, 0, 0}, {}, {0, 0, 3, 0}));
    ASSERT_NE(mesh, nullptr);
    mesh->Lifetime = 100.0f;
    Car({1, 0, 0, 0}, 500);                   // the owner, however close
    Car({40, 20, 0, 0}, 501);                 // squared distance 2000: out of range
    Car({-40, 0, std::sqrt(399.9f), 0}, 502); // 1999.9: chased, though a later one is nearer
    Car({0, 0, -5, 0}, 503);
    Step(*mesh, 1.0f / 60);
    // Car 502 lifted by 10 gives (-40, 10, √399.9). Car 503, only 5 away, is ignored, so the first
    // car in range wins rather than the nearest one.
    const krVertex expected = krVertex{-40, 10, std::sqrt(399.9f), 0}.Normalized();
    const krVertex direction = Direction(*mesh);
    EXPECT_NEAR(direction.x, expected.x, 1e-5f);
    EXPECT_NEAR(direction.y, expected.y, 1e-5f);
    EXPECT_NEAR(direction.z, expected.z, 1e-5f);
    EXPECT_NEAR(mesh->Body().GetLinearVelocity().Length(), 3.0f, 1e-5f);
}

TEST_F(krHomingMeshTest, WithoutANetItStillChasesCarsAndOtherwiseFliesOn)
{
    nets.CarNet = nullptr;
    krHomingMesh<krSphereGeometry>* mesh = Homing({0, 0, 0, 0}, {0, 0, 2, 0});
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->steering.PreviousNode, nullptr);
    Step(*mesh, 1.0f / 60);
    // With neither a net nor a car, the velocity is left exactly as thrown.
    EXPECT_EQ(mesh->Body().GetLinearVelocity().z, 2.0f);
    Car({0, -10, 30, 0});
    Step(*mesh, 1.0f / 60);
    // The car at (0, -10, 30) lifted by 10 becomes (0, 0, 30), straight ahead along z.
    EXPECT_NEAR(Direction(*mesh).z, 1.0f, 1e-5f);
    EXPECT_NEAR(Direction(*mesh).y, 0.0f, 1e-5f);
    nets.CarNet = net.get();

    // A node without links: no target, no steering by the net.
    auto dead = MakeCarNet({NetRecord({0, 0, 0})});
    nets.CarNet = dead.get();
    // Even 200 units away the mesh still takes node 0, so nearness has no upper limit. With no
    // links there is nothing to steer toward, and the velocity stays (1, 0, 0).
    krHomingMesh<krSphereGeometry>* lost = Homing({200, 0, 0, 0}, {1, 0, 0, 0});
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->steering.PreviousNode, &dead->Nodes[0]);
    EXPECT_EQ(lost->steering.TargetNode, nullptr);
    Step(*lost, 1.0f / 60);
    EXPECT_EQ(lost->Body().GetLinearVelocity().x, 1.0f);
    nets.CarNet = net.get();
}

TEST_F(krHomingMeshTest, ALifetimeOfZeroEndsItAtItsFirstUpdateBeforeAnySteering)
{
    krHomingMesh<krSphereGeometry>* mesh = Homing({0, 0, 0, 0}, {0, 0, 6, 0}, 0.0f);
    ASSERT_NE(mesh, nullptr);
    const int32_t id = mesh->GetEntityId();
    krUpdateData update{};
    update.stepTime = 1.0f / 60;
    // The update is sent to every entity in the scene rather than through Step, and a lifetime of
    // 0 removes the mesh at this first update.
    scene->Broadcast<krUpdate>(update);
    EXPECT_EQ(scene->GetEntity(id), nullptr);
}

} // namespace
