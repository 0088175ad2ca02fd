// 64 cars driving circles against 8 cars for eight times as many steps, so both
// runs take as many car-steps (the car's phases, its contacts, the collision
// pass and the physics step) and the ratio is that of the time per car-step
// (goal: at most 1.3).
#include "benchmarks/support/PairedReporter.h"
#include "tests/game/car/krCarDrivingRig.h"

namespace
{

constexpr int32_t kManyCars = 64;
constexpr int32_t kFewCars = 8;
constexpr int32_t kSteps = 60;

void DriveCircles(benchmark::State& state, int32_t cars, int32_t steps)
{
    DrivingRig rig;
    for (int32_t i = 0; i < cars; ++i)
    {
        krNewCar& car = rig.AddCar({float(i % 8) * 20.0f - 80.0f, 0.7f, float(i / 8) * 20.0f - 80.0f, 0.0f});
        car.controls.Brake = 0.0f;
        car.controls.Gear = 1;
        car.throttleValue = 1.0f;
        car.steerValue = 0.5f;
    }
    // Settled on their wheels before the clock runs.
    rig.Step(30);
    for (auto _ : state)
        rig.Step(steps);
    state.counters["per car-step"] = benchmark::Counter(
        double(cars) * steps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ManyCars(benchmark::State& state)
{
    DriveCircles(state, kManyCars, kSteps);
}

void FewCars(benchmark::State& state)
{
    DriveCircles(state, kFewCars, kSteps * kManyCars / kFewCars);
}

BENCHMARK(ManyCars)->Name("car steps, 64 cars/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(FewCars)->Name("car steps, 64 cars/baseline")->Unit(benchmark::kMillisecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
