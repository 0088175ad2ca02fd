// 64 cars driving circles for two seconds against eight runs of 8 cars for two
// seconds, so both take as many car-steps; the ratio is that of the time per
// car-step (the car's phases, its contacts, the collision pass
// and the physics step; goal: at most 1.3). Every run starts from a new rig:
// kept running, cars drive off the ground and fall for ever outside the
// collision space, which then measures falling cars, not driving ones.
#include "benchmarks/support/PairedReporter.h"
#include "tests/game/car/krCarDrivingRig.h"
#include "tests/game/car/krCarInternals.h"

#include <memory>

namespace
{

constexpr int32_t kManyCars = 64;
constexpr int32_t kFewCars = 8;
constexpr int32_t kSteps = 120;

void DriveCircles(benchmark::State& state, int32_t cars, int32_t runs)
{
    for (auto _ : state)
        for (int32_t run = 0; run < runs; ++run)
        {
            state.PauseTiming();
            auto rig = std::make_unique<DrivingRig>();
            for (int32_t i = 0; i < cars; ++i)
            {
                krNewCar& car =
                    rig->AddCar({float(i % 8) * 20.0f - 80.0f, 0.7f, float(i / 8) * 20.0f - 80.0f, 0.0f});
                krCarInternals::Inputs(car).controls.Brake = 0.0f;
                krCarInternals::Inputs(car).controls.Gear = 1;
                krCarInternals::Inputs(car).controls.Throttle = 1.0f;
                krCarInternals::Inputs(car).controls.Steering = 0.5f;
            }
            // Settled on their wheels before the clock runs.
            rig->Step(30);
            if (rig->cars.size() != size_t(cars)) return state.SkipWithError("the cars were not made");
            state.ResumeTiming();
            rig->Step(kSteps);
            state.PauseTiming();
            rig.reset();
            state.ResumeTiming();
        }
    state.counters["per car-step"] =
        benchmark::Counter(double(cars) * runs * kSteps,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ManyCars(benchmark::State& state)
{
    DriveCircles(state, kManyCars, 1);
}

void FewCars(benchmark::State& state)
{
    DriveCircles(state, kFewCars, kManyCars / kFewCars);
}

BENCHMARK(ManyCars)->Name("car steps, 64 cars/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(FewCars)->Name("car steps, 64 cars/baseline")->Unit(benchmark::kMillisecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
