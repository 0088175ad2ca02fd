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
// nothing drawn, the floor any drawn frame on the device stands on; and at
// 640 x 360 the race with the demo's race HUD (its HUD script's createhud of
// Menu\HUD_Race.krMenu) and map beside the same race with "HUDEnabled" 0 and
// "HUDMapEnabled" 0: both frame rates and their ratio (goal: at most 1.1).
#include "benchmarks/support/DemoRaceScripts.h"
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/math/krRandom.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "game/fx/lighting/krLightingTargets.h"
#include "game/hud/krGameHUD.h"
#include "game/hud/krHUDMap.h"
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

// The HUD as the program makes it (the world's HUD and map, createhud and the
// racing HUD's menu functions), or none: the races without it draw the world
// alone, as they always have.
enum class DemoHud
{
    None,
    Shown,
    Hidden, // made, but "HUDEnabled" 0 and "HUDMapEnabled" 0
};

void MakeDemoHud(demorace::DemoRaceRig& demo, DemoHud hud)
{
    if (hud == DemoHud::None) return;
    drawndemo::RegisterRaceHud(demo.host);
    const char16_t* on = hud == DemoHud::Shown ? u"1" : u"0";
    demo.rig.Set(u"HUDEnabled", on);
    demo.rig.Set(u"HUDMapEnabled", on);
}

// Simulated seconds per wall-clock second of the undrawn race, for the ratio.
double undrawnRate = 0.0;
// Frames per second of the race with the HUD made but hidden, for the ratio.
double hudHiddenFps = 0.0;

struct DrawnRaceFigures
{
    double simulated;
    double wall;
    int frames;
    size_t cars;
    // The frames were drawn on OpenGL (not on the CPU, which draws no lit world).
    bool onGl;
    // The menus on the HUD and whether the HUD's map has its texture, at the end.
    size_t hudMenus;
    bool mapTextured;
};

bool HudMapTextured(krNetScene* scene)
{
    std::vector<krMessageReceiver*> found;
    if (scene) scene->FindAllEntitiesOfClass(found, krHUDMap::ClassId);
    return found.size() == 1 && static_cast<krHUDMap*>(found[0])->GetMapTexture();
}

// Null size: undrawn.
DrawnRaceFigures RaceDrawnOrNot(const DrawnSize* size, DemoHud hud = DemoHud::None)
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
    MakeDemoHud(demo, hud);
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
    const size_t hudMenus = krGameHUD::Current ? krGameHUD::Current->GetElements().size() : 0;
    return {
        double(frames) * double(kDrawnRaceStep), wall, frames, demo.Cars().size(), gl && gl->onGl, hudMenus,
        HudMapTextured(demo.rig.Scene())};
}

// The race as it must have run for its figures to count.
const char* RaceRefusal(const DrawnRaceFigures& race, bool drawn)
{
    if (race.cars != kDrawnRaceCars) return "the race's cars were not made";
    if (race.frames != kDrawnRaceFrames) return "the race stopped before its frames";
    if (drawn && !race.onGl) return "no OpenGL context: the race would be drawn on the CPU";
    return nullptr;
}

// The HUD race as it must have run: the race HUD's menu made by the HUD
// script's createhud, and when shown the map with its texture.
const char* HudRaceRefusal(const DrawnRaceFigures& race, DemoHud hud)
{
    if (const char* refusal = RaceRefusal(race, true)) return refusal;
    if (race.hudMenus == 0) return "the HUD script's createhud made no menu (Menu\\HUD_Race.krMenu)";
    if (hud == DemoHud::Shown && !race.mapTextured) return "the HUD's map was not made or has no texture";
    return nullptr;
}

// Without the demo's shaders the race runs with nothing lit drawn, many times
// faster than it is.
const char* DemoDataRefusal()
{
    if (!std::filesystem::exists(krBuildPath("demo/stage/Shaders")))
        return "the demo's data is not built (the demo target): nothing lit would be drawn";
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
        if (const char* refusal = DemoDataRefusal()) return state.SkipWithError(refusal);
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

void DrawnHud(benchmark::State& state, DemoHud hud)
{
    for (auto _ : state)
    {
        if (const char* refusal = DemoDataRefusal()) return state.SkipWithError(refusal);
        const DrawnRaceFigures race = RaceDrawnOrNot(&kDrawnSmall, hud);
        if (const char* refusal = HudRaceRefusal(race, hud)) return state.SkipWithError(refusal);
        state.SetIterationTime(race.wall);
        const double fps = double(race.frames) / race.wall;
        state.counters["frames per s"] = fps;
        if (hud == DemoHud::Hidden)
        {
            hudHiddenFps = fps;
            std::printf(
                "demo race drawn at %dx%d, %zu cars, HUDEnabled 0 and HUDMapEnabled 0: %.1f frames per s\n",
                kDrawnSmall.width, kDrawnSmall.height, race.cars, fps);
            continue;
        }
        const double ratio = hudHiddenFps > 0.0 ? hudHiddenFps / fps : 0.0;
        state.counters["without / with HUD"] = ratio;
        std::printf("demo race drawn at %dx%d, %zu cars, with the race HUD and map: %.1f frames per s; "
                    "without them %.1f frames per s; ratio %.3f (goal at most 1.1: %s)\n",
                    kDrawnSmall.width, kDrawnSmall.height, race.cars, fps, hudHiddenFps, ratio,
                    ratio > 0.0 && ratio <= 1.1 ? "met" : "NOT MET");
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
// The race without the HUD first: the HUD's ratio is against it.
BENCHMARK_CAPTURE(DrawnHud, hidden, DemoHud::Hidden)
    ->Name("demo race drawn with the HUD and map/baseline")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawnHud, shown, DemoHud::Shown)
    ->Name("demo race drawn with the HUD and map/ours")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Floor)->Name("nothing drawn/floor")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
