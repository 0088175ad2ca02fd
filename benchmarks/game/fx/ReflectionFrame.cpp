// One frame of the demo on the OpenGL backend (llvmpipe without a GPU): the
// demo race of the golden frame, lit with the demo's shadows and post effects
// at 640 x 360, drawn with "ReflectionQuality" 1 (the cube redrawn at every
// view) beside the same frame with 0 (drawn once, then kept), in one run;
// goal: a ratio of at most 4.
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/config/krVariables.h"
#include "tests/game/root/frame/krDemoRaceFrameRig.h"

#include <cstdio>
#include <memory>

namespace
{
// The race is set up once; both cases draw the same frame of it.
std::unique_ptr<drawndemo::DemoRaceFrame> demoFrame;

drawndemo::DemoRaceFrame* DemoFrame()
{
    if (!demoFrame)
    {
        demoFrame = std::make_unique<drawndemo::DemoRaceFrame>(
            640, 360,
            std::vector<drawndemo::DemoRaceFrame::Setting>{{u"FixedFPS", u"60"},
                                                           {u"DynamicShadows", u"1"},
                                                           {u"PostFX", u"1"},
                                                           {u"MotionBlur", u"1"},
                                                           {u"SHOWLOADING", u"0"}});
        if (!demoFrame->failure.empty()) std::printf("demo frame: %s\n", demoFrame->failure.c_str());
    }
    return demoFrame->failure.empty() ? demoFrame.get() : nullptr;
}

void RunReflectionFrames(benchmark::State& state, const char16_t* quality)
{
    drawndemo::DemoRaceFrame* frame = DemoFrame();
    if (!frame)
    {
        state.SkipWithError("the demo frame could not be set up");
        return;
    }
    krVariables.Set(krString(u"ReflectionQuality"), krString(quality));
    D3D9Video& video = *frame->gl.video;
    // The first frame compiles every program it draws with (and with 0 draws
    // the cube once); what is timed is the frame the game draws again and again.
    frame->Draw();
    benchmark::DoNotOptimize(FinishedBackBuffer(video).Bytes()[0]);
    for (auto _ : state)
    {
        frame->Draw();
        // Reading a pixel waits for the drawing.
        benchmark::DoNotOptimize(FinishedBackBuffer(video).Bytes()[0]);
    }
    state.SetItemsProcessed(state.iterations());
}

void OursReflectionFrame(benchmark::State& state)
{
    RunReflectionFrames(state, u"1");
}

void BaselineReflectionFrame(benchmark::State& state)
{
    RunReflectionFrames(state, u"0");
}

BENCHMARK(OursReflectionFrame)
    ->Name("demo frame with the reflection cube redrawn/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BaselineReflectionFrame)
    ->Name("demo frame with the reflection cube redrawn/baseline")
    ->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    const int result = bench::RunPaired(argc, argv);
    // The race and its device go before the program's globals do.
    demoFrame.reset();
    return result;
}
