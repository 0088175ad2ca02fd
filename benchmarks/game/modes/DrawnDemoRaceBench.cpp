// The demo race of eight cars as the run command races it (the whole-race
// benchmark's rig), drawn headless on the OpenGL backend (llvmpipe without a
// GPU) at 640 x 360 with the demo's shaders, textures and lit meshes,
// shadows, post effects, motion blur and the drawing settings of the demo's
// start-up, for 20 simulated seconds; as in the program under the demo's
// "FixedFPS" 60, one world step and one drawn frame after the other, as fast
// as frames are made. Beside it
// the same race undrawn (no video device) as long. Printed: frames per second
// drawn, simulated seconds per wall-clock second of both and their ratio;
// goal: the drawn race at least a tenth as fast as the undrawn one. Also
// printed: the frames per second of a frame with nothing drawn, the floor
// any drawn frame on the device stands on.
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
#include <memory>

namespace
{

constexpr size_t kDrawnRaceCars = 8;
constexpr float kDrawnRaceStep = 1.0f / 60.0f;
constexpr int kDrawnRaceFrames = 20 * 60;
constexpr int32_t kDrawnWidth = 640;
constexpr int32_t kDrawnHeight = 360;

// What the demo's start-up (demo/data/Scripts/Demo.lua) sets for drawing its
// race beyond the switches both races share: the frame the size of the
// window (so the alpha layer takes the renderer's own scale of it), small
// shadow cascades, grass out to where the chase camera looks and the drivers
// at the demo's scale.
void SetDemoDrawing(demorace::DemoRaceRig& demo)
{
    demo.rig.Set(u"VideoMode", u"window");
    demo.rig.Set(u"ResX", krString::Format(u"%d", kDrawnWidth).CStr());
    demo.rig.Set(u"ResY", krString::Format(u"%d", kDrawnHeight).CStr());
    demo.rig.Set(u"ShadowSize", u"256");
    demo.rig.Set(u"FoliageRange", u"250");
    demo.rig.Set(u"CharacterScale", u"10");
}

// Simulated seconds per wall-clock second of the undrawn race, for the ratio.
double undrawnRate = 0.0;

struct DrawnRaceFigures
{
    double simulated;
    double wall;
    int frames;
    size_t cars;
};

DrawnRaceFigures RaceDrawnOrNot(bool drawn)
{
    const drawndemo::DemoDataFolders data;
    // The renderers draw with the program's engine: the drawn race runs on it.
    std::unique_ptr<drawndemo::GlobalGlVideo> gl;
    if (drawn) gl = std::make_unique<drawndemo::GlobalGlVideo>(kDrawnWidth, kDrawnHeight);
    demorace::DemoRaceRig demo(mission::DemoMission(), bench::DemoRaceScripts(), kDrawnRaceCars,
                               drawn ? &krEngine::Global() : nullptr);
    demo.rig.Set(u"FixedFPS", u"60");
    demo.rig.Set(u"DynamicShadows", u"1");
    demo.rig.Set(u"PostFX", u"1");
    demo.rig.Set(u"MotionBlur", u"1");
    // Loaded at once, as without a device, not behind the loading screen.
    demo.rig.Set(u"SHOWLOADING", u"0");
    if (drawn) SetDemoDrawing(demo);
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
    return {double(frames) * double(kDrawnRaceStep), wall, frames, demo.Cars().size()};
}

// The frames the race's drawing cannot go below: the frame's target cleared,
// copied to the window as the renderer copies rt0 and presented (which reads
// the back buffer back), nothing drawn into it.
double FloorFramesPerSecond()
{
    // The copy's sprite shader comes with the demo's data.
    const drawndemo::DemoDataFolders data;
    drawndemo::GlobalGlVideo gl(kDrawnWidth, kDrawnHeight);
    D3D9Video& video = *gl.video;
    krTexture* frame = AcquireFrameTexture(video, lighting_targets::kColourFormat, kDrawnWidth, kDrawnHeight);
    PrepareForSampling(frame);
    krSpriteRenderer* sprites = krEngine::Global().GetSpriteRenderer();
    const float whole[4] = {0.0f, 0.0f, float(kDrawnWidth), float(kDrawnHeight)};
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
                    kDrawnWidth, kDrawnHeight, fps);
    }
}

void Undrawn(benchmark::State& state)
{
    for (auto _ : state)
    {
        const DrawnRaceFigures race = RaceDrawnOrNot(false);
        state.SetIterationTime(race.wall);
        undrawnRate = race.simulated / race.wall;
        state.counters["sim s per wall s"] = undrawnRate;
        std::printf("demo race undrawn, %zu cars: %.1f simulated s in %.2f wall s, %.2f simulated s per "
                    "wall-clock s\n",
                    race.cars, race.simulated, race.wall, undrawnRate);
    }
}

void Drawn(benchmark::State& state)
{
    for (auto _ : state)
    {
        const DrawnRaceFigures race = RaceDrawnOrNot(true);
        state.SetIterationTime(race.wall);
        const double rate = race.simulated / race.wall;
        const double fps = double(race.frames) / race.wall;
        const double ratio = undrawnRate > 0.0 ? rate / undrawnRate : 0.0;
        state.counters["frames per s"] = fps;
        state.counters["sim s per wall s"] = rate;
        state.counters["drawn / undrawn"] = ratio;
        std::printf("demo race drawn at %dx%d, %zu cars: %.1f simulated s in %.2f wall s, %.1f frames per s, "
                    "%.2f simulated s per wall-clock s; undrawn %.2f; ratio %.3f (goal at least 0.1)\n",
                    kDrawnWidth, kDrawnHeight, race.cars, race.simulated, race.wall, fps, rate, undrawnRate,
                    ratio);
    }
}

// The undrawn race runs first: the drawn one's ratio is against it.
BENCHMARK(Undrawn)
    ->Name("demo race drawn/baseline")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Drawn)->Name("demo race drawn/ours")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Floor)->Name("nothing drawn/floor")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
