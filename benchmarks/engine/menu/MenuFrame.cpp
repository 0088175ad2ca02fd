// One frame of a menu (input, update, drawing into its off-screen target and
// the stretch over an 800x600 back buffer) whose dialog holds 200 text buttons
// that do not change, in DejaVu Sans at 16 pixels. The baseline draws the same
// 200 texts in the same blocks with DrawTextBlock alone.
#include "benchmarks/engine/menu/MenuBenchScene.h"

namespace menubench
{

namespace
{

void MenuOfTextButtons(benchmark::State& state)
{
    MenuBenchScene scene;
    if (scene.texts.size() != size_t(kButtons))
        return state.SkipWithError("the font or the menu did not load");
    scene.MenuFrame(); // glyph pages and the pooled target are made once
    for (auto _ : state)
        scene.MenuFrame();
}

void TextBlocksAlone(benchmark::State& state)
{
    MenuBenchScene scene;
    if (scene.texts.size() != size_t(kButtons))
        return state.SkipWithError("the font or the menu did not load");
    scene.TextFrame();
    for (auto _ : state)
        scene.TextFrame();
}

} // namespace

BENCHMARK(MenuOfTextButtons)->Name("menu frame of 200 text buttons/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(TextBlocksAlone)->Name("menu frame of 200 text buttons/baseline")->Unit(benchmark::kMillisecond);

} // namespace menubench

RUVEX_BENCHMARK_MAIN();
