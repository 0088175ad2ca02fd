/*
 * Tests the collision pass of krPhysicsWorld, starting with the table-driven cull rules over
 * geometry flags and body states. It then follows each overlapping pair through the receivers'
 * cull, collision and contact callbacks into contact joints. Pairs are handed over by calling
 * NearCallback directly in a fixed order, by CollidePair, or by the static CollideGeometries,
 * which also runs without a world. PairReceiver and ForceReceiver log each callback under their
 * name, so tests assert the order in which sides are asked. Later tests check that handlers' world
 * edits during a probe are deferred, that wrappers deleted mid-pass are not reached again, and
 * that re-entering the pass from a contact handler trips a debug lock check.
 */
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krCullRules.h"
#include "engine/physics/world/krJoint.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "tests/engine/physics/krCollisionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

namespace
{

using Log = std::vector<std::string>;

TEST(krCullRules, FollowTheTableOfFlagsAndBodies)
{
    // Short names keep the table readable; each row pairs two sides.
    constexpr uint8_t Q = krGeometry::Query;
    constexpr uint8_t S = krGeometry::Quiet;
    constexpr uint8_t A = krGeometry::AlwaysCollide;
    // Fields are flags, hasBody and bodyEnabled; `with` copies one of these and replaces only its
    // flags.
    const krCullSide none{0, false, false};
    const krCullSide enabled{0, true, true};
    const krCullSide disabled{0, true, false};
    auto with = [](krCullSide side, uint8_t flags)
    {
        side.flags = flags;
        return side;
    };
    struct Case
    {
        krCullSide first;
        krCullSide second;
        bool passes;
    };
    const Case cases[] = {
        // Two quiet ones never, bodies or not; unless one always collides.
        {with(enabled, S), with(enabled, S), false},
        {with(enabled, S | A), with(none, S), true},
        {with(none, 0), with(none, A), true},
        // A query meets plain geometry without bodies, and a quiet one only with a body.
        {with(none, Q), none, true},
        {with(none, Q | S), none, true},
        {with(none, Q), with(none, Q), true},
        {with(none, Q), with(none, S), false},
        {with(none, Q), with(disabled, S), true},
        {with(disabled, S), with(none, Q | S), true},
        // Plain and quiet pairs need an enabled body.
        {none, none, false},
        {disabled, disabled, false},
        {disabled, enabled, true},
        {with(enabled, S), none, true},
        {with(disabled, S), none, false},
        {with(none, S), enabled, true},
    };
    // Every row is checked both ways round, so the rule must be symmetric in its two sides.
    for (const Case& c : cases)
    {
        EXPECT_EQ(PairPassesCullRules(c.first, c.second), c.passes)
            << int(c.first.flags) << "/" << c.first.hasBody << c.first.bodyEnabled << " against "
            << int(c.second.flags) << "/" << c.second.hasBody << c.second.bodyEnabled;
        EXPECT_EQ(PairPassesCullRules(c.second, c.first), c.passes);
    }
}

// The pass settles most pairs by the flags alone; that verdict must be the
// full rule's for every body state, and NeedsBodies only where bodies matter.
TEST(krCullRules, FlagsAloneAgreeWithTheFullRule)
{
    // Six flag sets are tried against each other, each under three body states per side: no body,
    // disabled body, enabled body.
    const uint8_t flagSets[] = {0,
                                krGeometry::Query,
                                krGeometry::Quiet,
                                krGeometry::Query | krGeometry::Quiet,
                                krGeometry::AlwaysCollide,
                                krGeometry::Quiet | krGeometry::AlwaysCollide};
    const krCullSide bodies[] = {{0, false, false}, {0, true, false}, {0, true, true}};
    for (uint8_t a : flagSets)
        for (uint8_t b : flagSets)
        {
            // The flags-only verdict is taken once per flag pair, then held against all nine
            // body-state combinations.
            const krCullByFlags verdict = CullByFlags(a, b);
            std::set<bool> answers;
            for (krCullSide first : bodies)
                for (krCullSide second : bodies)
                {
                    first.flags = a;
                    second.flags = b;
                    const bool passes = PairPassesCullRules(first, second);
                    answers.insert(passes);
                    // A definite verdict must match the full rule for every body state.
                    if (verdict != krCullByFlags::NeedsBodies)
                    {
                        EXPECT_EQ(passes, verdict == krCullByFlags::Passes)
                            << int(a) << " against " << int(b);
                    }
                }
            if (verdict == krCullByFlags::NeedsBodies)
            {
                // NeedsBodies is only right where the body states really split the answer, so both
                // true and false must turn up among the nine.
                EXPECT_EQ(answers.size(), 2u) << int(a) << " against " << int(b);
            }
        }
}

// Two overlapping spheres, each with a logging receiver and optionally an
// enabled body, in a level's world.
struct SpherePair : TestLevel
{
    // The radius-1 spheres are 1.5 apart and overlap by 0.5. By default only the first gets a
    // body.
    explicit SpherePair(bool firstBody = true, bool secondBody = false)
    {
        a.receiver = &ra;
        b.receiver = &rb;
        a.SetPosition({0, 0, 0});
        b.SetPosition({1.5f, 0, 0});
        if (firstBody) Attach(bodyA, a);
        if (secondBody) Attach(bodyB, b);
        world.AddGeometry(&a);
        world.AddGeometry(&b);
    }
    // Takes both spheres out of the world's space before the members go, because the world belongs
    // to the TestLevel base and outlives them.
    ~SpherePair()
    {
        world.RemoveGeometry(&a);
        world.RemoveGeometry(&b);
    }
    // The body is placed where the geometry already stood, and it is enabled so that plain pairs
    // pass the body rule.
    void Attach(std::unique_ptr<krBody>& body, krGeometry& geometry)
    {
        const krVertex position = geometry.GetPosition();
        body = std::make_unique<krBody>(&world);
        body->SetGeometry(&geometry);
        body->SetPosition(position);
        body->Enable();
    }
    // Counts the joints this one call added, as the change in contactJointCount, because earlier
    // calls in the same test leave their joints in place.
    int32_t Near() // the pair in this order, as the space would hand it over
    {
        const int32_t before = world.contactJointCount;
        krPhysicsWorld::NearCallback(&world, a.GetGeometryHandle(), b.GetGeometryHandle());
        return world.contactJointCount - before;
    }

    Log log;
    PairReceiver ra{"A", log};
    PairReceiver rb{"B", log};
    krSphereGeometry a{1.0f};
    krSphereGeometry b{1.0f};
    std::unique_ptr<krBody> bodyA;
    std::unique_ptr<krBody> bodyB;
};

TEST(krCollisionPass, TwoQuietGeometriesNeverHearOfEachOther)
{
    SpherePair pair(true, true);
    pair.a.flags |= krGeometry::Quiet;
    pair.b.flags |= krGeometry::Quiet;
    // Both the space-driven pass and the direct callback are tried; neither may reach a receiver
    // or make a joint.
    pair.world.Collide();
    pair.Near();
    EXPECT_TRUE(pair.log.empty());
    EXPECT_EQ(pair.world.contactJointCount, 0);
}

TEST(krCollisionPass, CullGoesToBothReceiversAndAFirstRefusalEndsThePair)
{
    SpherePair pair;
    // A refusal by A ends the pair before B is asked, so only one cull line is logged.
    pair.ra.onCull = [](krCollisionCullData& cull) { cull.collide = false; };
    pair.Near();
    EXPECT_EQ(pair.log, (Log{"cull A"}));

    pair.log.clear();
    pair.ra.onCull = [&](krCollisionCullData& cull)
    {
        EXPECT_EQ(cull.geometry, &pair.a);
        EXPECT_EQ(cull.otherGeometry, &pair.b);
    };
    // A now accepts and also checks that it sees itself as the geometry and B as the other. B is
    // asked next, and its refusal ends the pair.
    pair.rb.onCull = [](krCollisionCullData& cull) { cull.collide = false; };
    pair.Near();
    EXPECT_EQ(pair.log, (Log{"cull A", "cull B"}));

    // Always-collide skips the flag and body rules, but not the receivers.
    pair.log.clear();
    pair.rb.onCull = nullptr;
    // With A's body disabled and B bodiless, the plain pair fails the body rule before any
    // receiver hears of it.
    pair.bodyA->Disable();
    EXPECT_EQ(pair.Near(), 0);
    EXPECT_TRUE(pair.log.empty());
    // AlwaysCollide on one side lets the pair through regardless of bodies, and then both
    // receivers get cull and collision callbacks in order.
    pair.b.flags |= krGeometry::AlwaysCollide;
    EXPECT_GT(pair.Near(), 0);
    EXPECT_EQ(Log(pair.log.begin(), pair.log.begin() + 4),
              (Log{"cull A", "cull B", "collision A", "collision B"}));
}

TEST(krCollisionPass, QuietGeometriesHearOfTheirCollisionsTheirPlainPartnersDoNot)
{
    SpherePair quietFirst;
    quietFirst.a.flags |= krGeometry::Quiet;
    // A quiet geometry with an enabled body against a bodiless plain one passes and makes one
    // joint; only quiet A hears of the collision.
    EXPECT_EQ(quietFirst.Near(), 1);
    EXPECT_EQ(Log(quietFirst.log.begin(), quietFirst.log.begin() + 3),
              (Log{"cull A", "cull B", "collision A"}));
    // The quiet side's body alone is in the joint.
    EXPECT_EQ(quietFirst.world.ContactJoint(0).GetBody1(), quietFirst.bodyA.get());
    EXPECT_EQ(quietFirst.world.ContactJoint(0).GetBody2(), nullptr);

    SpherePair quietSecond(false, true);
    quietSecond.b.flags |= krGeometry::Quiet;
    quietSecond.Near();
    // With the roles reversed, the quiet second side alone gets the collision callback.
    EXPECT_EQ(std::count(quietSecond.log.begin(), quietSecond.log.end(), "collision A"), 0);
    EXPECT_EQ(std::count(quietSecond.log.begin(), quietSecond.log.end(), "collision B"), 1);

    // A query partner of a quiet geometry hears of it too.
    SpherePair query(true, false);
    query.a.flags |= krGeometry::Quiet;
    // Here B's Query flag makes it hear the collision as well.
    query.b.flags |= krGeometry::Query;
    query.Near();
    EXPECT_EQ(Log(query.log.begin(), query.log.begin() + 4),
              (Log{"cull A", "cull B", "collision A", "collision B"}));
}

TEST(krCollisionPass, ARefusedCollisionOffersNoContacts)
{
    SpherePair pair(true, true);
    pair.ra.onCollision = [](krCollisionData& collision) { collision.accept = false; };
    // CollidePair skips the cull stage, so the log starts at the collision callback. A's refusal
    // keeps B from being asked and yields zero points.
    EXPECT_EQ(pair.world.CollidePair(&pair.a, &pair.b), 0);
    EXPECT_EQ(pair.log, (Log{"collision A"}));
    EXPECT_EQ(pair.world.contactJointCount, 0);
    // The static entry reports false when the collision is refused.
    EXPECT_FALSE(krPhysicsWorld::CollideGeometries(&pair.world, &pair.a, &pair.b));
}

TEST(krCollisionPass, OfferingStopsAtThePointThatEndsIt)
{
    TestLevel level;
    Log log;
    PairReceiver ground("G", log);
    krBoxGeometry floor({4, 1, 4});
    krBoxGeometry crate({1, 1, 1});
    floor.receiver = &ground;
    // The crate overlaps the floor at more than one point, which the ASSERT_GT below relies on.
    crate.SetPosition({0, 1.9f, 0});
    krBody body(&level.world);
    body.SetGeometry(&crate);
    body.SetPosition({0, 1.9f, 0});
    body.Enable();

    // Turning down every joint keeps the points coming.
    ground.onContact = [](krContact& contact) { contact.createJoint = false; };
    // Every point is offered to the floor's receiver and none makes a joint, yet the pair still
    // counts as touching.
    const int32_t points = level.world.CollidePair(&floor, &crate);
    ASSERT_GT(points, 1);
    EXPECT_EQ(ground.contacts.size(), size_t(points));
    EXPECT_EQ(level.world.contactJointCount, 0);
    EXPECT_TRUE(krPhysicsWorld::CollideGeometries(&level.world, &floor, &crate));

    ground.contacts.clear();
    // Stopping the offers after the first point still leaves CollidePair returning the full point
    // count; only the receiver sees fewer.
    ground.onContact = [](krContact& contact) { contact.createJoint = contact.keepOffering = false; };
    EXPECT_EQ(level.world.CollidePair(&floor, &crate), points);
    EXPECT_EQ(ground.contacts.size(), 1u);

    ground.onContact = nullptr;
    // With no handler, each point becomes a joint.
    EXPECT_EQ(level.world.CollidePair(&floor, &crate), points);
    EXPECT_EQ(level.world.contactJointCount, points);
    // SendContactForces empties the joint count, ending this step's contacts.
    level.world.SendContactForces();
}

TEST(krCollisionPass, AReceiverOnBothSidesWantingForcesHearsOfEachJointTwice)
{
    TestLevel level;
    Log log;
    ForceReceiver car("car", log);
    krSphereGeometry wheel(1.0f);
    krSphereGeometry chassis(1.0f);
    // One receiver sits on both geometries.
    wheel.receiver = chassis.receiver = &car;
    krBody wheelBody(&level.world);
    krBody chassisBody(&level.world);
    wheelBody.SetGeometry(&wheel);
    chassisBody.SetGeometry(&chassis);
    chassisBody.SetPosition({1.5f, 0, 0});
    wheelBody.Enable();
    chassisBody.Enable();
    const int32_t points = level.world.CollidePair(&wheel, &chassis);
    ASSERT_EQ(points, 1);
    // The joint lists the receiver once per side, so it is told twice.
    EXPECT_EQ(level.world.ContactJoint(0).receivers, (krReceiverList{&car, &car}));
    // Stepping gives the joint forces to report. SendContactForces then delivers one entry per
    // listed receiver, carrying the step size used.
    level.world.Step(1.0f / 60);
    level.world.SendContactForces();
    ASSERT_EQ(car.forces.size(), 2u);
    EXPECT_EQ(car.forces[0].joint, &level.world.ContactJoint(0));
    EXPECT_FLOAT_EQ(car.forces[0].stepSize, 1.0f / 60);
    // The two spheres pushed apart along x.
    EXPECT_LT(car.forces[0].force1.x * car.forces[0].force2.x, 0.0f);
}

TEST(krCollisionPass, WithoutAWorldContactsAreOfferedButMakeNoJoints)
{
    Log log;
    PairReceiver first("1", log);
    PairReceiver second("2", log);
    krSphereGeometry a(1.0f);
    krSphereGeometry b(1.0f);
    a.receiver = &first;
    b.receiver = &second;
    b.SetPosition({1.5f, 0, 0});
    // Side 1 edits position and depth, and side 2 must see those edits.
    first.onContact = [](krContact& contact)
    {
        contact.position = {9, 8, 7, 1};
        contact.depth = 0.25f;
    };
    // Without a world no joints can be made, but both receivers are still offered each contact,
    // side 1 first.
    EXPECT_TRUE(krPhysicsWorld::CollideGeometries(nullptr, &a, &b));
    EXPECT_EQ(log, (Log{"contact 1", "contact 2"}));
    ASSERT_EQ(second.contacts.size(), 1u);
    // Side 2 sees side 1's edits, and the normal turned round.
    EXPECT_EQ(second.contacts[0].position.x, 9.0f);
    EXPECT_EQ(second.contacts[0].depth, 0.25f);
    // Side 2 gets the normal negated to its own point of view, with w kept at 0, and the geometry
    // field names its own side.
    EXPECT_FLOAT_EQ(second.contacts[0].normal.x, -first.contacts[0].normal.x);
    EXPECT_EQ(second.contacts[0].normal.w, 0.0f);
    EXPECT_EQ(second.contacts[0].geometry, &b);

    // Without a world the answer is whether they touch.
    first.onContact = [](krContact& contact) { contact.createJoint = contact.keepOffering = false; };
    // Even with offering stopped after one point, the answer stays true while the spheres touch;
    // at 5 apart it is false.
    EXPECT_TRUE(krPhysicsWorld::CollideGeometries(nullptr, &a, &b));
    b.SetPosition({5, 0, 0});
    EXPECT_FALSE(krPhysicsWorld::CollideGeometries(nullptr, &a, &b));
}

TEST(krCollisionPass, AProbeAppliesWhatItsHandlersAskedForRightAfterIt)
{
    TestLevel level;
    Log log;
    PairReceiver wall("wall", log);
    krBoxGeometry box({1, 1, 1});
    krSphereGeometry newcomer(1.0f);
    box.receiver = &wall;
    level.world.AddGeometry(&box);
    // The probe is never added to the world; CollideGeometry tests it against the space's
    // contents.
    krSphereGeometry probe(0.5f);
    probe.flags |= krGeometry::Query;
    bool queued = false;
    // During the handler the removal and addition are only queued: the space still holds the box
    // and not the newcomer.
    wall.onCollision = [&](krCollisionData&)
    {
        level.world.RemoveGeometry(&box);
        level.world.AddGeometry(&newcomer);
        queued = level.world.space->Contains(box.GetGeometryHandle()) &&
                 !level.world.space->Contains(newcomer.GetGeometryHandle());
    };
    level.world.CollideGeometry(&probe);
    EXPECT_TRUE(queued);
    // After CollideGeometry returns, both queued edits have been applied.
    EXPECT_FALSE(level.world.space->Contains(box.GetGeometryHandle()));
    EXPECT_TRUE(level.world.space->Contains(newcomer.GetGeometryHandle()));
    // Takes the stack-owned sphere out of the space before it goes out of scope.
    level.world.RemoveGeometry(&newcomer);
}

TEST(krCollisionPass, WrappersDeletedByHandlersAreNotReachedAgain)
{
    TestLevel level;
    Log log;
    PairReceiver receiver("r", log);
    std::vector<std::unique_ptr<krSphereGeometry>> spheres;
    std::vector<std::unique_ptr<krBody>> bodies;
    // Six radius-1 spheres 0.3 apart all overlap one another, giving many pairs in one pass.
    for (int i = 0; i < 6; ++i)
    {
        spheres.push_back(std::make_unique<krSphereGeometry>(1.0f));
        bodies.push_back(std::make_unique<krBody>(&level.world));
        bodies.back()->SetGeometry(spheres.back().get());
        bodies.back()->SetPosition({0.3f * float(i), 0, 0});
        bodies.back()->Enable();
        spheres.back()->receiver = &receiver;
        level.world.AddGeometry(spheres.back().get());
    }
    std::set<const krGeometry*> gone;
    // Every cull after the deletion must involve only live geometries.
    receiver.onCull = [&](krCollisionCullData& cull)
    { EXPECT_EQ(gone.count(cull.geometry) + gone.count(cull.otherGeometry), 0u); };
    // The first contact takes its geometry and the other side's body away.
    receiver.onContact = [&](krContact& contact)
    {
        // Only the first contact deletes; later contacts return here and keep their joints.
        if (!gone.empty()) return;
        for (auto& sphere : spheres)
            if (sphere.get() == contact.geometry)
            {
                gone.insert(sphere.get());
                sphere.reset();
            }
        for (auto& body : bodies)
            if (body.get() == contact.otherBody) body.reset();
        // This contact's own geometry was just deleted, so it makes no joint.
        contact.createJoint = false;
    };
    level.world.Collide();
    ASSERT_EQ(gone.size(), 1u);
    // world.bodies tracks live bodies, so deleting one of six leaves five.
    EXPECT_EQ(level.world.bodies.size(), 5u);
    // Gone from the space at the end of the pass; the next pass runs without them.
    level.world.SendContactForces();
    // A second full pass and a step must run without touching the deleted wrappers.
    level.world.Collide();
    level.world.Step(1.0f / 60);
    level.world.SendContactForces();
    // Only surviving spheres are removed; the deleted one's pointer is null.
    for (auto& sphere : spheres)
        if (sphere) level.world.RemoveGeometry(sphere.get());
}

#ifndef NDEBUG
TEST(krCollisionPassDeathTest, ATestStartedUnderTheContactLockStops)
{
    // The threadsafe style runs the death test in a freshly re-executed process rather than in a
    // fork of this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SpherePair pair(true, true);
    // The contact handler runs under the contact lock. Calling back into CollideGeometries from it
    // must abort in debug builds with the lock-order message.
    pair.ra.onContact = [&](krContact&) { krPhysicsWorld::CollideGeometries(&pair.world, &pair.a, &pair.b); };
    EXPECT_DEATH(pair.world.CollidePair(&pair.a, &pair.b), "Lock order broken");
}
#endif

} // namespace
