// The finish line's standings: progress, distance to go, the leader's trail
// and the gaps the HUD script hears.
#include "game/modes/krFinish.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/modes/krRacingPathRig.h"

#include <gtest/gtest.h>

#include <tuple>

namespace
{

// Keeps the last "HUD_UpdateRaceData" of each car and counts the calls.
constexpr const char* kStandingsScript = R"(
standings = {}
updates = 0
function HUD_UpdateRaceData(car, progress, distanceToGo, gap)
    standings[CarId(car)] = {progress, distanceToGo, gap}
    updates = updates + 1
end
)";

// Along x: A (0) forks to B (1) and to D (3); B leads on to C (2).
std::vector<krLevelCarNode> Fork()
{
    return {NetRecord({0.0f, 0.0f, 0.0f}, {1, 3}), NetRecord({10.0f, 0.0f, 0.0f}, {2}),
            NetRecord({50.0f, 0.0f, 0.0f}), NetRecord({0.0f, 0.0f, 50.0f})};
}

// A started race of `count` cars on the fork's net, the cars at the origin.
class StandingsRig : public NetRaceRig
{
public:
    explicit StandingsRig(size_t count) : NetRaceRig(Fork())
    {
        host.RunUtf8(0, kStandingsScript);
        finish = Add<krFinish>();
        TestTargets* sources = Add<TestTargets>();
        for (size_t i = 0; i < count; ++i)
        {
            cars.push_back(Car());
            sources->ids.push_back(cars.back()->GetEntityId());
        }
        finish->racerSources = {sources->GetEntityId()};
        finish->Start();
    }
    // A checkpoint whose gate nodes are those net nodes.
    krCheckpoint* Goal(std::vector<uint32_t> nodes)
    {
        krCheckpoint* goal = Add<krCheckpoint>();
        for (const uint32_t node : nodes)
            goal->gateNodes.push_back(Node(node));
        return goal;
    }
    // Sets each racer's progress and distance to go, then updates.
    void Step(std::vector<std::pair<int32_t, float>> values, float step = 0.25f)
    {
        for (size_t i = 0; i < values.size(); ++i)
            std::tie(finish->racers[i].progress, finish->racers[i].distanceToGo) = values[i];
        Update(*finish, step);
    }
    std::vector<float> Gaps() const
    {
        std::vector<float> gaps;
        for (const krFinishRacer& racer : finish->racers)
            gaps.push_back(racer.gap);
        return gaps;
    }
    // What the HUD script last heard for the car: progress, distance, gap.
    std::vector<double> Heard(const krMessageReceiver& car)
    {
        lua_State* state = host.GetState();
        lua_getglobal(state, "standings");
        lua_rawgeti(state, -1, car.GetEntityId());
        std::vector<double> values;
        for (int i = 1; lua_istable(state, -1) && i <= 3; ++i)
        {
            lua_rawgeti(state, -1, i);
            values.push_back(lua_tonumber(state, -1));
            lua_pop(state, 1);
        }
        lua_pop(state, 2);
        return values;
    }
    int Updates()
    {
        lua_getglobal(host.GetState(), "updates");
        const int count = int(lua_tonumber(host.GetState(), -1));
        lua_pop(host.GetState(), 1);
        return count;
    }

    krFinish* finish = nullptr;
    std::vector<TestRaceCar*> cars;
};

std::vector<std::tuple<float, int32_t, float, int32_t>> Trail(const krFinish& finish)
{
    std::vector<std::tuple<float, int32_t, float, int32_t>> points;
    for (const krFinishTrailPoint& point : finish.leaderTrail)
        points.emplace_back(point.time, point.progress, point.distanceToGo, point.leader);
    return points;
}

using Points = std::vector<std::tuple<float, int32_t, float, int32_t>>;

TEST(krRaceStandings, TheTrailFollowsTheLeaderAndTheGapsAreMeasuredAgainstIt)
{
    // Battles keep no progress of their own, so the values set here stand.
    ForceGameType(3);
    StandingsRig rig(3);
    rig.Step({{1, 100.0f}, {1, 120.0f}, {0, 50.0f}});
    EXPECT_EQ(Trail(*rig.finish), (Points{{0.25f, 1, 100.0f, 0}}));
    EXPECT_EQ(rig.Gaps(), (std::vector<float>{0.0f, 0.0f, 0.0f}));

    rig.Step({{1, 80.0f}, {1, 100.0f}, {1, 300.0f}});
    EXPECT_EQ(rig.Gaps(), (std::vector<float>{0.0f, 0.25f, 0.25f}));
    rig.Step({{1, 60.0f}, {1, 80.0f}, {1, 280.0f}});
    EXPECT_EQ(Trail(*rig.finish).size(), 3u);
    EXPECT_EQ(rig.Gaps(), (std::vector<float>{0.0f, 0.25f, 0.5f}));

    // Racer 1 takes the lead: the last point of racer 0's lead moves to now.
    rig.Step({{1, 70.0f}, {2, 500.0f}, {1, 260.0f}});
    EXPECT_EQ(
        Trail(*rig.finish),
        (Points{{0.25f, 1, 100.0f, 0}, {0.5f, 1, 80.0f, 0}, {1.0f, 1, 60.0f, 0}, {1.0f, 2, 500.0f, 1}}));
    // Racer 0 is ahead of every point but the last: gap 0 (kept as designed).
    EXPECT_EQ(rig.Gaps(), (std::vector<float>{0.0f, 0.0f, 0.75f}));

    rig.Step({{1, 65.0f}, {2, 480.0f}, {1, 100.0f}});
    EXPECT_EQ(Trail(*rig.finish).back(), std::make_tuple(1.25f, 2, 480.0f, 1));
    EXPECT_EQ(rig.Gaps(), (std::vector<float>{0.25f, 0.0f, 1.0f}));
    // The progress and distances stayed as set; every car heard every update.
    EXPECT_EQ(rig.Heard(*rig.cars[2]), (std::vector<double>{1.0, 100.0, 1.0}));
    EXPECT_EQ(rig.cars[2]->Race().Gap(), 1.0f);
    EXPECT_EQ(rig.Updates(), 15);
}

TEST(krRaceStandings, EqualRacersLeadByIndexAndALeaderDrivingBackTakesBackItsPoints)
{
    ForceGameType(4);
    StandingsRig rig(2);
    rig.Step({{1, 100.0f}, {1, 100.0f}});
    EXPECT_EQ(Trail(*rig.finish), (Points{{0.25f, 1, 100.0f, 0}}));
    rig.Step({{1, 90.0f}, {1, 100.0f}});
    rig.Step({{1, 80.0f}, {1, 100.0f}});
    // Driving back to 85 takes back the point at 80 and adds one at 85.
    rig.Step({{1, 85.0f}, {1, 100.0f}});
    EXPECT_EQ(Trail(*rig.finish), (Points{{0.25f, 1, 100.0f, 0}, {0.5f, 1, 90.0f, 0}, {1.0f, 1, 85.0f, 0}}));
    // Back behind every point: the trail starts again from here.
    rig.Step({{1, 120.0f}, {1, 130.0f}});
    EXPECT_EQ(Trail(*rig.finish), (Points{{1.25f, 1, 120.0f, 0}}));
}

TEST(krRaceStandings, ALeaderThatMovedLessThanAThousandthAddsNoPoint)
{
    ForceGameType(5);
    StandingsRig rig(1);
    rig.Step({{0, 0.000999f}});
    rig.Step({{0, 0.0f}});
    EXPECT_EQ(Trail(*rig.finish).size(), 1u);
    rig.Step({{0, 0.001f}});
    // Behind the point at 0.000999: it goes, and 0.001 stands alone.
    EXPECT_EQ(Trail(*rig.finish), (Points{{0.75f, 0, 0.001f, 0}}));
    rig.Step({{0, 0.0f}});
    EXPECT_EQ(Trail(*rig.finish).size(), 2u);
    // A new progress adds a point however near.
    rig.Step({{1, 0.0f}});
    EXPECT_EQ(Trail(*rig.finish).size(), 3u);
}

TEST(krRaceStandings, TheDistanceToGoRunsAlongTheNetFromWhereTheCarIsOnItsRoad)
{
    ForceGameType(1);
    StandingsRig rig(1);
    TestRaceCar* car = rig.cars[0];
    // Three tenths along A -> B; C is 50 away through B, D 50 away straight
    // from A, so the car is going away from it.
    car->at = {3.0f, 0.0f, 0.0f, 0.0f};
    krCheckpoint* throughB = rig.Goal({2});
    krCheckpoint* fromA = rig.Goal({3});
    krCarInternals::Race(*car).passedCheckpoints = 4;
    const struct
    {
        std::vector<int32_t> pending;
        float distance;
        uint32_t routeEnd;
    } cases[] = {
        {{throughB->GetEntityId()}, 50.0f - 10.0000362f * 0.3f, 2},
        {{fromA->GetEntityId()}, 50.0f + 10.0000362f * 0.3f, 3},
        // The nearer counts; the route is the last one looked at.
        {{throughB->GetEntityId(), fromA->GetEntityId()}, 50.0f - 10.0000362f * 0.3f, 3},
        {{0x7FFF0000, fromA->GetEntityId(), car->GetEntityId()}, 50.0f + 10.0000362f * 0.3f, 3},
    };
    for (const auto& c : cases)
    {
        krCarInternals::Race(*car).checkpointTargets = c.pending;
        rig.finish->racers[0].evalTimer = 0.0f;
        rig.Update(*rig.finish);
        EXPECT_FLOAT_EQ(rig.finish->racers[0].distanceToGo, c.distance);
        EXPECT_EQ(car->Race().Route().front(), rig.Node(0));
        EXPECT_EQ(car->Race().Route().back(), rig.Node(c.routeEnd));
    }
    EXPECT_NEAR(rig.finish->racers[0].distanceToGo, 53.0000109, 1e-5);
    EXPECT_EQ(rig.finish->racers[0].progress, 4);
    EXPECT_EQ(rig.Heard(*car), (std::vector<double>{4.0, double(rig.finish->racers[0].distanceToGo), 0.0}));

    // No checkpoint to go to.
    krCarInternals::Race(*car).checkpointTargets.clear();
    rig.finish->racers[0].evalTimer = 0.0f;
    rig.Update(*rig.finish);
    EXPECT_EQ(rig.finish->racers[0].distanceToGo, 1e11f);
}

TEST(krRaceStandings, ARacerIsMeasuredAtItsFirstUpdateThenEveryFifthOfASecond)
{
    ForceGameType(1);
    StandingsRig rig(1);
    TestRaceCar* car = rig.cars[0];
    krCarInternals::Race(*car).checkpointTargets = {rig.Goal({2})->GetEntityId()};
    std::vector<int32_t> progress;
    for (int32_t update = 1; update <= 6; ++update)
    {
        krCarInternals::Race(*car).passedCheckpoints = update;
        rig.Update(*rig.finish, 0.125f);
        progress.push_back(rig.finish->racers[0].progress);
    }
    EXPECT_EQ(progress, (std::vector<int32_t>{1, 1, 3, 3, 5, 5}));
}

TEST(krRaceStandings, BattlesKeepNoProgressButStillPublish)
{
    for (const int32_t gameType : {3, 4, 5})
    {
        SCOPED_TRACE(gameType);
        ForceGameType(gameType);
        StandingsRig rig(2);
        krCarInternals::Race(*rig.cars[0]).passedCheckpoints = 3;
        rig.Update(*rig.finish);
        rig.Update(*rig.finish);
        EXPECT_EQ(rig.finish->racers[0].progress, 0);
        EXPECT_EQ(rig.finish->racers[0].distanceToGo, 0.0f);
        EXPECT_EQ(Trail(*rig.finish).size(), 1u);
        EXPECT_EQ(rig.Updates(), 4);
    }
}

TEST(krRaceStandings, AFinishedRacerKeepsItsStandingAndMayStillLead)
{
    ForceGameType(1);
    StandingsRig rig(2);
    rig.finish->racers[0] = {rig.cars[0]->GetEntityId(), 9, 10.0f, 0.0f, 1, 0.0f};
    krCarInternals::Race(*rig.cars[0]).passedCheckpoints = 2;
    krCarInternals::Race(*rig.cars[1]).passedCheckpoints = 5;
    rig.Update(*rig.finish);
    // Nothing measures a finished racer, but its standing may still move.
    rig.finish->racers[0].distanceToGo = 5.0f;
    rig.Update(*rig.finish);
    EXPECT_EQ(rig.finish->racers[0].progress, 9);
    EXPECT_EQ(rig.finish->racers[1].progress, 5);
    EXPECT_EQ(rig.finish->leaderTrail.back().leader, 0);
    EXPECT_EQ(rig.Heard(*rig.cars[0]), (std::vector<double>{9.0, 5.0, 0.0}));
    EXPECT_EQ(rig.finish->racers[1].gap, 0.25f);
}

TEST(krRaceStandings, BeforeTheStartAndAfterTheDecisionOnlyTheGapsArePublished)
{
    ForceGameType(1);
    StandingsRig rig(2);
    // Not started: no clock, no trail, but the field hears its standing.
    rig.finish->started = 0;
    rig.Update(*rig.finish);
    EXPECT_EQ(rig.finish->raceTime, 0.0f);
    EXPECT_TRUE(rig.finish->leaderTrail.empty());
    EXPECT_EQ(rig.Updates(), 2);

    rig.finish->started = 1;
    rig.Step({{1, 10.0f}, {0, 10.0f}});
    rig.finish->raceDecided = 1;
    rig.Step({{1, 10.0f}, {2, 10.0f}});
    EXPECT_EQ(Trail(*rig.finish).size(), 1u);
    EXPECT_EQ(rig.finish->raceTime, 0.5f);

    // A racer whose car went is measured but not heard.
    rig.scene.DeleteEntity(rig.cars[1], true);
    rig.Update(*rig.finish);
    EXPECT_EQ(rig.Updates(), 7);

    // No racers: nothing at all.
    rig.finish->racers.clear();
    rig.Update(*rig.finish);
    EXPECT_EQ(rig.Updates(), 7);
    EXPECT_EQ(rig.finish->raceTime, 0.75f);
}

} // namespace
