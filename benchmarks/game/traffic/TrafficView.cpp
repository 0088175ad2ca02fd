// Which of four player slots sees each of 5,000 traffic cars, as the traffic
// manager works it out before each frame is drawn; beside a plain loop of the
// same distance test and six plane tests per slot over an array of the cars'
// points, writing the same masks. Goal: at most 1.5 times the loop.
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/math/krRandom.h"
#include "tests/game/traffic/krTrafficTestRig.h"

#include <vector>

namespace
{
// 5,000 cars spread over a square of 8,000 with four players looking four ways
// from around its middle.
struct TrafficViewScene
{
    TrafficViewScene() : rig({}, u"5000", u"40")
    {
        SeedRandom(11);
        for (krTrafficCar& car : rig.traffic->cars)
            car.position = {RandomFloat(0.0f, 8000.0f), RandomFloat(-50.0f, 50.0f),
                            RandomFloat(0.0f, 8000.0f), 0.0f};
        const krVertex headings[4] = {{0, 0, -1, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {-1, 0, 0, 0}};
        for (int32_t i = 0; i < 4; ++i)
            cameras.push_back(&rig.game.AddPlayer({3500.0f + 300.0f * float(i), 20.0f, 4000.0f, 0.0f},
                                                  headings[i], nullptr, 3000.0f));
    }

    TrafficRig rig;
    std::vector<const krCamera*> cameras;
};

void MarkVisible(benchmark::State& state)
{
    TrafficViewScene scene;
    if (scene.rig.traffic->cars.size() != 5000 || scene.cameras.size() != 4)
        return state.SkipWithError("the pool or the players were not made");
    for (auto _ : state)
    {
        scene.rig.traffic->MarkVisible(scene.cameras, nullptr);
        benchmark::DoNotOptimize(scene.rig.traffic->cars.data());
    }
    state.counters["cars"] = double(scene.rig.traffic->cars.size());
}

void TrafficViewPlainLoop(benchmark::State& state)
{
    TrafficViewScene scene;
    if (scene.rig.traffic->cars.size() != 5000 || scene.cameras.size() != 4)
        return state.SkipWithError("the pool or the players were not made");
    std::vector<krVertex> points;
    for (const krTrafficCar& car : scene.rig.traffic->cars)
        points.push_back(car.position);
    std::vector<int32_t> masks(points.size());
    const float reach = krTraffic::kDrawDistance * krTraffic::kDrawDistance;
    for (auto _ : state)
    {
        for (size_t i = 0; i < points.size(); ++i)
        {
            int32_t mask = 0;
            for (size_t j = 0; j < scene.cameras.size(); ++j)
            {
                const krCamera& camera = *scene.cameras[j];
                if (DistanceSquared(points[i], camera.position) >= reach) continue;
                bool inside = true;
                for (int plane = 0; plane < 6 && inside; ++plane)
                    inside =
                        Dot(camera.planes[plane].normal, points[i]) - camera.planes[plane].distance > -40.0f;
                if (inside) mask |= 1 << j;
            }
            masks[i] = mask;
        }
        benchmark::DoNotOptimize(masks.data());
    }
    state.counters["cars"] = double(points.size());
}

BENCHMARK(MarkVisible)->Name("Traffic seen by four slots, 5,000 cars/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(TrafficViewPlainLoop)
    ->Name("Traffic seen by four slots, 5,000 cars/baseline")
    ->Unit(benchmark::kMicrosecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
