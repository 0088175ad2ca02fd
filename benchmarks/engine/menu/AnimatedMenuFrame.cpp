// One menu frame of 200 text buttons, each sliding in ("Smooth"), fading
// ("Linear") and shrinking (scaling "Shrink") under a name of its own, beside the
// same 200 buttons without links. The goal: at most twice the plain frame.
#include "benchmarks/engine/menu/MenuBenchScene.h"
#include "engine/menu/krFadeFunc.h"
#include "engine/menu/krScalingFunc.h"
#include "engine/menu/krSlidingFunc.h"

namespace menubench
{

namespace
{

// Long runs, so every link is still moving while the benchmark measures, and
// starting at full size, in place and opaque, so every button still draws its text.
constexpr char kLinks[] =
    "<Pos Name=\"S{i}\" Func=\"krSlidingFunc\"/><Update Name=\"S{i}\" Interpolator=\"Smooth\" x0=\"0\" "
    "x1=\"10\" Time=\"1000\" Func=\"krSlidingFunc\"/><Color Name=\"F{i}\" Func=\"krFadeFunc\"/><Update "
    "Name=\"F{i}\" Interpolator=\"Linear\" Color0=\"1,1,1,1\" Color1=\"1,1,1,0.5\" Time=\"1000\" "
    "Func=\"krFadeFunc\"/><RenderSetup Name=\"Z{i}\" Func=\"krScalingFunc\"/><Update Name=\"Z{i}\" "
    "Type=\"Shrink\" Time=\"1000\" Func=\"krScalingFunc\"/>";

struct AnimationFunctions
{
    AnimationFunctions()
    {
        RegisterMenuFunc(&sliding);
        RegisterMenuFunc(&fade);
        RegisterMenuFunc(&scaling);
    }
    ~AnimationFunctions()
    {
        UnregisterMenuFunc(&sliding);
        UnregisterMenuFunc(&fade);
        UnregisterMenuFunc(&scaling);
    }
    AnimationFunctions(const AnimationFunctions&) = delete;
    AnimationFunctions& operator=(const AnimationFunctions&) = delete;

    krSlidingFunc sliding;
    krFadeFunc fade;
    krScalingFunc scaling;
};

void Run(benchmark::State& state, const std::string& links)
{
    AnimationFunctions functions;
    MenuBenchScene scene(links);
    if (scene.texts.size() != size_t(kButtons))
        return state.SkipWithError("the font or the menu did not load");
    scene.MenuFrame();
    for (auto _ : state)
        scene.MenuFrame();
}

void AnimatedButtons(benchmark::State& state)
{
    Run(state, kLinks);
}

void PlainButtons(benchmark::State& state)
{
    Run(state, {});
}

} // namespace

BENCHMARK(AnimatedButtons)->Name("menu frame of 200 animated buttons/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(PlainButtons)->Name("menu frame of 200 animated buttons/baseline")->Unit(benchmark::kMillisecond);

} // namespace menubench

RUVEX_BENCHMARK_MAIN();
