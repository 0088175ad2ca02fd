// The race drivers on the real physics: laps of a small ring, roaming its
// net, and the same controls from the same generator state (replays run the
// AI again).
#include "game/ai/krNewRaceDriver.h"
#include "game/ai/krSmartRaceDriver.h"
#include "game/base/records/krGameOptions.h"
#include "tests/game/ai/krRaceTrackRig.h"
#include "tests/game/car/krCarInternals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{

// The ring size is shared by the track, the car placement and the racing path.
constexpr int32_t kRingNodes = 16;
constexpr float kRingRadius = 1200.0f;
// 2 pi, a full turn in radians.
constexpr float kTurn = 6.2831853f;

// A car's way round the ring's centre, in turns, summed step by step.
class RingProgress
{
public:
    // last_ is read from car_, which is declared first and therefore set first.
    explicit RingProgress(const krNewCar& car) : car_(car), last_(Angle()) {}
    void Update()
    {
        const float angle = Angle();
        float step = angle - last_;
        // Unwraps the jump at atan2's seam: going from 3.1 to -3.1 gives a raw step of -6.2,
        // corrected to about +0.08.
        if (step > kTurn / 2.0f) step -= kTurn;
        if (step < -kTurn / 2.0f) step += kTurn;
        turned_ += step;
        last_ = angle;
        // Placed, the car settles during its first second.
        if (++steps_ > 60) lowest_ = std::min(lowest_, car_.Body().GetPosition().y);
        // Column 1 is the car's up axis; its y is 1 when upright and drops as the car tips, and
        // the tests want more than 0.7.
        leastUp_ = std::min(leastUp_, car_.Body().GetRotation().GetColumn(1).y);
        // Latches, so a countdown at any single step marks the car.
        respawnAsked_ = respawnAsked_ || car_.Condition().RespawnCountdown() > 0.0f;
    }
    float Laps() const { return turned_ / kTurn; }
    float Lowest() const { return lowest_; }
    float LeastUp() const { return leastUp_; }
    bool RespawnAsked() const { return respawnAsked_; }

private:
    float Angle() const
    {
        const krVertex at = car_.Body().GetPosition();
        // The angle about the vertical axis through the origin, where the ring is centred.
        return std::atan2(at.z, at.x);
    }
    const krNewCar& car_;
    float last_;
    float turned_ = 0.0f;
    int32_t steps_ = 0;
    float lowest_ = 1e9f;
    float leastUp_ = 1.0f;
    bool respawnAsked_ = false;
};

// A car of the AI on the ring at the node, facing along it.
krNewCar* AddRingCar(RaceTrack& track, int32_t node)
{
    // Node 4, for example, is a quarter turn round, at (0, 0, 1200).
    const float angle = float(node) * kTurn / float(kRingNodes);
    const krVertex at{kRingRadius * std::cos(angle), 0.0f, kRingRadius * std::sin(angle), 0.0f};
    // (-sin, 0, cos) is the tangent toward a growing angle, so driving along the node order counts
    // as positive laps.
    krNewCar* car = track.AddCar(at, {-std::sin(angle), 0.0f, std::cos(angle), 0.0f});
    krCarInternals::Inputs(*car).aiHandling = 1;
    return car;
}

// The ring's nodes in order as a closed racing path.
std::shared_ptr<krCarPath> RingPath(const krCarNet& net)
{
    // Each node leads to the next, and the last wraps to node 0.
    auto path = std::make_shared<krCarPath>(size_t(kRingNodes));
    for (int32_t i = 0; i < kRingNodes; ++i)
    {
        (*path)[size_t(i)].position = net.Nodes[uint32_t(i)].Position;
        (*path)[size_t(i)].successors = {(i + 1) % kRingNodes};
    }
    return path;
}

krSmartRaceDriver* SmartDriverFor(LevelGame& game, krNewCar& car, std::shared_ptr<krCarPath> path)
{
    // Set on the car before activation, since the smart driver follows the car's last checkpoint
    // path.
    krCarInternals::Race(car).lastCheckpoint.nodes = std::move(path);
    auto made = std::make_unique<krSmartRaceDriver>(game.Game());
    made->carId = car.GetEntityId();
    krSmartRaceDriver* driver = krSmartRaceDriver::Activate(std::move(made), 0);
    // Enabled only when activation returns a driver; callers assert on null.
    if (driver) driver->Enable();
    return driver;
}

krNewRaceDriver* RaceDriverFor(LevelGame& game, krNewCar& car, krCarNet& net)
{
    auto made = std::make_unique<krNewRaceDriver>(game.Game());
    made->carId = car.GetEntityId();
    krNewRaceDriver* driver = krNewRaceDriver::Activate(std::move(made), &net, 0);
    if (driver) driver->Enable();
    return driver;
}

TEST(RaceLaps, SmartDriversFollowTheRingsRacingPathTwiceRoundWithoutARespawn)
{
    RaceTrack track(kRingNodes, kRingRadius);
    track.Options().gameType = krGameTypeRace;
    std::vector<RingProgress> progress;
    // Three cars spread roughly a third of the ring apart.
    for (const int32_t node : {0, 5, 10})
    {
        krNewCar* car = AddRingCar(track, node);
        ASSERT_NE(SmartDriverFor(track, *car, RingPath(track.Net())), nullptr);
        progress.emplace_back(*car);
    }
    const auto done = [&]
    {
        for (const RingProgress& car : progress)
            if (car.Laps() < 2.0f) return false;
        return true;
    };
    // Two laps take about half a minute.
    for (int32_t step = 0; step < 60 * 60 && !done(); ++step)
    {
        track.Step();
        for (RingProgress& car : progress)
            car.Update();
    }
    for (size_t i = 0; i < progress.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_GE(progress[i].Laps(), 2.0f);
        EXPECT_FALSE(progress[i].RespawnAsked());
        EXPECT_GT(progress[i].LeastUp(), 0.7f) << "on its wheels";
        EXPECT_GT(progress[i].Lowest(), -5.0f) << "on the ground";
    }
}

TEST(RaceLaps, RaceDriversRoamTheRingNetForAMinute)
{
    RaceTrack track(kRingNodes, kRingRadius);
    track.Options().gameType = krGameTypeBattle;
    std::vector<RingProgress> progress;
    std::vector<krNewRaceDriver*> drivers;
    for (const int32_t node : {0, 5, 10})
    {
        krNewCar* car = AddRingCar(track, node);
        drivers.push_back(RaceDriverFor(track, *car, track.Net()));
        ASSERT_NE(drivers.back(), nullptr);
        progress.emplace_back(*car);
    }
    for (int32_t step = 0; step < 60 * 60; ++step)
    {
        track.Step();
        for (RingProgress& car : progress)
            car.Update();
    }
    for (size_t i = 0; i < progress.size(); ++i)
    {
        SCOPED_TRACE(i);
        // In a battle game the race driver must be in free roam.
        EXPECT_TRUE(drivers[i]->freeRoam);
        EXPECT_GE(progress[i].Laps(), 1.5f) << "round the ring, the way its links go";
        EXPECT_FALSE(progress[i].RespawnAsked());
        EXPECT_GT(progress[i].LeastUp(), 0.7f);
        EXPECT_GT(progress[i].Lowest(), -5.0f);
    }
}

// Every car's control record after every step of eight AI cars, four of each
// driver, from the generator seeded with the seed.
std::vector<krCarControls> RecordRace(uint32_t seed, int32_t steps)
{
    // The seed goes to the track, so two runs with one seed start from the same generator state.
    RaceTrack track(kRingNodes, kRingRadius, seed);
    track.Options().gameType = krGameTypeRace;
    std::vector<krNewCar*> cars;
    for (int32_t i = 0; i < 8; ++i)
    {
        // Cars sit on even nodes; even indices get smart drivers on the ring path, and odd ones
        // get race drivers on the net.
        krNewCar* car = AddRingCar(track, 2 * i);
        if (i % 2 == 0)
            SmartDriverFor(track, *car, RingPath(track.Net()));
        else
            RaceDriverFor(track, *car, track.Net());
        cars.push_back(car);
    }
    std::vector<krCarControls> records;
    for (int32_t step = 0; step < steps; ++step)
    {
        track.Step();
        for (const krNewCar* car : cars)
            records.push_back(car->Inputs().Controls());
    }
    return records;
}

TEST(RaceLaps, TheSameGeneratorStateDrivesTheSameRaceAgain)
{
    const std::vector<krCarControls> first = RecordRace(7, 600);
    const std::vector<krCarControls> second = RecordRace(7, 600);
    ASSERT_EQ(first.size(), second.size());
    size_t differing = 0;
    for (size_t i = 0; i < first.size(); ++i)
        differing += std::memcmp(&first[i], &second[i], sizeof(krCarControls)) != 0 ? 1 : 0;
    EXPECT_EQ(differing, 0u);
    // Another seed drives another race.
    const std::vector<krCarControls> other = RecordRace(8, 600);
    // One comparison over the whole run: any differing byte in 600 steps is enough.
    EXPECT_NE(std::memcmp(first.data(), other.data(), first.size() * sizeof(krCarControls)), 0);
}

} // namespace
