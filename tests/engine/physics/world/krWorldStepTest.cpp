/*
 * Tests krPhysicsWorld::Step and its island grouping. Step scales the given time by the
 * PhysicsStep variable, sets solver iterations from SolverPrecision, and keeps a history of valid
 * states in each body's record. A body the library cannot step is put back to its latest valid
 * state, or stopped and disabled when it has none. A slow body rests once its rest time passes.
 * Island tests read the global IslandCount after a step, and the last two tests check that equal
 * seeds step alike and that main-thread work outside a pass runs at once.
 */
#include "engine/core/config/krVariables.h"
#include "engine/core/math/krRandom.h"
#include "engine/physics/krPhysicsGlobals.h"
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krJointKinds.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "tests/engine/physics/krPhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

constexpr float Step60 = 1.0f / 60;

// Sets an engine variable for the length of a test, back to its default after.
class Variable
{
public:
    // Sets the variable on construction; on destruction it sets the given restore value, not the
    // value the variable had before.
    Variable(const char16_t* name, const char16_t* value, const char16_t* restore)
        : name_(name), restore_(restore)
    {
        krVariables.Set(krString(name_), krString(value));
    }
    ~Variable() { krVariables.Set(krString(name_), krString(restore_)); }

private:
    const char16_t* name_;
    const char16_t* restore_;
};

// A world without gravity and a moving body in it.
struct Drift
{
    // The body is enabled so that it is stepped from the first step on.
    explicit Drift(const krVertex& velocity = {0.5f, 0, 0})
    {
        world.SetGravity(krVertex::Zero);
        body.SetLinearVelocity(velocity);
        body.Enable();
    }
    // The drift body is the world's only body, so its record is the first one.
    const krBodyRecord& Record() const { return world.bodies.front(); }

    krPhysicsWorld world;
    krBody body{&world};
};

TEST(krWorldStep, ScalesTheStepAndSetsTheIterations)
{
    Drift drift;
    drift.world.Step(Step60);
    EXPECT_EQ(drift.world.lastStepSize, Step60);
    // After a step the iteration count is 30, not the 20 the world starts with.
    EXPECT_EQ(dWorldGetQuickStepNumIterations(drift.world.odeWorld), 30);
    {
        Variable half(u"PhysicsStep", u"0.5", u"1");
        Variable precision(u"SolverPrecision", u"12", u"30");
        drift.world.Step(Step60);
        EXPECT_EQ(drift.world.lastStepSize, Step60 * 0.5f);
        EXPECT_EQ(dWorldGetQuickStepNumIterations(drift.world.odeWorld), 12);
    }
    // Steps of 1/60 and 1/120 at 0.5 per unit time move the body 0.0125 in x.
    EXPECT_NEAR(drift.body.GetPosition().x, 0.5f * (Step60 + Step60 / 2), 1e-6f);
}

TEST(krWorldStep, AStepOfNothingIsNotTakenAndSaidOnce)
{
    ConsoleLevels console;
    Drift drift;
    Variable none(u"PhysicsStep", u"0", u"1");
    // With PhysicsStep at 0 neither step moves the body, and the two skipped steps print a single
    // console line.
    drift.world.Step(Step60);
    drift.world.Step(Step60);
    EXPECT_EQ(console.TakeLevelOneLines().size(), 1u);
    EXPECT_EQ(drift.body.GetPosition().x, 0.0f);
}

// States the library cannot step, as game code or another machine may set them.
struct Spoil
{
    const char* what;
    void (*spoil)(krBody&);
};
const Spoil kSpoils[] = {
    {"far away",
     [](krBody& body) {
         body.SetPosition({2000000.0f, 0, 0});
     }},
    {"just past the bound",
     [](krBody& body) {
         // 1000000.0625 is the next float above 1000000, the bound that the test below finds
         // valid.
         body.SetPosition({1000000.0625f, 0, 0});
     }},
    {"a velocity that is not a number",
     [](krBody& body) {
         body.SetLinearVelocity({0, NAN, 0});
     }},
    {"a spin beyond the bound",
     [](krBody& body) {
         body.SetAngularVelocity({0, 2e6f, 0});
     }},
    // The library itself stops the program on these within its step.
    {"a spin that is not a number",
     [](krBody& body) {
         body.SetAngularVelocity({0, NAN, 0});
     }},
    {"an endless spin",
     [](krBody& body) {
         body.SetAngularVelocity({INFINITY, 0, 0});
     }},
    {"a torque that is not a number",
     [](krBody& body) {
         body.AddTorque({NAN, 0, 0});
     }},
};

TEST(krWorldStep, PutsAnInvalidBodyBackToItsLastValidState)
{
    // Each case takes three good steps, then applies the spoil plus a force, then takes one step
    // that must restore the body.
    for (const Spoil& c : kSpoils)
    {
        SCOPED_TRACE(c.what);
        Drift drift;
        for (int i = 0; i < 3; ++i)
            drift.world.Step(Step60);
        const krVertex last = drift.body.GetPosition();
        // Each valid step appends one state to the record's history.
        ASSERT_EQ(drift.Record().history.size(), 3u);
        c.spoil(drift.body);
        drift.body.AddForce({5, 5, 5});
        drift.world.Step(Step60);
        // The position is the one from before the spoil, and the velocities and the force are
        // cleared.
        EXPECT_EQ(drift.body.GetPosition().x, last.x);
        EXPECT_EQ(drift.body.GetLinearVelocity().x, 0.0f);
        EXPECT_EQ(drift.body.GetAngularVelocity().y, 0.0f);
        EXPECT_EQ(drift.body.GetForce().x, 0.0f);
        EXPECT_TRUE(std::isfinite(drift.body.GetQuaternion().w));
        // Put back before the step, the body stood still through it.
        ASSERT_EQ(drift.Record().history.size(), 4u);
        EXPECT_EQ(drift.Record().history.back().position.x, last.x);
    }
}

TEST(krWorldStep, TheBoundItselfIsValid)
{
    Drift drift(krVertex::Zero);
    drift.body.SetPosition({1000000.0f, 0, -1000000.0f});
    // Exactly 1000000 on x and -1000000 on z passes the check, and the state is recorded.
    drift.world.Step(Step60);
    EXPECT_EQ(drift.Record().history.size(), 1u);
    EXPECT_EQ(drift.body.GetPosition().x, 1000000.0f);
}

TEST(krWorldStep, ABodyInvalidFromItsFirstStepStopsWithoutAHistory)
{
    Drift drift;
    drift.body.SetPosition({2000000.0f, 0, 0});
    // With no valid state to go back to, the body is stopped and disabled instead.
    drift.world.Step(Step60);
    EXPECT_TRUE(drift.Record().history.empty());
    EXPECT_FALSE(drift.body.IsEnabled());
    EXPECT_EQ(drift.body.GetLinearVelocity().x, 0.0f);
}

TEST(krWorldStep, TheHistoryTurnsRoundAfterFiftyStates)
{
    Drift drift;
    for (int i = 0; i < 52; ++i)
        drift.world.Step(Step60);
    // The history keeps 50 states. After 52 steps nextSlot is 52 mod 50, which is 2, and restoring
    // still uses the latest state.
    EXPECT_EQ(drift.Record().history.size(), 50u);
    EXPECT_EQ(drift.Record().nextSlot, 2);
    const krVertex last = drift.body.GetPosition();
    drift.body.SetPosition({NAN, 0, 0});
    drift.world.Step(Step60);
    EXPECT_EQ(drift.body.GetPosition().x, last.x);
}

TEST(krWorldStep, ASlowBodyRestsOnTheSixtyFirstStep)
{
    // A speed of 0.9 squares to 0.81, under 1, so the rest time grows each step. After 60 steps it
    // is still under 1, and the next step disables the body and resets the rest time to 0.
    Drift slow({0.9f, 0, 0});
    for (int i = 0; i < 60; ++i)
        slow.world.Step(Step60);
    EXPECT_TRUE(slow.body.IsEnabled());
    EXPECT_LT(slow.Record().restTime, 1.0f);
    slow.world.Step(Step60);
    EXPECT_FALSE(slow.body.IsEnabled());
    EXPECT_EQ(slow.Record().restTime, 0.0f);

    // A squared speed of exactly 1 is not rest.
    Drift unit({1, 0, 0});
    for (int i = 0; i < 90; ++i)
        unit.world.Step(Step60);
    // The rest time stays 0 through all 90 steps.
    EXPECT_TRUE(unit.body.IsEnabled());
    EXPECT_EQ(unit.Record().restTime, 0.0f);
}

TEST(krWorldStep, PrintsTheCountsWhenAsked)
{
    ConsoleLevels console;
    Variable islands(u"PrintIslandCount", u"1", u"0");
    Variable calls(u"PrintCCC", u"1", u"0");
    Drift drift;
    drift.world.Step(Step60);
    // PrintIslandCount and PrintCCC make the step print at console level zero, and the lone
    // enabled body forms one island.
    EXPECT_TRUE(console.PrintedAtLevelZero());
    EXPECT_EQ(IslandCount, 1);
}

// Bodies without gravity; joints between them as each case asks.
struct Islands
{
    // Four bodies 3 apart along x, none of them enabled yet.
    Islands()
    {
        world.SetGravity(krVertex::Zero);
        for (int i = 0; i < 4; ++i)
        {
            bodies.push_back(std::make_unique<krBody>(&world));
            bodies.back()->SetPosition({float(i) * 3, 0, 0});
        }
    }
    void Ball(int first, int second) // second -1: the static world
    {
        auto joint = std::make_unique<krBallJoint>(&world);
        joint->SetBodies(bodies[size_t(first)].get(), second < 0 ? nullptr : bodies[size_t(second)].get());
        joint->Attach();
        // The anchor sits at the first body's position.
        joint->SetAnchor(bodies[size_t(first)]->GetPosition());
        joints.push_back(std::move(joint));
    }

    krPhysicsWorld world;
    std::vector<std::unique_ptr<krBody>> bodies;
    std::vector<std::unique_ptr<krJoint>> joints;
};

TEST(krIslands, CountsGroupsOfEnabledBodiesLinkedByJoints)
{
    {
        Islands none;
        // No body is enabled, so there is no island.
        none.world.Step(Step60);
        EXPECT_EQ(IslandCount, 0);
        // A world without bodies leaves the count alone.
        IslandCount = 7;
        krPhysicsWorld empty;
        empty.Step(Step60);
        EXPECT_EQ(IslandCount, 7);
    }
    Islands islands;
    for (auto& body : islands.bodies)
        body->Enable();
    islands.world.Step(Step60);
    // Each enabled body with no joint is an island of its own.
    EXPECT_EQ(IslandCount, 4);
    // Two joints between the same two bodies, and one to the static world.
    islands.Ball(0, 1);
    islands.Ball(1, 0);
    islands.Ball(2, -1);
    // Bodies 0 and 1 form one island despite their two joints, a joint to the static world links
    // nothing, and 3 stands alone: three islands.
    islands.world.Step(Step60);
    EXPECT_EQ(IslandCount, 3);
    // A disabled body reached through a joint is stepped and wakes.
    islands.Ball(2, 3);
    islands.bodies[3]->Disable();
    islands.world.Step(Step60);
    // Joining 2 to 3 leaves two islands, 0 with 1 and 2 with 3.
    EXPECT_EQ(IslandCount, 2);
    EXPECT_TRUE(islands.bodies[3]->IsEnabled());
}

// A resting body that a joint to a moving one wakes within the step is checked
// before the step as well: the library would step what it holds.
TEST(krIslands, ADisabledBodyTheStepWakesIsPutBackBeforeTheStep)
{
    for (const Spoil& c : kSpoils)
    {
        SCOPED_TRACE(c.what);
        Islands islands;
        krBody& moving = *islands.bodies[0];
        krBody& resting = *islands.bodies[1];
        moving.Enable();
        resting.Enable();
        islands.Ball(0, 1);
        for (int i = 0; i < 3; ++i)
            islands.world.Step(Step60);
        // resting is disabled and spoiled after three good steps, and the joint to the moving body
        // wakes it within the next step.
        resting.Disable();
        c.spoil(resting);
        moving.SetLinearVelocity({0.5f, 0, 0});
        islands.world.Step(Step60);
        EXPECT_TRUE(resting.IsEnabled());
        // Valid after the step, so the step took it from its last valid place.
        const auto record = std::ranges::find(islands.world.bodies, &resting, &krBodyRecord::body);
        ASSERT_NE(record, islands.world.bodies.end());
        // Four states: three good steps plus the one taken from the restored state.
        EXPECT_EQ(record->history.size(), 4u);
        EXPECT_LT(std::fabs(resting.GetPosition().x - 3.0f), 1.0f);
    }
}

TEST(krIslands, AUniversalJointWithParallelAxesSitsOutTheStep)
{
    ConsoleLevels console;
    Islands islands;
    islands.bodies[0]->Enable();
    islands.bodies[1]->Enable();
    auto joint = std::make_unique<krUniversalJoint>(&islands.world);
    joint->SetBodies(islands.bodies[0].get(), islands.bodies[1].get());
    joint->Attach();
    joint->SetAxis(0, {0, 0, 1});
    joint->SetAxis(1, {0, 0, 1});
    console.TakeLevelOneLines(); // the library's own remarks on the axes
    islands.world.Step(Step60);
    // The joint is disabled for the step and reported in one console line, so the two bodies count
    // as separate islands.
    EXPECT_EQ(IslandCount, 2);
    EXPECT_EQ(console.TakeLevelOneLines().size(), 1u);
    EXPECT_FALSE(dJointIsEnabled(joint->libraryJoint));
    // Once the axes are no longer parallel, the joint is enabled again and the pair forms one
    // island.
    joint->SetAxis(1, {1, 0, 0});
    islands.world.Step(Step60);
    EXPECT_EQ(IslandCount, 1);
    EXPECT_TRUE(dJointIsEnabled(joint->libraryJoint));
}

} // namespace

namespace
{
// A chain of six bodies on ball joints, hanging from the world and swinging
// for two seconds; where its last body ends.
krVertex SwingChain(uint32_t seed)
{
    // Seeding first makes the run depend on seed alone.
    SeedRandom(seed);
    krPhysicsWorld world;
    world.SetGravity({0.0f, -9.81f, 0.0f, 0.0f});
    std::vector<std::unique_ptr<krBody>> bodies;
    std::vector<std::unique_ptr<krBallJoint>> joints;
    for (int i = 0; i < 6; ++i)
    {
        bodies.push_back(std::make_unique<krBody>(&world));
        bodies.back()->SetPosition({float(i + 1), 0.0f, 0.0f, 0.0f});
        bodies.back()->Enable();
        joints.push_back(std::make_unique<krBallJoint>(&world));
        // Each body hangs from the one before it, the first from the static world, anchored
        // halfway between them at x = i + 0.5.
        joints.back()->SetBodies(bodies.back().get(), i > 0 ? bodies[size_t(i) - 1].get() : nullptr);
        joints.back()->Attach();
        joints.back()->SetAnchor({float(i) + 0.5f, 0.0f, 0.0f, 0.0f});
    }
    // 120 steps of 1/60 make the two seconds.
    for (int n = 0; n < 120; ++n)
        world.Step(Step60);
    return bodies.back()->GetPosition();
}
} // namespace

TEST(krWorldStep, TheSameSeedStepsAlikeInEveryWorld)
{
    const krVertex first = SwingChain(3);
    const krVertex second = SwingChain(3);
    // Exact equality: two worlds with the same seed must end bit-for-bit the same.
    EXPECT_EQ(first.x, second.x);
    EXPECT_EQ(first.y, second.y);
    EXPECT_EQ(first.z, second.z);
}

TEST(krWorldStep, MainThreadWorkOutsideAPassRunsAtOnce)
{
    krPhysicsWorld world;
    std::vector<int> done;
    // With no pass running, each call runs inside RunOnMainThread, in the order made.
    world.RunOnMainThread([&done] { done.push_back(1); });
    world.RunOnMainThread([&done] { done.push_back(2); });
    EXPECT_EQ(done, (std::vector<int>{1, 2}));
}
