// The three phase messages of a physics step (update, pre-step, post-update)
// sent to 64 cars through their message tables, against calling the same three
// operations on the same cars directly; the ratio is the cost of dispatch
// (goal: at most 2). The cars stand on the driving rig's ground; the physics
// step itself is left out of both.
#include "benchmarks/support/PairedReporter.h"
#include "tests/game/car/krCarDrivingRig.h"

#include <memory>

namespace
{

constexpr int32_t kCarMessagesCars = 64;
constexpr float kCarMessagesStep = 1.0f / 60.0f;

std::unique_ptr<DrivingRig> StandingCars()
{
    auto rig = std::make_unique<DrivingRig>();
    for (int32_t i = 0; i < kCarMessagesCars; ++i)
        rig->AddCar({float(i % 8) * 20.0f - 80.0f, 0.7f, float(i / 8) * 20.0f - 80.0f, 0.0f});
    rig->Step(30);
    return rig;
}

// Runs the three phases on every car through phases(car, update, step).
template <class Phases> void RunPhases(benchmark::State& state, Phases phases)
{
    const std::unique_ptr<DrivingRig> rig = StandingCars();
    if (rig->cars.size() != size_t(kCarMessagesCars)) return state.SkipWithError("the cars were not made");
    krUpdateData update{{kCarMessagesStep, 1.0f / kCarMessagesStep, 1}, 0};
    krStepData step{kCarMessagesStep, 1.0f / kCarMessagesStep, 1};
    for (auto _ : state)
        for (const auto& car : rig->cars)
            phases(*car, update, step);
    state.counters["per car"] =
        benchmark::Counter(double(kCarMessagesCars),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ThroughTables(benchmark::State& state)
{
    RunPhases(state,
              [](krMessageReceiver& car, krUpdateData& update, krStepData& step)
              {
                  car.HandleMessage(krUpdate::ClassId, &update, int32_t(sizeof(update)), 0, 0);
                  car.HandleMessage(krPreStepUpdate::ClassId, &step, int32_t(sizeof(step)), 0, 0);
                  car.HandleMessage(krPostUpdate::ClassId, &step, int32_t(sizeof(step)), 0, 0);
              });
}

void Direct(benchmark::State& state)
{
    RunPhases(state,
              [](krNewCar& car, krUpdateData& update, krStepData& step)
              {
                  car.Update(update);
                  car.OnPreStepUpdate(step);
                  car.OnPostUpdate(step);
              });
}

BENCHMARK(ThroughTables)->Name("car phases, 64 cars/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(Direct)->Name("car phases, 64 cars/baseline")->Unit(benchmark::kMicrosecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
