/*
 * Checks krPhysicsWorld against a RecordingSpace from the test support, whose calls list logs each
 * add, remove and dirty report with its library geometry and a flag. Outside a collision pass,
 * geometry operations reach the space at once. Between BeginCollisionPass and the outermost
 * EndCollisionPass they are queued in pendingGeometryOps, one entry per geometry. The end of the
 * pass flushes that queue before running work queued with QueueAfterPass. Other tests cover the
 * world's starting values, the space factory, removing bodies from the bodies list and the contact
 * joint pool, and the lifetime of mesh data destroyed during a pass.
 */
#include "engine/physics/world/krPhysicsWorld.h"
#include "engine/physics/space/krQuadTreeSpace.h"
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krJoint.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "engine/physics/world/krTriMeshGeometry.h"
#include "tests/engine/physics/krPhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

namespace
{

using Call = RecordingSpace::Call;

TEST(krPhysicsWorld, StartsWithTheEnginesValuesAndNoSpace)
{
    krPhysicsWorld world;
    dVector3 gravity;
    dWorldGetGravity(world.odeWorld, gravity);
    EXPECT_EQ(gravity[0], 0);
    EXPECT_EQ(gravity[1], 0);
    EXPECT_EQ(gravity[2], 0);
    // The world sets these solver values itself; each is read back through the library's getters
    // on odeWorld.
    EXPECT_FLOAT_EQ(float(dWorldGetCFM(world.odeWorld)), 1e-8f);
    EXPECT_FLOAT_EQ(float(dWorldGetERP(world.odeWorld)), 0.99f);
    EXPECT_FLOAT_EQ(float(dWorldGetAutoDisableLinearThreshold(world.odeWorld)), 0.001f);
    EXPECT_FLOAT_EQ(float(dWorldGetAutoDisableAngularThreshold(world.odeWorld)), 0.001f);
    EXPECT_EQ(dWorldGetAutoDisableSteps(world.odeWorld), 10);
    EXPECT_EQ(dWorldGetAutoDisableTime(world.odeWorld), 0);
    EXPECT_EQ(dWorldGetAutoDisableFlag(world.odeWorld), 0);
    EXPECT_EQ(dWorldGetQuickStepNumIterations(world.odeWorld), 20);
    EXPECT_FLOAT_EQ(float(dWorldGetQuickStepW(world.odeWorld)), 1.3f);
    EXPECT_EQ(dWorldGetContactMaxCorrectingVel(world.odeWorld), dReal(FLT_MAX));
    EXPECT_EQ(dWorldGetContactSurfaceLayer(world.odeWorld), 0);
    EXPECT_TRUE(world.bodies.empty());
    // FindContactJoint returns null for a pool entry that has not been made yet, while
    // ContactJoint makes the entry and returns a reference to it. The last index of the pool is
    // reachable, and a newly made entry has no library joint yet.
    EXPECT_EQ(world.FindContactJoint(0), nullptr) << "the pool is made as contacts need it";
    EXPECT_EQ(world.ContactJoint(krPhysicsWorld::ContactJointPoolSize - 1).libraryJoint, nullptr);
    EXPECT_EQ(&world.ContactJoint(krPhysicsWorld::ContactJointPoolSize - 1),
              world.FindContactJoint(krPhysicsWorld::ContactJointPoolSize - 1));
    EXPECT_EQ(world.contactJointCount, 0);
    EXPECT_EQ(world.space, nullptr);
    EXPECT_EQ(world.collideDepth, 0);

    // Gravity set as a krVertex reads back as the library world's y component.
    world.SetGravity({0.0f, -196.2f, 0.0f});
    dWorldGetGravity(world.odeWorld, gravity);
    EXPECT_FLOAT_EQ(float(gravity[1]), -196.2f);
}

// Factory for SetSpaceFactory that logs its arguments in a single made call, so the test can see
// what the world passes. Bounds {1,2,3} and {10,20,30} with depth 8 give made 1 30 8: the first
// vertex arrives as center and the second as extents.
std::unique_ptr<krCollisionSpace> MakeRecordingSpace(const krVertex& center, const krVertex& extents,
                                                     int32_t depth)
{
    auto space = std::make_unique<RecordingSpace>();
    space->calls.push_back({"made " + std::to_string(int(center.x)) + " " + std::to_string(int(extents.z)) +
                                " " + std::to_string(depth),
                            nullptr, false});
    return space;
}

TEST(krPhysicsWorld, CreatesOneSpaceThroughTheFactory)
{
    ConsoleLevels console;
    krPhysicsWorld world;
    const krVertex bounds[2] = {{1, 2, 3}, {10, 20, 30}};
    krPhysicsWorld::SetSpaceFactory(&MakeRecordingSpace);
    world.CreateSpace(bounds, 8);
    ASSERT_NE(world.space, nullptr);
    auto& space = static_cast<RecordingSpace&>(*world.space);
    EXPECT_EQ(space.calls, (std::vector<Call>{{"made 1 30 8", nullptr, false}}));
    // A second CreateSpace keeps the existing space, makes no new one and reports this in one
    // level-one console line.
    world.CreateSpace(bounds, 8);
    EXPECT_EQ(&space, world.space.get());
    EXPECT_EQ(console.TakeLevelOneLines().size(), 1u);

    // Without a factory of its own, a world makes the quad-tree space.
    krPhysicsWorld::SetSpaceFactory(nullptr);
    // SetSpaceFactory is shared by every world, so after it is cleared this new world takes the
    // default path, which makes a krQuadTreeSpace and prints nothing.
    krPhysicsWorld level;
    level.CreateSpace(bounds, 8);
    EXPECT_NE(dynamic_cast<krQuadTreeSpace*>(level.space.get()), nullptr);
    EXPECT_TRUE(console.TakeLevelOneLines().empty());
}

TEST(krPhysicsWorld, OperationsOutsideAPassReachTheSpaceAtOnce)
{
    krPhysicsWorld world;
    RecordingSpace& space = GiveRecordingSpace(world);
    krSphereGeometry plain(1.0f);
    krSphereGeometry level(1.0f);
    level.SetStatic();
    const dGeomID p = plain.GetGeometryHandle();
    const dGeomID l = level.GetGeometryHandle();

    // Both ways of adding reach the space at once; only the geometry marked with SetStatic is
    // logged with its flag set.
    world.AddGeometry(&plain);
    level.AddToWorld(&world);
    EXPECT_EQ(plain.world, &world);
    EXPECT_TRUE(plain.HasFlag(krGeometry::InSpace));
    // RemoveFromWorld clears InSpace but keeps the world pointer. DestroyGeometry removes the
    // geometry from the space and releases the library geometry, leaving its handle null.
    plain.RemoveFromWorld(&world);
    EXPECT_FALSE(plain.HasFlag(krGeometry::InSpace));
    EXPECT_EQ(plain.world, &world);
    world.DestroyGeometry(&level);
    EXPECT_EQ(
        space.calls,
        (std::vector<Call>{{"add", p, false}, {"add", l, true}, {"remove", p, false}, {"remove", l, false}}));
    EXPECT_TRUE(world.pendingGeometryOps.empty());
    EXPECT_EQ(level.GetGeometryHandle(), nullptr);
}

TEST(krPhysicsWorld, QueuesDuringAPassAndFlushesAddRemoveDestroyInThatOrder)
{
    krPhysicsWorld world;
    RecordingSpace& space = GiveRecordingSpace(world);
    krSphereGeometry twice(1.0f);
    krSphereGeometry destroyed(1.0f);
    auto deleted = std::make_unique<krSphereGeometry>(1.0f);
    const dGeomID t = twice.GetGeometryHandle();
    const dGeomID d = destroyed.GetGeometryHandle();
    const dGeomID x = deleted->GetGeometryHandle();

    // Inside the pass nothing reaches the space. The second add of twice merges into its first
    // entry, and the add and destroy of destroyed share one entry. Deleting the third geometry
    // while its add is queued marks its entry as well, so there are three entries.
    world.BeginCollisionPass();
    world.AddGeometry(&twice);
    world.AddGeometry(&twice);
    world.AddGeometry(&destroyed);
    world.DestroyGeometry(&destroyed);
    world.AddGeometry(deleted.get());
    deleted.reset();
    ASSERT_EQ(world.pendingGeometryOps.size(), 3u);
    EXPECT_EQ(world.pendingGeometryOps[0].ops, 1u);
    EXPECT_EQ(world.pendingGeometryOps[1].ops, 5u);
    EXPECT_EQ(world.pendingGeometryOps[2].ops, 7u);
    EXPECT_TRUE(space.calls.empty());

    world.FlushPendingGeometry(); // nothing while the pass runs
    EXPECT_TRUE(space.calls.empty());
    // The flush applies each entry's add before its remove, in the order the entries were queued,
    // so only t is left in the space.
    world.EndCollisionPass();
    EXPECT_EQ(space.calls, (std::vector<Call>{{"add", t, false},
                                              {"add", d, false},
                                              {"remove", d, false},
                                              {"add", x, false},
                                              {"remove", x, false}}));
    EXPECT_TRUE(world.pendingGeometryOps.empty());
    EXPECT_EQ(space.held, (std::set<dGeomID>{t}));
    world.RemoveGeometry(&twice);
}

TEST(krPhysicsWorld, WorkLeftForAfterThePassRunsInOrderOnceTheOutermostPassHasFlushed)
{
    krPhysicsWorld world;
    RecordingSpace& space = GiveRecordingSpace(world);
    krSphereGeometry sphere(1.0f);
    std::vector<std::string> done;
    // Passes nest: the inner EndCollisionPass neither flushes nor runs queued work.
    world.BeginCollisionPass();
    world.BeginCollisionPass();
    world.AddGeometry(&sphere);
    // The callback looks at whether the flush has already reached the space; the expected first,
    // rather than the other text, shows the flush runs before after-pass work.
    world.QueueAfterPass([&] { done.push_back(space.calls.empty() ? "first, before the flush" : "first"); });
    world.QueueAfterPass([&] { done.push_back("second"); });
    world.EndCollisionPass();
    EXPECT_TRUE(done.empty());
    world.EndCollisionPass();
    EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
    // Queued between passes: it waits for the end of the next one.
    world.QueueAfterPass([&] { done.push_back("third"); });
    EXPECT_EQ(done.size(), 2u);
    world.BeginCollisionPass();
    world.EndCollisionPass();
    EXPECT_EQ(done.back(), "third");
    world.RemoveGeometry(&sphere);
}

TEST(krPhysicsWorld, RemovalDuringAPassClearsTheMarkAtOnceAndTheSpaceAtTheFlush)
{
    krPhysicsWorld world;
    RecordingSpace& space = GiveRecordingSpace(world);
    krBoxGeometry box({1, 1, 1});
    world.AddGeometry(&box);
    world.BeginCollisionPass();
    // RemoveGeometry during a pass clears InSpace immediately, while the space keeps the geometry
    // until EndCollisionPass flushes.
    world.RemoveGeometry(&box);
    EXPECT_FALSE(box.HasFlag(krGeometry::InSpace));
    EXPECT_TRUE(space.Contains(box.GetGeometryHandle()));
    world.EndCollisionPass();
    EXPECT_FALSE(space.Contains(box.GetGeometryHandle()));
}

TEST(krPhysicsWorld, AGeometryRemovedAndAddedAgainInOnePassStaysInTheSpaceOnce)
{
    krPhysicsWorld world;
    RecordingSpace& space = GiveRecordingSpace(world);
    krBoxGeometry box({1, 1, 1});
    const dGeomID b = box.GetGeometryHandle();
    world.AddGeometry(&box);
    world.BeginCollisionPass();
    // Removing and adding again in one pass leaves the geometry in. Summing adds minus removes
    // over the log checks that it ends up inserted once overall.
    world.RemoveGeometry(&box);
    world.AddGeometry(&box);
    world.EndCollisionPass();
    EXPECT_TRUE(space.Contains(b));
    EXPECT_TRUE(box.HasFlag(krGeometry::InSpace));
    int adds = 0;
    for (const Call& call : space.calls)
        adds += call.what == "add" ? 1 : -(call.what == "remove");
    EXPECT_EQ(adds, 1);

    // Added twice while already in the space: never a second insertion.
    world.BeginCollisionPass();
    world.AddGeometry(&box);
    world.EndCollisionPass();
    world.AddGeometry(&box);
    // The log holds three calls: the first add plus one remove and one add from the flush. Neither
    // the add during the pass nor the plain add of a geometry already in the space logs anything.
    EXPECT_EQ(space.calls.size(), 3u);
    world.RemoveGeometry(&box);
}

TEST(krPhysicsWorld, GeometryAddedBeforeTheSpaceEntersAtTheFirstFlush)
{
    krPhysicsWorld world;
    krSphereGeometry sphere(1.0f);
    krSphereGeometry early(1.0f);
    // With no space yet, adds are queued even outside a pass.
    world.AddGeometry(&sphere);
    world.AddGeometry(&early);
    world.DestroyGeometry(&early); // queued too before the space exists
    ASSERT_EQ(world.pendingGeometryOps.size(), 2u);
    EXPECT_EQ(world.pendingGeometryOps[1].ops, 5u);

    // A flush without a space applies the destroys; the adds wait.
    world.FlushPendingGeometry();
    ASSERT_EQ(world.pendingGeometryOps.size(), 1u);

    // Installing a space does not apply the waiting add, and neither does beginning a pass; only
    // the flush at EndCollisionPass does.
    RecordingSpace& space = GiveRecordingSpace(world);
    EXPECT_FALSE(space.Contains(sphere.GetGeometryHandle()));
    world.BeginCollisionPass();
    EXPECT_FALSE(space.Contains(sphere.GetGeometryHandle()));
    world.EndCollisionPass();
    EXPECT_TRUE(space.Contains(sphere.GetGeometryHandle()));
    world.RemoveGeometry(&sphere);
}

TEST(krPhysicsWorld, DestroysQueuedGeometryWhenItGoesWithoutAFlush)
{
    // Leak checking shows the library geometry is destroyed with the world.
    auto world = std::make_unique<krPhysicsWorld>();
    auto sphere = std::make_unique<krSphereGeometry>(1.0f);
    world->AddGeometry(sphere.get());
    // Deleting the sphere while its add is queued leaves its entry for the world's destructor to
    // apply.
    sphere.reset();
    EXPECT_EQ(world->pendingGeometryOps.size(), 1u);
    world.reset();
}

TEST(krPhysicsWorld, MovesAndNewBitsReachTheSpaceForGeometriesInIt)
{
    krPhysicsWorld world;
    RecordingSpace& space = GiveRecordingSpace(world);
    krSphereGeometry sphere(1.0f);
    // A move made before the geometry is in the space is not reported.
    sphere.SetPosition({1, 2, 3});
    world.AddGeometry(&sphere);
    sphere.SetPosition({4, 5, 6});
    sphere.SetRadius(2.0f);
    krBody body(&world);
    sphere.SetBody(&body);
    // Each later change is logged as a dirty call: the position, the radius, attaching a body,
    // moving that body, and the two bit sets, six in all.
    body.SetPosition({0, 1, 0});
    // The space keeps bits by block: new bits are reported like a move.
    sphere.SetCategoryBits(2);
    sphere.SetCollideBits(3);
    const dGeomID s = sphere.GetGeometryHandle();
    EXPECT_EQ(space.calls, (std::vector<Call>{{"add", s, false},
                                              {"dirty", s, false},
                                              {"dirty", s, false},
                                              {"dirty", s, false},
                                              {"dirty", s, false},
                                              {"dirty", s, false},
                                              {"dirty", s, false}}));
    // GetSpaceLevel is 8 while this space holds the geometry and returns to 0 once it is removed.
    EXPECT_EQ(sphere.GetSpaceLevel(), 8);
    world.RemoveGeometry(&sphere);
    EXPECT_EQ(sphere.GetSpaceLevel(), 0);
}

// Body held by the record at index i of the world's bodies list; the index is not range-checked.
krBody* Body(krPhysicsWorld& world, int i)
{
    return world.bodies[size_t(i)].body;
}

TEST(krPhysicsWorld, RemoveBodyKeepsTheOrderAndForgetsContactReceivers)
{
    krPhysicsWorld world;
    auto a = std::make_unique<krBody>(&world);
    krBody b(&world);
    krBody c(&world);
    ASSERT_EQ(world.bodies.size(), 3u);
    TriangleReceiver receiver;
    krMessageReceiver* someone = &receiver;

    struct Entry
    {
        krBody* first;
        krBody* second;
        bool keeps;
    };
    // Entries that name a in either slot lose their receivers when a goes. The others keep theirs,
    // including the entry whose second body is null.
    const Entry entries[] = {{a.get(), &b, false}, {&c, a.get(), false}, {&b, &c, true}, {&b, nullptr, true}};
    // contactJointCount says how many pool entries are handed out, and only those are checked when
    // a body is removed.
    world.contactJointCount = 4;
    for (int i = 0; i < 4; ++i)
    {
        world.ContactJoint(i).body1 = entries[i].first;
        world.ContactJoint(i).body2 = entries[i].second;
        world.ContactJoint(i).receivers = {someone, someone};
    }
    // Past the handed-out entries nothing is looked at.
    world.ContactJoint(4).body1 = a.get();
    world.ContactJoint(4).receivers = {someone};

    // Destroying a removes its record from bodies without reordering b and c.
    a.reset();
    EXPECT_EQ(world.bodies.size(), 2u);
    EXPECT_EQ(Body(world, 0), &b);
    EXPECT_EQ(Body(world, 1), &c);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(world.ContactJoint(i).receivers.empty(), !entries[i].keeps) << i;
    EXPECT_EQ(world.ContactJoint(4).receivers.size(), 1u);

    // With the count past the pool, every entry is visited and none beyond it.
    world.contactJointCount = 5000;
    for (int i = 0; i < krPhysicsWorld::ContactJointPoolSize; ++i)
    {
        world.ContactJoint(i).body2 = &c;
        world.ContactJoint(i).receivers = {someone};
    }
    // Entries across the whole pool lose their receivers for c even though the count is 5000,
    // which checks that the walk stops at ContactJointPoolSize.
    world.RemoveBody(&c);
    EXPECT_EQ(world.bodies.size(), 1u);
    EXPECT_TRUE(world.ContactJoint(krPhysicsWorld::ContactJointPoolSize - 1).receivers.empty());
    world.RemoveBody(&c); // no record: only the pool step
    EXPECT_EQ(world.bodies.size(), 1u);
    krBodyRecord record; // so that c's own removal finds its record
    record.body = &c;
    world.bodies.push_back(record);
}

TEST(krPhysicsWorld, RemovingTheOnlyBodyLeavesAnEmptyList)
{
    krPhysicsWorld world;
    {
        krBody only(&world);
        EXPECT_EQ(world.bodies.size(), 1u);
    }
    EXPECT_TRUE(world.bodies.empty());
}

#ifndef NDEBUG
// In debug builds only, destroying a world whose bodies list still names a body must stop the
// program. The body is made with new and never deleted, so its record stays listed.
TEST(krPhysicsWorldDeathTest, StopsWhenDestroyedWithBodiesStillListed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto world = std::make_unique<krPhysicsWorld>();
            new krBody(world.get());
            world.reset();
        },
        "");
}
#endif

TEST(krPhysicsWorld, MeshDataOfAGeometryDestroyedDuringAPassLivesUntilTheFlush)
{
    krPhysicsWorld world;
    RecordingSpace& space = GiveRecordingSpace(world);
    // The data starts with one reference held here, and the geometry adds its own.
    auto* data = new krTriMeshData;
    data->GetVertices() = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    data->GetIndices() = {{{0, 2, 1}}};
    data->Build();
    auto mesh = std::make_unique<krTriMeshGeometry>(data);
    --data->referenceCount; // the geometry's reference is the last one
    const dGeomID m = mesh->GetGeometryHandle();
    world.AddGeometry(mesh.get());

    world.BeginCollisionPass();
    // Destroying the geometry during the pass queues its removal, and the library geometry and its
    // mesh data stay alive until the flush.
    mesh.reset();
    // The library geometry and its data are still there for the rest of the pass.
    EXPECT_EQ(dGeomTriMeshGetTriangleCount(m), 1);
    EXPECT_TRUE(space.Contains(m));
    world.EndCollisionPass();
    EXPECT_FALSE(space.Contains(m));
}

} // namespace
