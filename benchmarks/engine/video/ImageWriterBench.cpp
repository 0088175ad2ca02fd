// The main thread's cost of saving a 1280 x 720 render target through the
// background writer (copy into a pool surface and queue the job), beside an
// immediate PNG save of the same target, which encodes and writes on the
// calling thread. Between queued saves the workers are left to finish, untimed,
// so that the figure is the queueing alone and not a wait for a free surface.
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/io/krFolderFileSystem.h"
#include "engine/video/krTexture.h"
#include "engine/video/textures/krImageWriter.h"
#include "tests/support/krVideoTestRig.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace
{

// A device, a filled 1280 x 720 render target, and files written below a
// folder of their own.
struct ImageWriterScene
{
    ImageWriterScene()
    {
        folder = std::filesystem::temp_directory_path() / "ruvex_image_writer_bench";
        std::filesystem::create_directories(folder);
        krVariables.Set(krString(u"WritePath"), krString::FromUtf8(folder.string().c_str()));
        krFileSystem::MountFirst(&files);
        const int32_t size[2] = {1280, 720};
        video->CreateRenderer(&window, size, 1);
        krTextureDesc desc;
        desc.Width = desc.AllocWidth = 1280;
        desc.Height = desc.AllocHeight = 720;
        desc.Levels = 1;
        desc.RenderTarget = 1;
        target.reset(video->CreateTexture(&desc, 0));
        const float colour[4] = {0.2f, 0.5f, 0.8f, 1.0f};
        target->Fill(nullptr, colour);
    }
    ~ImageWriterScene()
    {
        StopImageWriter();
        target.reset();
    }

    std::filesystem::path folder;
    krFolderFS files{krString()};
    TestVideoWindow window;
    std::unique_ptr<D3D9Video> video = MakeTestVideo();
    std::unique_ptr<krTexture> target;
};

ImageWriterScene& TheScene()
{
    static ImageWriterScene scene;
    return scene;
}

// False when the workers did not finish within a minute.
bool WaitForWorkers()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (ImageWriterFreeSurfaces() != 64)
    {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void Ours(benchmark::State& state)
{
    ImageWriterScene& scene = TheScene();
    if (!scene.target) return state.SkipWithError("the render target was refused");
    std::filesystem::remove(scene.folder / "Queued.png");
    scene.target->SaveImageQueued(krString(u"Queued.png"), krString(u"png"));
    if (!WaitForWorkers() || !std::filesystem::exists(scene.folder / "Queued.png"))
        return state.SkipWithError("the queued save wrote no file");
    for (auto _ : state)
    {
        scene.target->SaveImageQueued(krString(u"Queued.png"), krString(u"png"));
        state.PauseTiming();
        const bool finished = WaitForWorkers();
        state.ResumeTiming();
        if (!finished) return state.SkipWithError("the workers did not finish");
    }
}

void Baseline(benchmark::State& state)
{
    ImageWriterScene& scene = TheScene();
    if (!scene.target) return state.SkipWithError("the render target was refused");
    std::filesystem::remove(scene.folder / "Immediate.png");
    scene.target->SaveImage(krString(u"Immediate.png"), krString(u"png.immediate"));
    if (!std::filesystem::exists(scene.folder / "Immediate.png"))
        return state.SkipWithError("the save wrote no file");
    for (auto _ : state)
        scene.target->SaveImage(krString(u"Immediate.png"), krString(u"png.immediate"));
}

} // namespace

BENCHMARK(Ours)->Name("save_1280x720_render_target_png/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Baseline)->Name("save_1280x720_render_target_png/baseline")->Unit(benchmark::kMillisecond);

RUVEX_BENCHMARK_MAIN();
