// One frame of a small generated scene on the OpenGL backend (llvmpipe
// without a GPU): a room, a reflecting sphere and a ground, drawn with
// "ReflectionQuality" 1 (the cube redrawn every frame) beside the same frame
// with 0 (drawn once, then kept); goal: a ratio of at most 4.
#include "benchmarks/support/PairedReporter.h"
#include "tests/game/fx/environment/krReflectionRoom.h"

namespace
{
void RunReflectionFrames(benchmark::State& state, int32_t quality)
{
    reflectionroom::Room room(320, 240, quality);
    // The first frame compiles every program it draws with; what is timed
    // is the frame the game draws again and again.
    room.Frame();
    benchmark::DoNotOptimize(FinishedBackBuffer(*room.video).Bytes()[0]);
    for (auto _ : state)
    {
        room.Frame();
        // Reading a pixel waits for the drawing.
        benchmark::DoNotOptimize(FinishedBackBuffer(*room.video).Bytes()[0]);
    }
    state.SetItemsProcessed(state.iterations());
}

void OursReflectionFrame(benchmark::State& state)
{
    RunReflectionFrames(state, 1);
}

void BaselineReflectionFrame(benchmark::State& state)
{
    RunReflectionFrames(state, 0);
}

BENCHMARK(OursReflectionFrame)
    ->Name("frame with the reflection cube redrawn/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BaselineReflectionFrame)
    ->Name("frame with the reflection cube redrawn/baseline")
    ->Unit(benchmark::kMillisecond);
} // namespace

RUVEX_BENCHMARK_MAIN();
