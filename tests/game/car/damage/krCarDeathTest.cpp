// The car's death, its respawn countdown and protection, where the authority
// puts it back for each game type, the respawn itself, the kill move's flip
// and the end of a stunt.
#include "game/base/wire/krRespawnWire.h"
#include "game/car/math/krCarMath.h"
#include "game/missions/actions/krTrafficManager.h"
#include "game/roadnets/krCarNet.h"
#include "game/roadnets/krLevelNets.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/car/krCarSessionRig.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krSessionStandInRecorders.h"
#include "tests/support/krTestOccupant.h"
#include "tests/support/krTrafficTestGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// One frame at 60 per second; every CheckRespawn and HandleDestroyRequest call here is passed it.
constexpr float kTick = 1.0f / 60.0f;

// Keeps what reaches it: kills and respawn records.
class Listener : public krMessageReceiver
{
    KR_CLASS(Listener, krMessageReceiver)
public:
    // Both handlers copy the message data, so kills and respawns keep their records after the
    // senders' data is gone.
    static void DeclareMessages(krMessageDeclarer<Listener>& messages)
    {
        messages.Handle<krEntityKilled, &Listener::OnKilled>();
        messages.Handle<krRespawnMessage, &Listener::OnRespawn>();
    }
    std::vector<krEntityKilledData> kills;
    std::vector<krRespawnMessageData> respawns;

private:
    void OnKilled(krEntityKilledData* killed) { kills.push_back(*killed); }
    void OnRespawn(krRespawnMessageData* record) { respawns.push_back(*record); }
};

class CarDeath : public ::testing::Test
{
protected:
    // kind defaults to a single-player session; the parameterized fixture passes each session
    // kind. The car is a race car at height 5 added through the rig.
    explicit CarDeath(SessionKind kind = SessionKind::Single)
        : rig(kind), car(rig.AddRaceCar({0.0f, 5.0f, 0.0f, 0.0f}))
    {
        // Stuck respawns are allowed so the countdown tests run; one test turns it off to see the
        // countdown stay at 0.
        krCarInternals::Condition(car).allowRespawnCarStuck = 1;
        // Four occupants for seats 0 to 3, all named Driver; none sits in the car until Seat puts
        // it there.
        for (auto& figure : figures)
            figure = std::make_unique<krTestOccupant>(&car, krString(u"Driver"));
        // rig.Events() returns these HUD calls joined by ';', HUD_Damaged with its two numbers,
        // and empties the record, which is why some tests call it once just to drain.
        rig.RecordEvents({"HUD_CarDead", "HUD_CarKill", "HUD_Respawn", "HUD_Damaged", "HUD_StuntFinished"});
    }
    // The occupants are fixture members destroyed with it, so every seat pointer is cleared first
    // and the car keeps none.
    ~CarDeath() override
    {
        for (krMessageReceiver*& seat : krCarInternals::Crew(car).seats)
            seat = nullptr;
    }

    // launched is set before seating, so a seat can hold an occupant already thrown out.
    void Seat(int32_t seat, bool launched = false)
    {
        figures[size_t(seat)]->launched = launched;
        krCarInternals::Crew(car).seats[seat] = figures[size_t(seat)].get();
    }
    // The car lies on its roof, untouched by other cars, at the speed.
    void OnItsRoof(float speed)
    {
        // Half a turn about Z puts the car on its roof; carContactTime -1 is no car contact, where
        // 0, as the touching test shows, stops the countdown.
        krCarInternals::Body(car).SetQuaternion(QuaternionFromAxisAngle(krVertex::UnitZ, 3.1415927f));
        krCarInternals::Fields(car).allGrounded = 0;
        krCarInternals::Fields(car).carContactTime = -1.0f;
        krCarInternals::Fields(car).speed = speed;
    }
    // Respawn checks until the countdown reaches the respawn: how long it took.
    float SecondsToRespawn()
    {
        // The 1000-step cap, about 16.7 seconds, ends the loop if the countdown never reaches 5,
        // so the expectation fails rather than the loop running forever.
        int32_t steps = 0;
        while (car.Condition().RespawnCountdown() < 5.0f && steps < 1000)
        {
            car.CheckRespawn(kTick);
            ++steps;
        }
        return float(steps) * kTick;
    }
    template <class T> T* Add(std::unique_ptr<T> entity)
    {
        return krAddToScene(*rig.scene, std::move(entity));
    }

    // rig is declared before car, which is bound to a car the rig adds in the constructor's
    // initializer list.
    SessionRig rig;
    krNewCar& car;
    std::unique_ptr<krTestOccupant> figures[4];
};
} // namespace

TEST_F(CarDeath, ADeadCarLosesItsWheelsAndPartsAndBrakes)
{
    // A hinge on the first damage object, which the death is expected to send flying.
    krCarInternals::Fields(car).aliveTime = 2.0f;
    krCarInternals::Fields(car).settings->DamageObjects[0].Hinges[0].Axis = {1.0f, 0.0f, 0.0f, 0.0f};
    krCarInternals::Inputs(car).controls.Throttle = 1.0f;
    krCarInternals::Inputs(car).controls.Boost = 1;
    // Health 0 alone is enough: one rig step runs the death.
    krCarInternals::Condition(car).health = 0.0f;
    rig.Step(1);
    EXPECT_EQ(car.Condition().Dead(), 1);
    // Its own id as the killer: the car is told it killed.
    EXPECT_EQ(rig.Events(), "HUD_CarDead;HUD_CarKill");
    EXPECT_TRUE(car.DamageObjects()[0].IsFlying());
    for (const krCarWheel& wheel : car.Wheels())
    {
        EXPECT_TRUE(wheel.body->IsEnabled());
        EXPECT_EQ(wheel.body->GetGeometry(), wheel.sphere.get());
        // Each detached wheel is enabled with its sphere as geometry and this exact collide mask.
        EXPECT_EQ(wheel.sphere->GetCollideBits(), 0x000A0004u);
        // One step has already come off the wheels' 5-second lifetime.
        EXPECT_NEAR(wheel.lifeTime, 5.0f - kTick, 1e-5f);
    }
    // Full brake, no throttle and no boost, although throttle and boost were set before the death.
    EXPECT_EQ(car.Inputs().Controls().Brake, 1.0f);
    EXPECT_EQ(car.Inputs().Controls().Throttle, 0.0f);
    EXPECT_EQ(car.Inputs().Controls().Boost, 0);
    // Dead once.
    rig.Step(1);
    EXPECT_EQ(rig.Events(), "");
    // A dead car is not put back by the countdown.
    krCarInternals::Condition(car).respawnCountdown = 5.0f;
    // The countdown is at 5, yet the dead car stays dead.
    car.CheckRespawn(kTick);
    EXPECT_EQ(car.Condition().Dead(), 1);
}

TEST_F(CarDeath, AnotherCarAsKillerHearsOfItsKill)
{
    krNewCar& killer = rig.AddSceneCar({20.0f, 5.0f, 0.0f, 0.0f});
    // The killer is a car in the scene, so HUD_CarKill follows HUD_CarDead.
    car.OnDeath(killer.GetEntityId());
    EXPECT_EQ(rig.Events(), "HUD_CarDead;HUD_CarKill");
    // A killer gone from the scene: only the death.
    krCarInternals::Condition(car).dead = 0;
    // dead is reset because a second death of the same car raises nothing, as the first test
    // shows.
    car.OnDeath(123456);
    EXPECT_EQ(rig.Events(), "HUD_CarDead");
}

TEST_F(CarDeath, KillListenersAreToldUnlessAStuntDriverIsOut)
{
    Listener* listener = Add(std::make_unique<Listener>());
    // 99999 names no entity in the scene; the listener is still told exactly once per death.
    krCarInternals::Condition(car).listeners = {listener->GetEntityId(), 99999};
    struct Case
    {
        const char* name;
        int32_t gameType;
        int32_t frontSeated; // seats 0 and 1: 2 both seated, 1 only the driver's, 0 the driver out
        size_t told;
    };
    // In a race the listener hears the kill even with the driver thrown out; in the stunt game
    // only when both front seats hold occupants not thrown. frontSeated 1 seats only seat 0,
    // leaving seat 1 empty.
    const Case cases[] = {
        {"a race", krGameTypeRace, 0, 1},
        {"a stunt, both front seats held", krGameTypeStuntman, 2, 1},
        {"a stunt, the driver out", krGameTypeStuntman, 0, 0},
        {"a stunt, a front seat empty", krGameTypeStuntman, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        listener->kills.clear();
        // Both front seats are emptied and dead reset each row, so no row sees the last one's crew
        // or death.
        krCarInternals::Crew(car).seats[0] = krCarInternals::Crew(car).seats[1] = nullptr;
        if (c.frontSeated >= 1) Seat(0);
        if (c.frontSeated == 0) Seat(0, true);
        if (c.frontSeated == 2) Seat(1);
        rig.SetGameType(c.gameType);
        krCarInternals::Condition(car).dead = 0;
        car.OnDeath(car.GetEntityId());
        ASSERT_EQ(listener->kills.size(), c.told);
        if (c.told)
        {
            EXPECT_EQ(listener->kills[0].killed, car.GetEntityId());
        }
    }
}

TEST_F(CarDeath, OccupantsAreThrownOutOnlyNearAPlayersCamera)
{
    Seat(0);
    Seat(2);
    // At a camera distance of 500 the occupants stay in; at 499 both seated ones are launched.
    rig.session.cameraDistance = 500.0f;
    car.OnDeath(car.GetEntityId());
    EXPECT_FALSE(figures[0]->launched || figures[2]->launched);
    rig.session.cameraDistance = 499.0f;
    krCarInternals::Condition(car).dead = 0;
    car.OnDeath(car.GetEntityId());
    EXPECT_TRUE(figures[0]->launched && figures[2]->launched);
}

TEST_F(CarDeath, TheCountdownRunsByWhyTheCarIsStuck)
{
    // Within a step: the sums of steps round either way.
    const float step = 1.01f * kTick;
    // Rates from the results: on the roof at speed 50 the count reaches 5 in 1.25 s, 4 a second;
    // at 150, 1 a second; upright with a request, 5 a second; destroyed, in 0.05 s, 100 a second.
    OnItsRoof(50.0f);
    EXPECT_NEAR(SecondsToRespawn(), 1.25f, step);
    krCarInternals::Condition(car).respawnCountdown = 0.0f;
    OnItsRoof(150.0f);
    EXPECT_NEAR(SecondsToRespawn(), 5.0f, step);
    krCarInternals::Condition(car).respawnCountdown = 0.0f;
    // Upright again, so only the request drives the count.
    krCarInternals::Body(car).SetQuaternion(krQuaternion::Identity);
    krCarInternals::Condition(car).respawnRequest = 1;
    EXPECT_NEAR(SecondsToRespawn(), 1.0f, step);
    krCarInternals::Condition(car).respawnCountdown = 0.0f;
    krCarInternals::Condition(car).destroyed = 1;
    EXPECT_NEAR(SecondsToRespawn(), 0.05f, step);
}

TEST_F(CarDeath, TouchingACarOrTheGroundStopsTheCountdown)
{
    OnItsRoof(50.0f);
    // One tick on the roof starts the count; contact with a car (carContactTime 0) then resets it
    // to 0, and so do all wheels on the ground.
    car.CheckRespawn(kTick);
    EXPECT_GT(car.Condition().RespawnCountdown(), 0.0f);
    krCarInternals::Fields(car).carContactTime = 0.0f;
    car.CheckRespawn(kTick);
    EXPECT_EQ(car.Condition().RespawnCountdown(), 0.0f);
    krCarInternals::Fields(car).carContactTime = -1.0f;
    car.CheckRespawn(kTick);
    krCarInternals::Fields(car).allGrounded = 1;
    car.CheckRespawn(kTick);
    EXPECT_EQ(car.Condition().RespawnCountdown(), 0.0f);
    // A car whose settings do not respawn it when stuck waits.
    krCarInternals::Fields(car).allGrounded = 0;
    krCarInternals::Condition(car).allowRespawnCarStuck = 0;
    car.CheckRespawn(kTick);
    EXPECT_EQ(car.Condition().RespawnCountdown(), 0.0f);
}

TEST_F(CarDeath, AGhostStaysOneWhileTrafficOverlapsIt)
{
    auto* traffic = Add(std::make_unique<krTrafficManager>());
    krCarInternals::Condition(car).ghostTime = 1.0f;
    // With no traffic car placed yet, the ghost time only ticks down by one step.
    car.CheckRespawn(kTick);
    EXPECT_NEAR(car.Condition().GhostTime().load(), 1.0f - kTick, 1e-6f);
    // A traffic car where the car is.
    krTraffic& cars = traffic->traffic;
    cars.models = TrafficTestModels();
    krTrafficRoute& route = cars.network.routes.emplace_back();
    // A free car is taken from the pool by hand and placed on an empty route at the car's own
    // position, facing -Z.
    krTrafficCar& trafficCar = *cars.freeCars.back();
    cars.freeCars.pop_back();
    cars.PlaceCar(trafficCar, car.Body().GetPosition(), {0.0f, 0.0f, -1.0f, 0.0f}, route, nullptr);
    car.CheckRespawn(kTick);
    // Overlapped, the ghost time is raised to 2, the same value a respawn gives.
    EXPECT_EQ(car.Condition().GhostTime().load(), 2.0f);
    // Once the protection ran out, traffic does not bring it back.
    krCarInternals::Condition(car).ghostTime = 0.0f;
    // Starting from 0, the check takes it below 0 even with the traffic car still in place.
    car.CheckRespawn(kTick);
    EXPECT_LT(car.Condition().GhostTime().load(), 0.0f);
}

TEST_F(CarDeath, ARaceCarIsPutOnItsRouteFacingAhead)
{
    // Nodes along +x; the first two disabled, the last two kept whatever.
    std::vector<krNetNode> nodes(8);
    // Node i is at x 10i, y 2 + i; nodes 0 and 1 are disabled. The route holds pointers to these
    // elements, and the vector is not resized after.
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        nodes[i].Position = {10.0f * float(i), 2.0f + float(i), 0.0f, 0.0f};
        nodes[i].Enabled = i >= 2;
    }
    for (const krNetNode& node : nodes)
        krCarInternals::Race(car).route.push_back(&node);
    krCarInternals::Condition(car).health = 500.0f;
    krCarInternals::Condition(car).respawnCountdown = 5.0f;
    krCarInternals::Condition(car).respawnRequest = 1;
    // Countdown at 5 with a request respawns now.
    car.CheckRespawn(kTick);
    EXPECT_EQ(rig.Events(), "HUD_Respawn");
    // The two leading disabled nodes are dropped: 6 left, starting at node 2 at x 20, y 4, and the
    // car stands at that y plus its ground clearance.
    ASSERT_EQ(car.Race().Route().size(), 6u);
    EXPECT_EQ(car.Race().Route()[0], &nodes[2]);
    const krVertex at = car.Body().GetPosition();
    EXPECT_FLOAT_EQ(at.x, 20.0f);
    EXPECT_FLOAT_EQ(at.y, 4.0f + car.GroundClearance());
    // The car drives along its -Z: towards the nodes ahead.
    const krVertex forward = Scaled(car.Body().GetRotation().GetColumn(2), -1.0f);
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
    EXPECT_EQ(car.Condition().Health(), 500.0f) << "only the speed game refills";
    EXPECT_EQ(car.Condition().GhostTime().load(), 2.0f);
    EXPECT_EQ(car.Condition().RespawnRequest(), 0);
    EXPECT_EQ(car.Condition().Respawned(), 1);
    // The countdown starts afresh; the request was taken.
    EXPECT_EQ(car.Condition().RespawnCountdown(), 0.0f);
    // A route whose disabled nodes run to its end keeps its last two.
    for (krNetNode& node : nodes)
        node.Enabled = false;
    // All disabled: trimming stops with the last two.
    krCarInternals::Condition(car).respawnCountdown = 5.0f;
    car.CheckRespawn(kTick);
    EXPECT_EQ(car.Race().Route().size(), 2u);
}

TEST_F(CarDeath, WithoutARouteTheCarNetsNearestEnabledNodeIsTaken)
{
    // Three nodes: 0 alone at the origin, 1 at (100, 1, 0) linked both ways with 2 at (100, 1,
    // 30).
    krCarNet net(krBox(), nullptr);
    std::vector<krLevelCarNode> records(3);
    records[0].position = {0.0f, 0.0f, 0.0f, 0.0f};
    records[1].position = {100.0f, 1.0f, 0.0f, 0.0f};
    records[2].position = {100.0f, 1.0f, 30.0f, 0.0f};
    records[1].links = {2};
    records[2].links = {1};
    for (krLevelCarNode& record : records)
        record.enabled = 1;
    net.Load(records);
    krLevelNets nets;
    nets.CarNet = &net;
    rig.session.nets = &nets;
    // From this takeoff point node 1 is 10 away and node 0 is 90, so the car goes to node 1.
    krCarInternals::Fields(car).takeoffPosition = {90.0f, 0.0f, 0.0f, 0.0f};
    struct Case
    {
        const char* name;
        krQuaternion takeoff;
        float forwardZ;
    };
    // The link from node 1 leads to +z; the car takes the road's way that
    // is nearer its heading when it left the ground.
    const Case cases[] = {
        {"heading along the link", QuaternionFromAxisAngle(krVertex::UnitY, 3.1415927f), 1.0f},
        {"heading against it", krQuaternion::Identity, -1.0f},
    };
    // Half a turn about Y turns the car's -Z forward into +Z, along the link to node 2; identity
    // leaves it at -Z, against the link; each facing is kept after the respawn.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        krCarInternals::Fields(car).takeoffOrientation = c.takeoff;
        krCarInternals::Condition(car).respawnCountdown = 5.0f;
        car.CheckRespawn(kTick);
        const krVertex at = car.Body().GetPosition();
        EXPECT_FLOAT_EQ(at.x, 100.0f);
        EXPECT_FLOAT_EQ(at.z, 0.0f);
        EXPECT_NEAR(-car.Body().GetRotation().GetColumn(2).z, c.forwardZ, 1e-5f);
    }
    // A level without nodes has no place: the car waits where it is.
    krCarNet empty(krBox(), nullptr);
    nets.CarNet = &empty;
    krCarInternals::Body(car).SetPosition({7.0f, 7.0f, 7.0f, 0.0f});
    krCarInternals::Condition(car).respawnCountdown = 5.0f;
    // Drains events so the next expectation sees only this respawn attempt.
    rig.Events();
    car.CheckRespawn(kTick);
    EXPECT_EQ(car.Body().GetPosition().x, 7.0f);
    EXPECT_EQ(rig.Events(), "");
}

TEST_F(CarDeath, TheRacingGamesPutTheCarOnItsRacingPathAndSpeedRefills)
{
    // A line of records along -x, five hops ahead of the nearest; a record
    // without the net's flag nearer still is passed over.
    auto path = std::make_shared<krCarPath>(9);
    // Nine records: 0 to 7 at x 0 to -70 chained in order, and 8 at -21 leading to 0 with
    // kChoosable.
    for (size_t i = 0; i < 8; ++i)
    {
        (*path)[i].position = {-10.0f * float(i), 0.0f, 0.0f, 0.0f};
        if (i + 1 < 8) (*path)[i].successors = {int32_t(i + 1)};
    }
    (*path)[8].position = {-21.0f, 0.0f, 0.0f, 0.0f};
    (*path)[8].successors = {0};
    (*path)[8].flags = krCarPathNode::kChoosable;
    krCarInternals::Race(car).lastCheckpoint.nodes = path;
    // From (-21, 50, 0), record 8 is 50 away and record 2 about 50.01; the car still ends on
    // record 2's x, -20, facing along -x.
    krCarInternals::Fields(car).takeoffPosition = {-21.0f, 50.0f, 0.0f, 0.0f};
    krCarInternals::Condition(car).health = 300.0f;
    rig.SetGameType(krGameTypeSpeed);
    krCarInternals::Condition(car).respawnCountdown = 5.0f;
    car.CheckRespawn(kTick);
    const krVertex at = car.Body().GetPosition();
    EXPECT_FLOAT_EQ(at.x, -20.0f);
    EXPECT_NEAR(-car.Body().GetRotation().GetColumn(2).x, -1.0f, 1e-5f) << "towards record 7";
    // The speed game refills health from 300 to the HP of 1000.
    EXPECT_EQ(car.Condition().Health(), 1000.0f);

    // No path: no place.
    krCarInternals::Race(car).lastCheckpoint.nodes.reset();
    rig.SetGameType(krGameTypeOffroad);
    krCarInternals::Body(car).SetPosition({7.0f, 7.0f, 7.0f, 0.0f});
    krCarInternals::Condition(car).respawnCountdown = 5.0f;
    car.CheckRespawn(kTick);
    EXPECT_EQ(car.Body().GetPosition().x, 7.0f);
}

TEST_F(CarDeath, ARaceCarRacingToAGateGoesBackOnItsPathNotOnItsRoute)
{
    // Past a gate it missed, the car's route runs a lap on to that gate; its
    // racing path leads along the course to it, where its driver steers.
    auto path = std::make_shared<krCarPath>(3);
    // Records at z 0, -100 and -200, chained 0 to 2; record 2 has no successor.
    for (size_t i = 0; i < 3; ++i)
        (*path)[i].position = {0.0f, 0.0f, -100.0f * float(i), 0.0f};
    (*path)[0].successors = {1};
    (*path)[1].successors = {2};
    krCarInternals::Race(car).lastCheckpoint.nodes = path;
    krNetNode ahead[2];
    ahead[0].Position = {900.0f, 0.0f, 0.0f, 0.0f};
    ahead[1].Position = {950.0f, 0.0f, 0.0f, 0.0f};
    krCarInternals::Race(car).route = {&ahead[0], &ahead[1]};
    // From (400, 0, -250), record 2 is about 403 away and record 1 about 427; record 2 leads
    // nowhere, so the car takes record 1 and faces on to record 2 along -z. The route nodes at x
    // 900 and 950 are not used.
    krCarInternals::Fields(car).takeoffPosition = {400.0f, 0.0f, -250.0f, 0.0f};
    krCarInternals::Condition(car).respawnCountdown = 5.0f;
    car.CheckRespawn(kTick);
    const krVertex at = car.Body().GetPosition();
    EXPECT_FLOAT_EQ(at.x, 0.0f);
    EXPECT_FLOAT_EQ(at.z, -100.0f) << "the nearest record that leads on";
    EXPECT_NEAR(-car.Body().GetRotation().GetColumn(2).z, -1.0f, 1e-5f) << "towards the gate";
}

TEST_F(CarDeath, AStuntCarIsDestroyedInsteadOfPutBack)
{
    rig.SetGameType(krGameTypeStuntman);
    krCarInternals::Condition(car).respawnCountdown = 5.0f;
    rig.Events();
    // In the stunt game a finished countdown costs 200 instead of a respawn, and a respawn request
    // costs another 200 and leaves the countdown at 0.
    car.CheckRespawn(kTick);
    // Its unforced 1e13 meets the damage cap.
    EXPECT_EQ(car.Condition().Health(), 800.0f);
    EXPECT_EQ(rig.Events(), "HUD_Damaged 200 800");
    car.RequestRespawn();
    EXPECT_EQ(car.Condition().Health(), 600.0f);
    EXPECT_EQ(car.Condition().RespawnCountdown(), 0.0f);
}

TEST_F(CarDeath, ARespawnRequestCountsDownAtOnceAndKeepsALongerCount)
{
    krCarInternals::Aids(car).wrongWayTime = 1.2f;
    // A request sets the countdown straight to 5 and clears the wrong-way time; a count already at
    // 7 is not lowered.
    car.RequestRespawn();
    EXPECT_EQ(car.Condition().RespawnCountdown(), 5.0f);
    EXPECT_EQ(car.Aids().WrongWayTime(), 0.0f);
    krCarInternals::Condition(car).respawnCountdown = 7.0f;
    car.RequestRespawn();
    EXPECT_EQ(car.Condition().RespawnCountdown(), 7.0f);
}

TEST_F(CarDeath, TheRespawnStandsTheCarOnItsWheelsAtThePlace)
{
    // Half height 0.5 minus offset 0.2 plus wheel radius 0.35 gives the ground clearance 0.65, so
    // the car stands at the record's y 1 + 0.65 = 1.65.
    krCarInternals::Fields(car).chassisBox.SetHalfExtents({1.0f, 0.5f, 2.0f, 0.0f});
    krCarInternals::Fields(car).chassisBox.SetOffset({0.0f, 0.2f, 0.0f, 0.0f});
    krCarInternals::Fields(car).settings->Wheels[0].Radius = 0.35f;
    Listener* driver = Add(std::make_unique<Listener>());
    krCarInternals::Crew(car).driverId = driver->GetEntityId();
    // The death and every flag set after it are undone by the respawn message.
    car.OnDeath(car.GetEntityId());
    krCarInternals::Condition(car).destroyed = krCarInternals::Condition(car).wreck = 1;
    krCarInternals::Inputs(car).inputLocked = 1;
    krCarInternals::Condition(car).historyWrites = 9;
    Seat(0, true);
    Seat(1);
    rig.Events();
    krRespawnMessageData record;
    record.position = {5.0f, 1.0f, -3.0f, 0.0f};
    record.orientation = QuaternionFromAxisAngle(krVertex::UnitY, 1.0f);
    record.velocity = {0.0f, 0.0f, 4.0f, 0.0f};
    // This spin is zeroed while the record's velocity is applied.
    krCarInternals::Body(car).SetAngularVelocity({1.0f, 2.0f, 3.0f, 0.0f});
    krSendMessage<krRespawnMessage>(car, record);
    EXPECT_EQ(rig.Events(), "HUD_Respawn");
    EXPECT_EQ(car.Condition().Dead() + car.Condition().Destroyed() + car.Condition().Wreck() +
                  car.Inputs().InputLocked(),
              0);
    EXPECT_FLOAT_EQ(car.GroundClearance(), 0.65f);
    const krVertex at = car.Body().GetPosition();
    EXPECT_FLOAT_EQ(at.y, 1.65f);
    EXPECT_FLOAT_EQ(car.Body().GetLinearVelocity().z, 4.0f);
    EXPECT_EQ(car.Body().GetAngularVelocity().LengthSquared(), 0.0f);
    // The wheels go back to the state before death: bodies off without geometry, spheres enabled.
    for (const krCarWheel& wheel : car.Wheels())
    {
        EXPECT_FALSE(wheel.body->IsEnabled());
        EXPECT_EQ(wheel.body->GetGeometry(), nullptr);
        EXPECT_TRUE(wheel.sphere->IsEnabled());
    }
    EXPECT_FALSE(figures[0]->launched) << "everyone sits in the car again";
    EXPECT_EQ(figures[1]->seatings, 1);
    // The driver, found by driverId, gets one copy of the record.
    ASSERT_EQ(driver->respawns.size(), 1u);
    EXPECT_EQ(driver->respawns[0].position.x, 5.0f);
    EXPECT_EQ(car.Condition().HistoryWrites(), 0);
    EXPECT_EQ(car.Condition().Respawned(), 1);
}

TEST_F(CarDeath, ADriverOnlyRespawnStandsTheThrownDriverThere)
{
    krCarInternals::Body(car).SetPosition({50.0f, 3.0f, 0.0f, 0.0f});
    krRespawnMessageData record;
    record.position = {5.0f, 1.0f, -3.0f, 0.0f};
    record.orientation = krQuaternion::Identity;
    // character 1 with a thrown occupant moves only that occupant to the record's place, and it
    // stays launched.
    record.character = 1;
    Seat(0);
    Seat(1, true);
    krSendMessage<krRespawnMessage>(car, record);
    EXPECT_EQ(figures[1]->standing.GetTranslation().x, 5.0f);
    EXPECT_TRUE(figures[1]->launched);
    EXPECT_EQ(car.Body().GetPosition().x, 50.0f) << "the car stays";
    // No one thrown out: the whole car comes back.
    figures[1]->launched = false;
    krSendMessage<krRespawnMessage>(car, record);
    EXPECT_EQ(car.Body().GetPosition().x, 5.0f);
}

TEST_F(CarDeath, AWheellessCarStandsOnItsBox)
{
    // Without wheels the clearance is the box's half height less its offset; four default wheels
    // are put back afterward.
    krCarInternals::Fields(car).settings->Wheels.clear();
    EXPECT_FLOAT_EQ(car.GroundClearance(),
                    car.ChassisBox().GetHalfExtents().y - car.ChassisBox().GetOffset().y);
    krCarInternals::Fields(car).settings->Wheels.resize(4);
}

TEST_F(CarDeath, TheKillMovesFlipWrecksTheCarOnce)
{
    // The request is taken by HandleDestroyRequest: cleared, destroyed set, and the 2-second kill
    // crash timer started and already one tick down.
    krCarInternals::Condition(car).destroyRequested = 1;
    car.CheckRespawn(kTick);
    car.HandleDestroyRequest(kTick);
    EXPECT_EQ(car.Condition().DestroyRequested(), 0);
    EXPECT_NEAR(car.Condition().KillCrashTimer(), 2.0f - kTick, 1e-6f);
    EXPECT_EQ(car.Condition().Destroyed(), 1);
    // The push across the car's X and Y at a point off its side turns it.
    rig.game.world.Step(kTick);
    // Only the physics step turns the push into motion: +X velocity and some spin.
    const krVertex velocity = car.Body().GetLinearVelocity();
    EXPECT_GT(velocity.x, 0.0f);
    EXPECT_GT(car.Body().GetAngularVelocity().LengthSquared(), 0.0f);
    // A second call only runs the timer down another tick.
    car.HandleDestroyRequest(kTick);
    EXPECT_NEAR(car.Condition().KillCrashTimer(), 2.0f - 2.0f * kTick, 1e-6f);
}

namespace
{
// Runs each test below once per session kind listed at the end.
class CarDeathInSession : public CarDeath, public ::testing::WithParamInterface<SessionKind>
{
protected:
    CarDeathInSession() : CarDeath(GetParam()) {}
};
} // namespace

TEST_P(CarDeathInSession, EachMachineWrecksOnceAndTheSteamHostTellsItsPeers)
{
    // Records the packets sent through Steam during the test.
    SteamSendRecorder sent;
    krCarInternals::Condition(car).destroyRequested = 1;
    car.HandleDestroyRequest(kTick);
    EXPECT_EQ(car.Condition().Destroyed(), 1);
    const bool host = GetParam() == SessionKind::SteamHost;
    // Only the Steam host sends, one packet with the destroy-car id and this three-byte payload;
    // every kind destroys the car locally.
    ASSERT_EQ(sent.packets.size(), host ? 1u : 0u);
    if (host)
    {
        EXPECT_EQ(sent.packets[0].messageId, krDestroyCar::ClassId);
        EXPECT_EQ(sent.packets[0].payload, (std::vector<uint8_t>{1, 0, 0}));
    }
}

TEST_P(CarDeathInSession, OnlyTheAuthorityRespawnsAndSteamPeersHearIt)
{
    SteamSendRecorder sent;
    std::vector<krNetNode> nodes(2);
    nodes[0].Position = {1.0f, 0.0f, 0.0f, 0.0f};
    nodes[1].Position = {1.0f, 0.0f, 10.0f, 0.0f};
    krCarInternals::Race(car).route = {&nodes[0], &nodes[1]};
    krCarInternals::Condition(car).respawnCountdown = 5.0f;
    krCarInternals::Condition(car).ghostTime = 1.0f;
    car.CheckRespawn(kTick);
    const SessionKind kind = GetParam();
    // Clients neither respawn nor raise HUD_Respawn, and their ghost time only ticks down from 1.
    // Every other kind respawns at the route's first node, x 1, with ghost time 2, and only the
    // Steam host broadcasts it, 52 bytes that decode back to the same position.
    const bool client = kind == SessionKind::SteamClient || kind == SessionKind::DirectClient;
    EXPECT_EQ(rig.Events(), client ? "" : "HUD_Respawn");
    EXPECT_EQ(car.Condition().GhostTime().load(), client ? 1.0f - kTick : 2.0f);
    const size_t broadcasts = kind == SessionKind::SteamHost ? 1u : 0u;
    ASSERT_EQ(sent.packets.size(), broadcasts);
    if (broadcasts)
    {
        EXPECT_EQ(sent.packets[0].messageId, krRespawnMessage::ClassId);
        ASSERT_EQ(sent.packets[0].payload.size(), 52u);
        EXPECT_EQ(DecodeRespawnMessage(sent.packets[0].payload)->position.x, 1.0f);
    }
}

TEST_P(CarDeathInSession, AStuntEndsOnceTheThrownDriverLiesStill)
{
    SteamSendRecorder sent;
    rig.SetGameType(krGameTypeStuntman);
    Seat(0, true);
    // Thrown but still for only 0.5 s, then still for 2 s but seated: neither ends the stunt.
    figures[0]->stillTime = 0.5f;
    car.CheckStuntFinished();
    figures[0]->launched = false;
    figures[0]->stillTime = 2.0f;
    car.CheckStuntFinished();
    EXPECT_EQ(rig.Events(), "");
    figures[0]->launched = true;
    // Thrown and still for 2 s ends it once, the second call raising nothing more; only the single
    // player and the Steam host raise HUD_StuntFinished, and only the host sends a packet.
    car.CheckStuntFinished();
    car.CheckStuntFinished();
    const SessionKind kind = GetParam();
    const bool told = kind == SessionKind::Single || kind == SessionKind::SteamHost;
    EXPECT_EQ(rig.Events(), told ? "HUD_StuntFinished" : "");
    EXPECT_EQ(sent.packets.size(), kind == SessionKind::SteamHost ? 1u : 0u);
    // Outside the stunt game nothing ends.
    krCarInternals::Race(car).stuntFinished = 0;
    // stuntFinished was reset, so the race check below starts clear of the earlier finish.
    rig.SetGameType(krGameTypeRace);
    car.CheckStuntFinished();
    EXPECT_EQ(rig.Events(), "");
}

// Five kinds: single, Steam host and client, direct server and client.
INSTANTIATE_TEST_SUITE_P(Sessions, CarDeathInSession,
                         ::testing::Values(SessionKind::Single, SessionKind::SteamHost,
                                           SessionKind::SteamClient, SessionKind::DirectServer,
                                           SessionKind::DirectClient));
