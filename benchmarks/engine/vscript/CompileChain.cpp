// Compiling a source of 50,000 relays, each calling the next by name, beside
// compiling ten sources of 5,000 relays: a compile that grows in proportion
// to its nodes takes about as long for both (a ratio near 1), one whose name
// lookups scan every record ten times as long.
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/vscript/compiler/krScriptCompiler.h"
#include "engine/vscript/nodes/krScriptNodes.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/vscript/ScriptSources.h"

namespace
{

constexpr int32_t kLongChain = 50000;
constexpr int32_t kShortChains = 10;

// The compiled size, which the chain fixes.
size_t Compile(const krString& fileName)
{
    krScriptCompiler compiler;
    compiler.ReadScriptXml(fileName);
    krMemoryWriteStream out;
    if (compiler.Link()) compiler.Write(out);
    return out.GetBytes().size();
}

void CompileChains(benchmark::State& state, int32_t chains)
{
    RegisterScriptNodes();
    MemoryFileSystem files;
    files.Put(u"Chain.XML", RelayChainSource(kLongChain / chains));
    const krString name(u"Chain.XML");
    // Header, record table, the root's counts and 16 bytes a node but the last.
    const size_t expected =
        11 + 8 * size_t(kLongChain / chains) + 16 + 16 * size_t(kLongChain / chains - 1) + 4;
    for (auto _ : state)
        for (int32_t i = 0; i < chains; ++i)
            if (Compile(name) != expected) state.SkipWithError("the chain did not compile whole");
    state.SetItemsProcessed(state.iterations() * kLongChain);
}

BENCHMARK_CAPTURE(CompileChains, long, 1)->Name("compiling 50000 relays/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompileChains, short, kShortChains)
    ->Name("compiling 50000 relays/baseline")
    ->Unit(benchmark::kMillisecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
