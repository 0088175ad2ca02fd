// One traffic update and the collision pass after it, with 1,000 and 5,000
// cars on the traffic lanes of the level writer's generated city of 16 x 16
// blocks, one player watching; beside a plain loop that moves as many boxes
// along the same routes at a constant speed, from the same places, and sets
// their geometries' transforms before the same collision pass. Goals: at
// most 3 times the loop at 5,000 cars, and 5,000 cars at most 10 times 1,000
// (the second pair's baseline is the traffic itself at 1,000 cars).
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/math/krMathOrientation.h"
#include "engine/core/math/krRandom.h"
#include "tests/game/traffic/krTrafficTestRig.h"
#include "tools/level/LevelFixtures.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kTrafficBlocks = 16;
constexpr float kTrafficStep = 1.0f / 60.0f;
constexpr float kLoopSpeed = 200.0f;

// The city's lanes as the traffic net, the pool sized for count cars and the
// cars placed by a first update.
class TrafficCity
{
public:
    explicit TrafficCity(int32_t count)
        : text(Text(count)), sizes(text.c_str(), u"40"),
          traffic(std::make_unique<krTraffic>(member, &receiver))
    {
        SeedRandom(7);
        game.net = std::make_unique<krCarNet>(krBox{}, nullptr);
        game.net->Load(levelfile::CityTrafficLanes(kTrafficBlocks));
        game.nets.TrafficNet = game.net.get();
        game.AddPlayer({0.0f, 50.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f, 0.0f});
        traffic->Build(TrafficTestModels(), game.net.get());
        traffic->Update(kTrafficStep);
    }
    size_t Placed() const { return traffic->cars.size() - traffic->freeCars.size(); }

    static std::u16string Text(int32_t count)
    {
        const std::string digits = std::to_string(count);
        return std::u16string(digits.begin(), digits.end());
    }

    TrafficTestGame game;
    FixedGameMember member{game};
    std::u16string text;
    TrafficPoolSizes sizes;
    TrafficTestReceiver receiver;
    std::unique_ptr<krTraffic> traffic;
};

// A box driven by the plain loop: towards its target at a constant speed,
// on to the next point within 20 and onto the first successor at a route's
// end.
struct PlainMover
{
    std::unique_ptr<krBoxGeometry> geometry;
    const krTrafficRoute* route;
    const krTrafficRoutePoint* target;
    krVertex position;

    void Step(float dt)
    {
        if (target && DistanceSquared(target->position, position) < 400.0f)
        {
            if (target->next)
                target = target->next;
            else if (!route->successors.empty())
            {
                route = route->successors.front();
                target = route->first;
            }
        }
        const krVertex heading = target ? (target->position - position).Normalized() : krVertex::UnitZ;
        position = position + heading * kLoopSpeed * dt;
        const krVertex back{-heading.x, -heading.y, -heading.z, 0.0f};
        geometry->SetTransform(
            krMatrix34::FromRotation(OrientationFromDirectionUp(back, krVertex::UnitY), position));
    }
};

void Traffic(benchmark::State& state, int32_t count)
{
    TrafficCity city(count);
    // Most of the pool on the lanes, or the figure is not that of the count.
    if (city.Placed() < size_t(count) / 2) return state.SkipWithError("the traffic placed too few cars");
    for (auto _ : state)
    {
        city.traffic->Update(kTrafficStep);
        city.game.world.Collide();
    }
    state.counters["cars"] = double(city.Placed());
}

void TrafficUpdatePlainLoop(benchmark::State& state, int32_t count)
{
    // The same placement, its cars' boxes taken out for the loop's own.
    TrafficCity city(count);
    std::vector<PlainMover> movers;
    for (krTrafficRoute& route : city.traffic->network.routes)
        for (krTrafficCar* car = route.carsHead; car; car = car->next)
        {
            city.game.world.RemoveGeometry(car->geometry.get());
            PlainMover mover{std::make_unique<krBoxGeometry>(city.traffic->models[0].halfSize), &route,
                             car->target, car->position};
            mover.geometry->SetCategoryBits(car->geometry->GetCategoryBits());
            mover.geometry->SetCollideBits(car->geometry->GetCollideBits());
            mover.geometry->flags |= krGeometry::Query;
            city.game.world.AddGeometry(mover.geometry.get());
            movers.push_back(std::move(mover));
        }
    if (movers.size() < size_t(count) / 2) return state.SkipWithError("the traffic placed too few cars");
    for (auto _ : state)
    {
        for (PlainMover& mover : movers)
            mover.Step(kTrafficStep);
        city.game.world.Collide();
    }
    state.counters["cars"] = double(movers.size());
}

BENCHMARK_CAPTURE(Traffic, 1000, 1000)
    ->Name("Traffic update, 1,000 cars/ours")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TrafficUpdatePlainLoop, 1000, 1000)
    ->Name("Traffic update, 1,000 cars/baseline")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Traffic, 5000, 5000)
    ->Name("Traffic update, 5,000 cars/ours")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TrafficUpdatePlainLoop, 5000, 5000)
    ->Name("Traffic update, 5,000 cars/baseline")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Traffic, 5000, 5000)
    ->Name("Traffic update, 5,000 cars beside 1,000/ours")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Traffic, 1000, 1000)
    ->Name("Traffic update, 5,000 cars beside 1,000/baseline")
    ->Unit(benchmark::kMicrosecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
