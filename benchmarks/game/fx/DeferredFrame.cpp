// One camera's deferred frame on the recording device (groups 0, 1 and 30,
// the shader set loaded) with 128 omni lights in view beside the same frame
// with none (goal: a ratio of at most 2).
#include "benchmarks/support/PairedReporter.h"
#include "game/fx/lighting/krFastLight.h"
#include "tests/game/fx/lighting/krNewLightingRig.h"

#include <memory>
#include <vector>

namespace
{
constexpr int kDeferredFrameLights = 128;

// In front of the camera, each sphere small enough to be drawn from outside.
void AddDeferredFrameLights(LightingRig& rig)
{
    for (int i = 0; i < kDeferredFrameLights; ++i)
    {
        auto lightOwned = std::make_unique<krFastLight>();
        auto* light = lightOwned.get();
        light->SetType(krFastLight::Omni);
        light->zFar = 20.0f;
        light->position = {float(i % 16) * 10.0f - 80.0f, float(i / 16) * 10.0f - 40.0f, -400.0f, 0.0f};
        light->Enable();
        rig.owner.scene.AddEntity(std::move(lightOwned));
    }
}

// lights: the light volumes the first frame must draw.
void RunDeferredFrames(benchmark::State& state, LightingRig& rig, size_t lights)
{
    rig.ClearCalls();
    rig.Frame();
    if (!rig.lighting || rig.Calls({gfx::Call::DrawIndexedPrimitive, gfx::Call::DrawPrimitive}).empty() ||
        rig.LightDraws().size() < lights)
        return state.SkipWithError("the frame drew less than its lights");
    for (auto _ : state)
    {
        rig.Frame();
        rig.ClearCalls();
        rig.recorder->messages.clear();
    }
    state.SetItemsProcessed(state.iterations());
}

void OursDeferredFrame(benchmark::State& state)
{
    LightingRig rig;
    AddDeferredFrameLights(rig);
    rig.MakeLighting();
    RunDeferredFrames(state, rig, kDeferredFrameLights);
}

void BaselineDeferredFrame(benchmark::State& state)
{
    LightingRig rig;
    rig.MakeLighting();
    RunDeferredFrames(state, rig, 0);
}

BENCHMARK(OursDeferredFrame)->Name("deferred frame with 128 omni lights/ours");
BENCHMARK(BaselineDeferredFrame)->Name("deferred frame with 128 omni lights/baseline");
} // namespace

RUVEX_BENCHMARK_MAIN();
