// One frame of the world objects of generated city levels on the recording
// device: the visibility tests that submit the objects' instances, the camera
// parameters, the instance fill, the world draw and the release. One frame of
// 20,000 objects against twenty frames of 1,000, so both runs test as many
// objects and the ratio is that of the time per object (goal: at most 1.5).
#include "benchmarks/support/PairedReporter.h"
#include "engine/runtime/krEngine.h"
#include "game/camera/krCamera.h"
#include "game/root/context/krGameContext.h"
#include "game/root/layer/krGameLayer.h"
#include "game/world/krWorldScene.h"
#include "game/world/objects/krWorldRender.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"
#include "tests/support/krGameWorldMakers.h"
#include "tests/support/krTestFileSystem.h"
#include "tests/support/krVideoTestRig.h"
#include "tools/level/LevelFixtures.h"
#include "tools/level/LevelWriter.h"

#include <memory>
#include <string>

namespace
{

constexpr int32_t kWorldObjectFrameLargeCity = 20000;
constexpr int32_t kWorldObjectFrameSmallCity = 1000;

// A loaded city on a windowed recording device and a camera before it looking
// across it over a wide field, which sees every object.
struct CityFrame
{
    explicit CityFrame(int32_t objects)
    {
        const std::vector<uint8_t> bytes = levelfile::WriteLevel(levelfile::CityLevel(objects)).bytes;
        files.Put(u"Maps\\City.KRW", std::string(bytes.begin(), bytes.end()));
        std::unique_ptr<D3D9Video> owned = MakeTestVideo();
        video = owned.get();
        engine.Init(std::move(owned), nullptr, nullptr);
        CreateTestRenderer(*video, window, 64, 64);
        video->GetDevice()->GetRecorder().SetEnabled(false);
        context.CreateNetSessions();
        context.gameLayer = std::make_unique<krGameLayer>(&context, krString(u"Maps\\City.KRW"),
                                                          krString(u"Scripts\\City.krScript"), true);
        context.gameLayer->LoadStep();
        world = context.gameLayer->World.get();
        camera.position = {1500.0f, 200.0f, -3000.0f, 0.0f};
        // Half a turn about y: the identity looks along -z.
        camera.orientation = krQuaternion{0.0f, 1.0f, 0.0f, 0.0f};
        camera.SetFov(2.6f);
        const int32_t viewport[4] = {0, 0, 64, 64};
        camera.SetViewport(viewport);
        camera.SetFarClip(100000.0f);
        camera.Update();
    }
    ~CityFrame() { context.gameLayer.reset(); }

    // The instances the frame submitted.
    int32_t Run()
    {
        video->BeginScene();
        world->Collect(&camera);
        krRenderContext pass{};
        pass.camera = &camera;
        pass.passBit = 1;
        world->RenderVisibleSet(pass, &world->mainVisibleSet);
        const int32_t instances = world->mainVisibleSet.grid.instanceCount;
        world->FinishFrame(&camera);
        video->EndScene();
        return instances;
    }

    ShaderTestMount shaders;
    MemoryFileSystem files;
    TestVideoWindow window;
    krEngine engine;
    D3D9Video* video = nullptr;
    krGameContext context{engine};
    krWorldScene* world = nullptr;
    krCamera camera;
};

void Frames(benchmark::State& state, int32_t objects, int32_t frames)
{
    CityFrame city(objects);
    // The city alternates ground, which draws nothing, and building objects.
    if (city.Run() != objects / 2)
    {
        state.SkipWithError("the camera does not see every building");
        return;
    }
    for (auto _ : state)
        for (int32_t i = 0; i < frames; ++i)
            benchmark::DoNotOptimize(city.Run());
    state.counters["per object"] =
        benchmark::Counter(double(objects) * frames,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void WorldObjectFrameLargeCity(benchmark::State& state)
{
    Frames(state, kWorldObjectFrameLargeCity, 1);
}

void SmallCity(benchmark::State& state)
{
    Frames(state, kWorldObjectFrameSmallCity, kWorldObjectFrameLargeCity / kWorldObjectFrameSmallCity);
}

BENCHMARK(WorldObjectFrameLargeCity)
    ->Name("world objects frame of 20,000 objects/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SmallCity)->Name("world objects frame of 20,000 objects/baseline")->Unit(benchmark::kMillisecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
