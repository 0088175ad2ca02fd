// One menu frame of a multi-choice list of 100 choices whose items function, a
// krLuaFunc, answers the same 100 names on every update and render, beside the
// same list with its choices made once and no items function. The goal: at
// most three times the plain frame.
#include "benchmarks/engine/menu/MenuBenchScene.h"
#include "engine/menu/krMultiList.h"
#include "tests/engine/menuscript/krMenuScriptRig.h"

namespace menubench
{

namespace
{

constexpr int kChoices = 100;

constexpr char kListMenu[] =
    "<krDialog><Size x=\"800\" y=\"600\"/>"
    "<krMultiList><Ref IntName=\"BenchList\"/><Size x=\"400\" y=\"600\"/><Items Func=\"krLuaFunc\" "
    "Command=\"return BenchNames\" Template=\"BenchChoice.krMenu\" OffsetY=\"6\"/></krMultiList></krDialog>";
constexpr char kChoice[] =
    "<krPanel><Pos x=\"10\" y=\"0\"/><Size x=\"380\" y=\"20\"/><krTextButton><Size x=\"380\" y=\"20\"/><Font "
    "Func=\"MenuBenchFont\"/><Text Key=\"Line of the standings\" Align=\"Left\"/></krTextButton></krPanel>";

void ScriptListFrameRun(benchmark::State& state, bool itemsFunction)
{
    MenuScriptRig script;
    script.Run("BenchNames = {} for i = 1, 100 do BenchNames[i] = 'Choice' .. i end");
    MenuBenchScene scene({}, {{u"Bench.krMenu", kListMenu}, {u"BenchChoice.krMenu", kChoice}});
    auto* list = static_cast<krMultiList*>(krGameMenuItem::FindByIntName(krString(u"BenchList")));
    if (list == nullptr || !list->IsKindOf(krMultiList::ClassId) || list->ItemCount() != kChoices)
        return state.SkipWithError("the list or its choices did not load");
    if (!itemsFunction) list->itemsFunction = krMenuFuncEntry();
    scene.MenuFrame();
    for (auto _ : state)
        scene.MenuFrame();
    if (list->ItemCount() != kChoices) state.SkipWithError("the choices changed");
}

void ScriptedChoices(benchmark::State& state)
{
    ScriptListFrameRun(state, true);
}

void FixedChoices(benchmark::State& state)
{
    ScriptListFrameRun(state, false);
}

} // namespace

BENCHMARK(ScriptedChoices)
    ->Name("menu frame of a list of 100 script choices/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FixedChoices)
    ->Name("menu frame of a list of 100 script choices/baseline")
    ->Unit(benchmark::kMillisecond);

} // namespace menubench

RUVEX_BENCHMARK_MAIN();
