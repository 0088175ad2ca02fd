// World steps of 32 and of 128 cars on a generated city of 16 x 16 blocks with
// drivers on, beside the same cars in the same city without them (goal: at
// most 1.25). The cars are driven by a krAIDriver that chases the car half the
// field away across the city (its cars are the test car in its own metres
// under metres' gravity, and without drivers they stand); by a race driver
// roaming the city's net; or by a smart race driver following a racing path
// round its own block (their cars are the test car built at the world's
// scale, which their speeds are made for). Race drivers' cars really drive, and
// moving cars cost the physics far more than standing ones, so without drivers
// those cars replay the controls their drivers gave them in an earlier run of
// the same city: the ratio is then what the drivers themselves cost. Every run
// starts from a new city and times 120 steps after a second of warming up, so
// both sides do the same steps.
#include "benchmarks/support/CarTravel.h"
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/base/krClass.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/math/krRandom.h"
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetScene.h"
#include "engine/runtime/krEngine.h"
#include "game/ai/krAIDriver.h"
#include "game/ai/krNewRaceDriver.h"
#include "game/ai/krSmartRaceDriver.h"
#include "game/roadnets/krCarNet.h"
#include "game/root/context/krGameContext.h"
#include "game/root/context/krGameLayerAccess.h"
#include "game/root/layer/krGameLayer.h"
#include "tests/game/ai/krRaceTrackRig.h"
#include "tests/game/car/krCarInternals.h"
#include "tools/level/LevelFixtures.h"
#include "tools/level/LevelWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int32_t kBlocks = 16;
constexpr int32_t kWarmUpSteps = 60;
constexpr int32_t kTimedSteps = 120;
// The city's blocks repeat every kPitch; its first street line, south and west.
constexpr float kPitch = 200.0f;
constexpr float kFirstStreet = -0.5f * float(kBlocks) * kPitch;

enum class Drivers
{
    None,
    AI,
    Race,
    Smart,
};

// The controls of every car after each step, in step order.
using ControlRecord = std::vector<std::vector<krCarControls>>;

// Gives the cars, at each update, the controls recorded for that step, where
// their drivers would have given them.
class ControlReplay : public krMessageReceiver
{
    KR_CLASS(ControlReplay, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<ControlReplay>& messages)
    {
        messages.Handle<krUpdate, &ControlReplay::OnUpdate>();
    }
    ControlReplay(const ControlRecord& record, std::vector<krNewCar*> cars)
        : record_(record), cars_(std::move(cars))
    {
    }

private:
    void OnUpdate(krUpdateData*)
    {
        if (step_ >= record_.size()) return;
        for (size_t i = 0; i < cars_.size(); ++i)
            krCarInternals::Inputs(*cars_[i]).controls = record_[step_][i];
        ++step_;
    }
    const ControlRecord& record_;
    std::vector<krNewCar*> cars_;
    size_t step_ = 0;
};

// The racing path round the block whose south-west corner is the street
// node nearest the point: its corners and the nodes between, anticlockwise
// seen from above, closed.
std::shared_ptr<krCarPath> BlockLoop(const krCarNet& net, const krVertex& corner)
{
    constexpr float kStep = kPitch / 2.0f;
    constexpr int32_t kOffsets[8][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};
    auto path = std::make_shared<krCarPath>(8);
    for (int32_t i = 0; i < 8; ++i)
    {
        const krVertex at{corner.x + kStep * float(kOffsets[i][0]), 0.0f,
                          corner.z + kStep * float(kOffsets[i][1]), 0.0f};
        (*path)[size_t(i)].position = net.Nodes[uint32_t(net.FindNearestNode(at))].Position;
        (*path)[size_t(i)].successors = {(i + 1) % 8};
    }
    return path;
}

class CityDrive
{
public:
    // With a replay, no drivers: the cars take the recorded controls. With
    // record, the controls after every step, warming up included, are kept.
    CityDrive(int32_t carCount, Drivers drivers, bool worldScale, const ControlRecord* replay = nullptr,
              bool record = false)
        : recording(record), game_(CityLevel(), worldScale ? ScaledTestCar(kWorldScale) : TestCar(),
                                   worldScale ? nullptr : u"-9.81")
    {
        game_.Options().gameType = krGameTypeRace;
        krNetScene* scene = game_.GetScene();
        krCarNet& net = game_.Net();
        const uint32_t nodes = net.Nodes.GetCount();
        std::vector<int32_t> ids;
        std::vector<std::shared_ptr<krCarPath>> loops;
        for (int32_t i = 0; i < carCount; ++i)
        {
            krNewCar* car = game_.AddCar();
            if (!car) return;
            if (worldScale)
            {
                // At a corner of its own block, the blocks of one colour of
                // a chessboard, facing along the loop round it.
                const int32_t row = i / (kBlocks / 2);
                const int32_t column = 2 * (i % (kBlocks / 2)) + row % 2;
                const krVertex corner{kFirstStreet + kPitch * float(column), 0.0f,
                                      kFirstStreet + kPitch * float(row % kBlocks), 0.0f};
                loops.push_back(BlockLoop(net, corner));
                const krVertex at = (*loops.back())[0].position;
                PlaceFacing(*car, at, (*loops.back())[1].position - at);
                krCarInternals::Inputs(*car).aiHandling = 1;
            }
            else
            {
                const krVertex at = net.Nodes[uint32_t(i) * (nodes / uint32_t(carCount))].Position;
                krCarInternals::Body(*car).SetPosition({at.x, at.y + 0.7f, at.z, 0.0f});
            }
            ids.push_back(car->GetEntityId());
            cars.push_back(car);
            starts.push_back(car->Body().GetPosition());
        }
        if (replay) scene->AddEntity(std::make_unique<ControlReplay>(*replay, cars));
        for (int32_t i = 0; i < carCount && drivers != Drivers::None && !replay; ++i)
        {
            krDriver* driver = nullptr;
            if (drivers == Drivers::AI)
            {
                auto ai = std::make_unique<krAIDriver>(game_.Game());
                ai->carId = ids[size_t(i)];
                ai->targets = {ids[size_t((i + carCount / 2) % carCount)]};
                driver = krAIDriver::Activate(std::move(ai), 0, game_.Game());
            }
            else if (drivers == Drivers::Race)
            {
                auto race = std::make_unique<krNewRaceDriver>(game_.Game());
                race->carId = ids[size_t(i)];
                driver = krNewRaceDriver::Activate(std::move(race), &net, 0);
            }
            else
            {
                krCarInternals::Race(*cars[size_t(i)]).lastCheckpoint.nodes = loops[size_t(i)];
                auto smart = std::make_unique<krSmartRaceDriver>(game_.Game());
                smart->carId = ids[size_t(i)];
                driver = krSmartRaceDriver::Activate(std::move(smart), 0);
            }
            if (driver) driver->Enable();
            driven += driver ? 1 : 0;
        }
        for (int32_t i = 0; i < kWarmUpSteps; ++i)
            Step();
    }
    void Step()
    {
        game_.Step();
        if (!recording) return;
        recorded.emplace_back();
        for (const krNewCar* car : cars)
            recorded.back().push_back(car->Inputs().Controls());
    }
    // How far the cars got from their start on average, and how many fell
    // off the city.
    void Report(benchmark::State& state) const { ReportCarTravel(state, cars, starts, -10.0f); }

    std::vector<krNewCar*> cars;
    std::vector<krVertex> starts;
    // The drivers that were activated.
    int32_t driven = 0;
    bool recording;
    ControlRecord recorded;

private:
    // The city, the generator seeded first.
    static krLevelData CityLevel()
    {
        SeedRandom(1);
        return levelfile::CityGridLevel(kBlocks);
    }

    LevelGame game_;
};

// The controls the drivers give the cars in warming up and the timed steps.
ControlRecord RecordDrivers(int32_t cars, Drivers drivers)
{
    CityDrive city(cars, drivers, true, nullptr, true);
    for (int32_t i = 0; i < kTimedSteps; ++i)
        city.Step();
    return std::move(city.recorded);
}

// replayed: the drivers' controls replayed in place of the drivers.
void DriverStepWorldStep(benchmark::State& state, int32_t cars, Drivers drivers, bool worldScale,
                         bool replayed)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        const ControlRecord record = replayed ? RecordDrivers(cars, drivers) : ControlRecord{};
        auto city = std::make_unique<CityDrive>(cars, replayed ? Drivers::None : drivers, worldScale,
                                                replayed ? &record : nullptr);
        const bool driven = replayed || drivers == Drivers::None || city->driven == cars;
        if (city->cars.size() != size_t(cars) || !driven ||
            (replayed && record.size() != size_t(kWarmUpSteps + kTimedSteps)))
            return state.SkipWithError("the cars or their drivers were not made");
        state.ResumeTiming();
        for (int32_t i = 0; i < kTimedSteps; ++i)
            city->Step();
        state.PauseTiming();
        city->Report(state);
        city.reset();
        state.ResumeTiming();
    }
    state.counters["per step"] = benchmark::Counter(
        double(kTimedSteps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// "world step, <count> <label>/ours" with the drivers, "/baseline" without.
void RegisterCityStep(int32_t count, const std::string& label, Drivers drivers, bool worldScale)
{
    const std::string name = "world step, " + std::to_string(count) + " " + label;
    for (const bool on : {true, false})
        benchmark::RegisterBenchmark((name + (on ? "/ours" : "/baseline")).c_str(),
                                     [=](benchmark::State& state)
                                     {
                                         // Cars at the world's scale drive: without drivers they
                                         // replay their drivers' controls.
                                         DriverStepWorldStep(state, count,
                                                             on || worldScale ? drivers : Drivers::None,
                                                             worldScale, !on && worldScale);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(4);
}

const bool registered = []
{
    for (const int32_t count : {32, 128})
    {
        RegisterCityStep(count, "AI cars", Drivers::AI, false);
        RegisterCityStep(count, "race drivers", Drivers::Race, true);
        RegisterCityStep(count, "smart race drivers", Drivers::Smart, true);
    }
    return true;
}();

} // namespace

RUVEX_BENCHMARK_MAIN();
