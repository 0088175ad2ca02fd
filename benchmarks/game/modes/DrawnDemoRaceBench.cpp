// The demo race of eight cars as the run command races it (the whole-race
// benchmark's rig), drawn headless on the OpenGL backend (llvmpipe without a
// GPU, its threads one a core) with the demo's shaders, textures and lit
// meshes, shadows, post effects, motion blur and the drawing settings of the
// demo's start-up, for 20 simulated seconds; as in the program under the
// demo's "FixedFPS" 60, one world step and one drawn frame after the other, as
// fast as frames are made. Beside it the same race undrawn (no video device)
// as long. Printed: frames per second drawn and simulated seconds per
// wall-clock second (times real time) at 640 x 360 (goal: at least 1, sixty
// frames a second) and at the program's 1024 x 768 (goal: at least 0.5),
// beside the undrawn race. Also printed: the frames per second of a frame with
// nothing drawn, the floor any drawn frame on the device stands on.
#include "benchmarks/support/DemoRaceScripts.h"
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/math/krRandom.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "game/fx/lighting/krLightingTargets.h"
#include "game/root/context/krSinglePlayerGame.h"
#include "game/root/layer/krGameLayer.h"
#include "tests/game/modes/krDemoRaceRig.h"
#include "tests/game/root/frame/krDrawnDemoRace.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace
{

constexpr size_t kDrawnRaceCars = 8;
constexpr float kDrawnRaceStep = 1.0f / 60.0f;
constexpr int kDrawnRaceFrames = 20 * 60;
// The benchmark's frame and the program's.
struct DrawnSize
{
    int32_t width, height;
    double goal; // times real time
};
constexpr DrawnSize kDrawnSmall{640, 360, 1.0};
constexpr DrawnSize kDrawnProgram{1024, 768, 0.5};

// What the demo's start-up (demo/data/Scripts/Demo.lua) sets for drawing its
// race beyond the switches both races share: the frame the size of the
// window (so the alpha layer takes the renderer's own scale of it), small
// shadow cascades, grass out to where the chase camera looks, the drivers
// at the demo's scale and no mip bias.
void SetDemoDrawing(demorace::DemoRaceRig& demo, const DrawnSize& size)
{
    demo.rig.Set(u"VideoMode", u"window");
    demo.rig.Set(u"ResX", krString::Format(u"%d", size.width).CStr());
    demo.rig.Set(u"ResY", krString::Format(u"%d", size.height).CStr());
    demo.rig.Set(u"ShadowSize", u"256");
    demo.rig.Set(u"FoliageRange", u"250");
    demo.rig.Set(u"CharacterScale", u"10");
    demo.rig.Set(u"LODBias", u"0");
}

// Simulated seconds per wall-clock second of the undrawn race, for the ratio.
double undrawnRate = 0.0;

struct DrawnRaceFigures
{
    double simulated;
    double wall;
    int frames;
    size_t cars;
    // The frames were drawn on OpenGL (not on the CPU, which draws no lit world).
    bool onGl;
};

// Null size: undrawn.
DrawnRaceFigures RaceDrawnOrNot(const DrawnSize* size)
{
    const bool drawn = size != nullptr;
    const drawndemo::DemoDataFolders data;
    // The renderers draw with the program's engine: the drawn race runs on it.
    std::unique_ptr<drawndemo::GlobalGlVideo> gl;
    if (drawn) gl = std::make_unique<drawndemo::GlobalGlVideo>(size->width, size->height);
    demorace::DemoRaceRig demo(mission::DemoMission(), bench::DemoRaceScripts(), kDrawnRaceCars,
                               drawn ? &krEngine::Global() : nullptr);
    demo.rig.Set(u"FixedFPS", u"60");
    demo.rig.Set(u"DynamicShadows", u"1");
    demo.rig.Set(u"PostFX", u"1");
    demo.rig.Set(u"MotionBlur", u"1");
    // Loaded at once, as without a device, not behind the loading screen.
    demo.rig.Set(u"SHOWLOADING", u"0");
    if (drawn) SetDemoDrawing(demo, *size);
    AppendSinglePlayerSetups(demo.rig.context.playerSetups);
    D3D9Video* video = gl ? gl->video : nullptr;
    SeedRandom(7);
    const auto begin = std::chrono::steady_clock::now();
    demo.Start();
    krGameLayer* layer = demo.rig.Layer();
    int frames = 0;
    for (; layer && frames < kDrawnRaceFrames; ++frames)
    {
        layer->Update(kDrawnRaceStep);
        if (video) drawndemo::DrawFrame(*video, *layer);
    }
    // Reading a pixel waits for the last drawing.
    if (video) benchmark::DoNotOptimize(FinishedBackBuffer(*video).Bytes()[0]);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return {double(frames) * double(kDrawnRaceStep), wall, frames, demo.Cars().size(), gl && gl->onGl};
}

// The race as it must have run for its figures to count.
const char* RaceRefusal(const DrawnRaceFigures& race, bool drawn)
{
    if (race.cars != kDrawnRaceCars) return "the race's cars were not made";
    if (race.frames != kDrawnRaceFrames) return "the race stopped before its frames";
    if (drawn && !race.onGl) return "no OpenGL context: the race would be drawn on the CPU";
    return nullptr;
}

// The frames the race's drawing cannot go below: the frame's target cleared,
// copied to the window as the renderer copies rt0 and presented (which reads
// the back buffer back), nothing drawn into it.
double FloorFramesPerSecond()
{
    // The copy's sprite shader comes with the demo's data.
    const drawndemo::DemoDataFolders data;
    drawndemo::GlobalGlVideo gl(kDrawnSmall.width, kDrawnSmall.height);
    D3D9Video& video = *gl.video;
    krTexture* frame =
        AcquireFrameTexture(video, lighting_targets::kColourFormat, kDrawnSmall.width, kDrawnSmall.height);
    PrepareForSampling(frame);
    krSpriteRenderer* sprites = krEngine::Global().GetSpriteRenderer();
    const float whole[4] = {0.0f, 0.0f, float(kDrawnSmall.width), float(kDrawnSmall.height)};
    const krColor clear{0.0f, 0.0f, 0.0f, 0.0f};
    const auto begin = std::chrono::steady_clock::now();
    for (int frames = 0; frames < kDrawnRaceFrames; ++frames)
    {
        video.Present();
        video.BeginScene();
        video.SetRenderTarget(frame, 0);
        video.Clear(krClearColor, &clear, 1.0f, 0);
        video.SetRenderTarget(nullptr, 0);
        if (sprites)
            sprites->DrawImageScaled(frame, whole, whole, krColor::White,
                                     sprites->GetShader(krSpriteShader::Solid));
        video.EndScene();
    }
    benchmark::DoNotOptimize(FinishedBackBuffer(video).Bytes()[0]);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    GiveBackFrameTexture(video, frame);
    return double(kDrawnRaceFrames) / wall;
}

void Floor(benchmark::State& state)
{
    for (auto _ : state)
    {
        const auto begin = std::chrono::steady_clock::now();
        const double fps = FloorFramesPerSecond();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        state.counters["frames per s"] = fps;
        std::printf("nothing drawn at %dx%d (clear, copy to the window, present): %.1f frames per s\n",
                    kDrawnSmall.width, kDrawnSmall.height, fps);
    }
}

void Undrawn(benchmark::State& state)
{
    for (auto _ : state)
    {
        const DrawnRaceFigures race = RaceDrawnOrNot(nullptr);
        if (const char* refusal = RaceRefusal(race, false)) return state.SkipWithError(refusal);
        state.SetIterationTime(race.wall);
        undrawnRate = race.simulated / race.wall;
        state.counters["sim s per wall s"] = undrawnRate;
        std::printf("demo race undrawn, %zu cars: %.1f simulated s in %.2f wall s, %.2f simulated s per "
                    "wall-clock s\n",
                    race.cars, race.simulated, race.wall, undrawnRate);
    }
}

void Drawn(benchmark::State& state, const DrawnSize& size)
{
    for (auto _ : state)
    {
        // Without the demo's shaders the race runs with nothing lit drawn,
        // many times faster than it is.
        if (!std::filesystem::exists(krBuildPath("demo/stage/Shaders")))
            return state.SkipWithError(
                "the demo's data is not built (the demo target): nothing lit would be drawn");
        const DrawnRaceFigures race = RaceDrawnOrNot(&size);
        if (const char* refusal = RaceRefusal(race, true)) return state.SkipWithError(refusal);
        state.SetIterationTime(race.wall);
        const double rate = race.simulated / race.wall;
        const double fps = double(race.frames) / race.wall;
        state.counters["frames per s"] = fps;
        state.counters["times real time"] = rate;
        state.counters["drawn / undrawn"] = undrawnRate > 0.0 ? rate / undrawnRate : 0.0;
        std::printf("demo race drawn at %dx%d, %zu cars: %.1f simulated s in %.2f wall s, %.1f frames per s, "
                    "%.2fx real time (goal at least %.1fx: %s); undrawn %.2fx\n",
                    size.width, size.height, race.cars, race.simulated, race.wall, fps, rate, size.goal,
                    rate >= size.goal ? "met" : "NOT MET", undrawnRate);
    }
}

// The undrawn race runs first: the drawn one's ratio is against it.
BENCHMARK(Undrawn)
    ->Name("demo race drawn/baseline")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Drawn, small, kDrawnSmall)
    ->Name("demo race drawn/ours")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Undrawn)
    ->Name("demo race drawn at the program's size/baseline")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Drawn, program, kDrawnProgram)
    ->Name("demo race drawn at the program's size/ours")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Floor)->Name("nothing drawn/floor")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
