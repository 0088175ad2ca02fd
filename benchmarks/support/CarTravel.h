#pragma once
// What the cars of a driving benchmark did in its timed steps: how far they
// got from their starts on average ("moved") and how many ended below the
// floor ("fallen", off the level or through it).
#include "game/car/krNewCar.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

inline void ReportCarTravel(benchmark::State& state, const std::vector<krNewCar*>& cars,
                            const std::vector<krVertex>& starts, float floor)
{
    double moved = 0.0;
    int32_t fallen = 0;
    for (size_t i = 0; i < cars.size(); ++i)
    {
        const krVertex at = cars[i]->Body().GetPosition();
        moved += std::sqrt(double(DistanceSquared(at, starts[i])));
        fallen += at.y < floor ? 1 : 0;
    }
    state.counters["moved"] = cars.empty() ? 0.0 : moved / double(cars.size());
    state.counters["fallen"] = fallen;
}
