// One idle pass of the editor beside the game: the engine's frame of the demo
// race (eight cars stepped 1/60 s and drawn headless on OpenGL at 640 x 360,
// llvmpipe without a GPU, as the drawn-race benchmark draws it) and the
// editor's frame of the demo mission's graph in its main frame, drawn through
// the ImGui backend on a device of its own at 800 x 600; beside it the same
// race's frames alone. Printed: both frame times and their ratio (goal: at
// most 1.5).
#include "benchmarks/support/DemoRaceScripts.h"
#include "benchmarks/support/PairedReporter.h"
#include "editor/CRelationalEditorDoc.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/CToolPaletteDlg.h"
#include "editor/shell/krEditorResources.h"
#include "engine/core/math/krRandom.h"
#include "game/root/context/krSinglePlayerGame.h"
#include "game/root/layer/krGameLayer.h"
#include "platform/ui/Application.h"
#include "platform/ui/DocTemplate.h"
#include "platform/uiimgui/ImGuiBackend.h"
#include "tests/game/modes/krDemoRaceRig.h"
#include "tests/game/root/frame/krDrawnDemoRace.h"
#include "tests/support/krSourceRoot.h"
#include "tests/support/krTestFileSystem.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace
{

constexpr size_t kIdleRaceCars = 8;
constexpr float kIdleStep = 1.0f / 60.0f;
constexpr int kIdleFrames = 600;
constexpr double kIdleGoal = 1.5;

// The editor's application on the ImGui backend, the demo mission open in it.
class EditorOnDemo
{
public:
    // Empty when it stands; else why not.
    std::string Open(const std::vector<uint8_t>& mission)
    {
        ui::ImGuiBackendOptions options;
        options.width = 800;
        options.height = 600;
        options.fixedFrameTime = 1.0 / 60.0;
        std::string why;
        backend_ = ui::ImGuiBackend::Create(options, why);
        if (!backend_) return "the ImGui backend cannot be made: " + why;
        app_.MakeCurrent();
        app_.SetBackend(backend_.get());
        CToolPaletteDlg::The().MarkCreated();
        frame_ = new CMainFrame;
        if (!frame_->LoadFrame(EditorFrameResources(), ui::kWsOverlappedWindow | ui::kWsVisible))
            return "the editor's main frame was not made";
        app_.SetMainWindow(frame_);
        app_.AddDocTemplate(MakeMissionDocTemplate());
        files_.Put(u"Scripts\\Demo.krScript", std::string(mission.begin(), mission.end()));
        app_.OpenDocumentFile("Scripts\\Demo.krScript");
        const auto& documents = app_.GetDocTemplates()[0]->GetDocuments();
        const auto* document =
            documents.empty() ? nullptr : dynamic_cast<CRelationalEditorDoc*>(documents[0]);
        nodes = document ? document->nodes.size() : 0;
        if (nodes < 20) return "the demo mission did not open in the editor";
        return {};
    }
    ~EditorOnDemo()
    {
        if (!backend_) return;
        app_.CloseAllDocuments();
        if (frame_ && app_.GetMainWindow()) frame_->DestroyWindow();
        app_.SetBackend(nullptr);
    }

    // The editor's own part of an idle pass: its windows' frame, and what it posted.
    void Pass()
    {
        backend_->Present(app_);
        app_.PumpAll();
    }
    int64_t Frames() const { return backend_ ? backend_->GetFramesDrawn() : 0; }

    size_t nodes = 0;

private:
    MemoryFileSystem files_;
    std::unique_ptr<ui::ImGuiBackend> backend_;
    ui::Application app_;
    CMainFrame* frame_ = nullptr;
};

struct IdleFigures
{
    double wall = 0.0;
    int frames = 0;
    size_t cars = 0;
    bool onGl = false;
    size_t nodes = 0;
    int64_t editorFrames = 0;
};

// Frames of the race, each with the editor's pass after it when there is an editor.
IdleFigures RaceFrames(bool withEditor, std::string& refusal)
{
    IdleFigures figures;
    const drawndemo::DemoDataFolders data;
    drawndemo::GlobalGlVideo gl(640, 360);
    const std::vector<uint8_t> mission = mission::DemoMission();
    demorace::DemoRaceRig demo(mission, bench::DemoRaceScripts(), kIdleRaceCars, &krEngine::Global());
    demo.rig.Set(u"FixedFPS", u"60");
    demo.rig.Set(u"SHOWLOADING", u"0");
    AppendSinglePlayerSetups(demo.rig.context.playerSetups);
    EditorOnDemo editor;
    if (withEditor)
    {
        refusal = editor.Open(mission);
        if (!refusal.empty()) return figures;
    }
    SeedRandom(7);
    demo.Start();
    krGameLayer* layer = demo.rig.Layer();
    const auto begin = std::chrono::steady_clock::now();
    for (; layer && figures.frames < kIdleFrames; ++figures.frames)
    {
        layer->Update(kIdleStep);
        drawndemo::DrawFrame(*gl.video, *layer);
        if (withEditor) editor.Pass();
    }
    benchmark::DoNotOptimize(FinishedBackBuffer(*gl.video).Bytes()[0]);
    figures.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    figures.cars = demo.Cars().size();
    figures.onGl = gl.onGl;
    figures.nodes = editor.nodes;
    figures.editorFrames = editor.Frames();
    if (figures.cars != kIdleRaceCars)
        refusal = "the race's cars were not made";
    else if (figures.frames != kIdleFrames)
        refusal = "the race stopped before its frames";
    else if (!figures.onGl)
        refusal = "no OpenGL context: the race would be drawn on the CPU";
    else if (withEditor && figures.editorFrames < kIdleFrames)
        refusal = "the editor drew fewer frames than the race";
    return figures;
}

double raceFrameMs = 0.0;

void Idle(benchmark::State& state, bool withEditor)
{
    for (auto _ : state)
    {
        if (!std::filesystem::exists(krBuildPath("demo/stage/Shaders")))
            return state.SkipWithError(
                "the demo's data is not built (the demo target): nothing lit would be drawn");
        std::string refusal;
        const IdleFigures figures = RaceFrames(withEditor, refusal);
        if (!refusal.empty()) return state.SkipWithError(refusal.c_str());
        state.SetIterationTime(figures.wall);
        const double frameMs = 1000.0 * figures.wall / double(figures.frames);
        state.counters["ms per frame"] = frameMs;
        if (!withEditor)
        {
            raceFrameMs = frameMs;
            std::printf("demo race, %zu cars, drawn at 640x360: %.2f ms per engine frame\n", figures.cars,
                        frameMs);
            continue;
        }
        const double ratio = raceFrameMs > 0.0 ? frameMs / raceFrameMs : 0.0;
        state.counters["idle pass / engine frame"] = ratio;
        std::printf(
            "editor idle pass (engine frame + the demo mission's %zu nodes through ImGui at 800x600): "
            "%.2f ms; engine frame alone %.2f ms; ratio %.3f (goal at most %.1f: %s)\n",
            figures.nodes, frameMs, raceFrameMs, ratio, kIdleGoal,
            ratio > 0.0 && ratio <= kIdleGoal ? "met" : "NOT MET");
    }
}

// The race alone first: the idle pass's ratio is against it.
BENCHMARK_CAPTURE(Idle, race, false)
    ->Name("editor idle pass on the demo race/baseline")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Idle, editor, true)
    ->Name("editor idle pass on the demo race/ours")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
