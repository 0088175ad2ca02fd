// A call through a chain of 1,000 relay nodes of a loaded script, beside 1,000
// calls of one plain function, each through an {object, function} pointer pair
// to the next.
#include "benchmarks/support/PairedReporter.h"
#include "engine/vscript/framework/krScriptMain.h"
#include "engine/vscript/framework/krScriptStage.h"
#include "engine/vscript/nodes/krScriptNodes.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/vscript/XscBuilder.h"

#include <vector>

namespace
{

// Number of relay records in the script and of links in the plain chain; items processed are
// scaled by it, so each reported item is one hop.
constexpr int32_t kChain = 1000;

// Bound as the "Finished" call-out: it increments the int64_t that the void pointer carries, so
// `finished` counts how many times a call reached the end of the chain.
void Count(void* counter, krScheduler&)
{
    ++*static_cast<int64_t*>(counter);
}

void ScriptChain(benchmark::State& state)
{
    RegisterScriptNodes();
    XscBuilder file;
    file.ExportCallIn("Entry", 1, 0).ExportCallOut("Finished");
    // Record r lists {r + 1, 0}, so a call passes through records 1 to kChain in order; for
    // example, record 999 points at 1000, and record 1000 points back at record 0.
    for (int32_t record = 1; record <= kChain; ++record)
    {
        // The last relay calls record 0's call pin of "Finished".
        if (record < kChain)
            file.Node("krScriptDummy").List({{record + 1, 0}});
        else
            file.Node("krScriptDummy").List({{0, 3}});
    }
    MemoryFileSystem files;
    files.Put(u"Chain.XSC", file.Build());
    krScheduler scheduler;
    krScriptStage stage(scheduler);
    krScriptMain* script = krScriptMain::Create();
    stage.Adopt(*script);
    script->LoadCompiledScript(krString(u"Chain.XSC"), scheduler);
    int64_t finished = 0;
    // Bound after loading, with `finished` as the object, so that Count has a counter to
    // increment.
    script->BindCallOut(krString(u"Finished"), &finished, &Count);
    const krString entry(u"Entry");
    for (auto _ : state)
        script->CallIn(scheduler, entry);
    // The scheduler is never ticked, so this expects each CallIn to reach "Finished" before it
    // returns; one count short means a broken chain.
    if (finished != int64_t(state.iterations())) state.SkipWithError("the chain did not finish");
    state.SetItemsProcessed(state.iterations() * kChain);
}

struct Link
{
    // The next link, or null on the last, which ends the recursion.
    const Link* next;
    void (*call)(const Link*, krScheduler&);
};

void CallNext(const Link* link, krScheduler& scheduler)
{
    // Recursion goes kChain frames deep, one indirect call per link, mirroring one relay per
    // script node.
    if (link->next) link->next->call(link->next, scheduler);
}

void PlainChain(benchmark::State& state)
{
    std::vector<Link> links(kChain);
    for (int32_t i = 0; i < kChain; ++i)
        links[size_t(i)] = {i + 1 < kChain ? &links[size_t(i) + 1] : nullptr, &CallNext};
    const Link* first = &links[0];
    // Hides the pointer's origin from the optimizer so the chain of calls cannot be folded away.
    benchmark::DoNotOptimize(first);
    krScheduler scheduler;
    for (auto _ : state)
    {
        first->call(first, scheduler);
        // Forces memory to be treated as changed each pass, so the call cannot be hoisted out of
        // the loop.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kChain);
}

BENCHMARK(ScriptChain)->Name("a call through 1000 nodes/ours");
BENCHMARK(PlainChain)->Name("a call through 1000 nodes/baseline");

} // namespace

RUVEX_BENCHMARK_MAIN();
