// World steps of 32 and of 128 cars on a generated city of 16 x 16 blocks,
// each car driven by a krAIDriver that chases the car half the field away
// across the city, beside the same cars in the same city without drivers
// (goal: at most 1.25). Every run starts from a new city and times 120 steps
// after a second of warming up, so both sides do the same steps. The race
// drivers extend this program.
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/math/krRandom.h"
#include "engine/net/krNetSessionStandIn.h"
#include "engine/runtime/krEngine.h"
#include "game/ai/krAIDriver.h"
#include "game/root/context/krGameContext.h"
#include "game/root/layer/krGameLayer.h"
#include "game/root/layer/krGameLayerAccess.h"
#include "game/world/nets/krCarNet.h"
#include "tests/game/car/krCarTestRig.h"
#include "tools/level/LevelFixtures.h"
#include "tools/level/LevelWriter.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int32_t kBlocks = 16;
constexpr int32_t kWarmUpSteps = 60;
constexpr int32_t kTimedSteps = 120;

class CityDrive
{
public:
    CityDrive(int32_t carCount, bool drivers)
    {
        krVariables.Set(krString(u"WorldGravity"), krString(u"-9.81"));
        SeedRandom(1);
        const std::vector<uint8_t> bytes = levelfile::WriteLevel(levelfile::CityGridLevel(kBlocks)).bytes;
        cars_.files.Put(u"Maps\\City.KRW", std::string(bytes.begin(), bytes.end()));
        cars_.PutCar(TestCar());
        engine_.Init(nullptr, nullptr, nullptr);
        context_.CreateNetSessions();
        context_.gameLayer = std::make_unique<krGameLayer>(&context_, krString(u"Maps\\City.KRW"),
                                                           krString(u"Scripts\\City.krScript"), true);
        context_.gameLayer->LoadStep();
        game_ = MakeContextRunningGame(context_);
        previous_ = SetRunningGame(game_.get());

        krNetScene* scene = context_.GetScene();
        const krCarNet& net = *context_.gameLayer->LevelNets->CarNet;
        const uint32_t nodes = net.Nodes.GetCount();
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < carCount; ++i)
        {
            auto* car = new krNewCar(krString(u"Test"), 0, krString(u"PC.XML"), {});
            scene->AddEntity(car);
            const krVertex at = net.Nodes[uint32_t(i) * (nodes / uint32_t(carCount))].Position;
            car->chassisBody.SetPosition({at.x, at.y + 0.7f, at.z, 0.0f});
            ids.push_back(car->GetEntityId());
            cars.push_back(car);
            starts.push_back(car->chassisBody.GetPosition());
        }
        if (drivers)
            for (int32_t i = 0; i < carCount; ++i)
            {
                auto* driver = new krAIDriver;
                driver->carId = ids[size_t(i)];
                driver->targets = {ids[size_t((i + carCount / 2) % carCount)]};
                if (!driver->Activate(0)) delete driver;
            }
        for (int32_t i = 0; i < kWarmUpSteps; ++i)
            Step();
    }
    ~CityDrive()
    {
        context_.gameLayer.reset();
        SetRunningGame(previous_);
    }

    void Step()
    {
        krWorldScene& world = *context_.gameLayer->World;
        world.Advance(world.GetStepLength());
    }
    // How far the cars got from their start on average, and how many fell
    // off the city.
    void Report(benchmark::State& state) const
    {
        double moved = 0.0;
        int32_t fallen = 0;
        for (size_t i = 0; i < cars.size(); ++i)
        {
            const krVertex at = cars[i]->chassisBody.GetPosition();
            moved += std::sqrt(double(DistanceSquared(at, starts[i])));
            fallen += at.y < -10.0f ? 1 : 0;
        }
        state.counters["moved"] = moved / double(cars.size());
        state.counters["fallen"] = fallen;
    }

    std::vector<krNewCar*> cars;
    std::vector<krVertex> starts;

private:
    CarRig cars_;
    krEngine engine_;
    krGameContext context_{engine_};
    std::unique_ptr<krRunningGame> game_;
    krRunningGame* previous_ = nullptr;
};

void WorldStep(benchmark::State& state, int32_t cars, bool drivers)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto city = std::make_unique<CityDrive>(cars, drivers);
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

BENCHMARK_CAPTURE(WorldStep, 32 on, 32, true)
    ->Name("world step, 32 AI cars/ours")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);
BENCHMARK_CAPTURE(WorldStep, 32 off, 32, false)
    ->Name("world step, 32 AI cars/baseline")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);
BENCHMARK_CAPTURE(WorldStep, 128 on, 128, true)
    ->Name("world step, 128 AI cars/ours")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);
BENCHMARK_CAPTURE(WorldStep, 128 off, 128, false)
    ->Name("world step, 128 AI cars/baseline")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);

} // namespace

RUVEX_BENCHMARK_MAIN();
