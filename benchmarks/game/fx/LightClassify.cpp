// Classify of 1,000 omni lights against one camera (a distance test, six
// plane tests and one sphere test each) beside a plain loop computing only
// each light's distance to the camera (goal: a ratio of at most 3).
#include "benchmarks/support/PairedReporter.h"
#include "game/fx/lighting/krFastLight.h"

#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace
{
constexpr int kLightClassifyCount = 1000;

krCamera LightClassifyCamera()
{
    krCamera camera;
    camera.position = {10.0f, 5.0f, -20.0f, 0.0f};
    camera.SetNearClip(1.0f);
    camera.SetFarClip(5000.0f);
    camera.SetAspect(16.0f / 9.0f);
    camera.Update();
    return camera;
}

// Spread over a square kilometre and more, so that every answer occurs.
std::vector<std::unique_ptr<krFastLight>> LightClassifyLights()
{
    std::vector<std::unique_ptr<krFastLight>> lights;
    for (int i = 0; i < kLightClassifyCount; ++i)
    {
        auto light = std::make_unique<krFastLight>();
        light->SetType(i % 4 == 0 ? krFastLight::Spot : krFastLight::Omni);
        light->zFar = 20.0f + float(i % 7) * 15.0f;
        light->position = {float((i * 37) % 2000) - 1000.0f, float(i % 11), float((i * 91) % 12000) - 6000.0f,
                           0.0f};
        lights.push_back(std::move(light));
    }
    return lights;
}

void OursLightClassify(benchmark::State& state)
{
    const krCamera camera = LightClassifyCamera();
    const auto lights = LightClassifyLights();
    std::set<int32_t> answers;
    for (const auto& light : lights)
        answers.insert(light->Classify(camera));
    if (answers.size() < 3) return state.SkipWithError("the lights do not give every answer");
    for (auto _ : state)
    {
        int32_t sum = 0;
        for (const auto& light : lights)
            sum += light->Classify(camera);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLightClassifyCount);
}

void BaselineLightClassify(benchmark::State& state)
{
    const krCamera camera = LightClassifyCamera();
    const auto lights = LightClassifyLights();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (const auto& light : lights)
            sum += std::sqrt(DistanceSquared(light->position, camera.position));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLightClassifyCount);
}

BENCHMARK(OursLightClassify)->Name("classify 1000 omni lights/ours");
BENCHMARK(BaselineLightClassify)->Name("classify 1000 omni lights/baseline");
} // namespace

RUVEX_BENCHMARK_MAIN();
