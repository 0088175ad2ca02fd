// Graphs from data may loop: calls and reads that go on without end stop with
// one console line, and events that keep queueing themselves for the tick being
// processed wait for the next.
#include "engine/core/math/krVertex.h"
#include "tests/engine/vscript/krScriptFileFixtures.h"
#include "tests/engine/vscript/krScriptTestRig.h"

namespace
{

using ScriptRunTest = ScriptTest;

constexpr char16_t kStopped[] = u"^1A visual script calls too deep or too long";

TEST_F(ScriptRunTest, CallsThatLoopOrFanOutWithoutEndStopOnceAnEntry)
{
    XscBuilder file;
    // A relay that calls itself; one that calls itself twice; a sum that adds
    // itself; a transform of itself, the read with the largest frames, which
    // the stack holds as deep as the bound lets it go.
    file.ExportCallIn("Loop", 1, 0).ExportCallIn("Fan", 2, 0).ExportDataOut("Sum", 3, 0);
    file.ExportDataOut("Turned", 4, 0);
    file.Node("krScriptDummy").List({{1, 0}});
    file.Node("krScriptDummy").List({{2, 0}, {2, 0}});
    file.Node("krScriptNumberAdd").Ref(3, 0).Ref(3, 0);
    file.Node("krScriptVectorTransform34").Ref(4, 0).NoRef();
    krScriptMain& script = Load(file);
    for (const char16_t* entry : {u"Loop", u"Fan"})
    {
        Call(script, entry);
        Call(script, entry);
    }
    EXPECT_EQ(Read<int32_t>(script, u"Sum", 5), 0);
    EXPECT_EQ(Read<krVertex>(script, u"Turned", krVertex{1, 2, 3, 0}).x, 0.0f);
    EXPECT_EQ(console.Count(kStopped), 6);
}

// A relay's call of its one target is its last act: a chain of them takes
// steps, not levels, however long, in every build.
TEST_F(ScriptRunTest, ALongChainRunsWhole)
{
    XscBuilder file;
    file.ExportCallIn("Entry", 1, 0).ExportCallOut("Finished");
    constexpr int32_t kChain = 10000;
    for (int32_t record = 1; record < kChain; ++record)
        file.Node("krScriptDummy").List({{record + 1, 0}});
    file.Node("krScriptDummy").List({{0, scriptpin::OnCall(0)}});
    krScriptMain& script = Load(file);
    ScriptCallLog& finished = Hear(script, u"Finished");
    Call(script, u"Entry");
    EXPECT_EQ(finished.Count(), 1u);
    EXPECT_EQ(console.Count(kStopped), 0);
}

// Calls that wait for what they call, and reads, go one level deeper each;
// the host's call or read is the first level. A nesting as deep as the bound
// runs whole, one level more stops.
TEST_F(ScriptRunTest, NestingStopsOneLevelPastTheBound)
{
    constexpr int32_t kDeepest = krScriptLimits::kMaxLevels - 1;
    for (const int32_t nodes : {kDeepest, kDeepest + 1})
    {
        SCOPED_TRACE(nodes);
        const int stoppedBefore = console.Count(kStopped);
        // Each relay calls the next, then "After".
        XscBuilder calls;
        calls.ExportCallIn("Entry", 1, 0).ExportCallOut("Finished").ExportCallOut("After");
        for (int32_t record = 1; record < nodes; ++record)
            calls.Node("krScriptDummy").List({{record + 1, 0}, {0, scriptpin::OnCall(1)}});
        calls.Node("krScriptDummy").List({{0, scriptpin::OnCall(0)}, {0, scriptpin::OnCall(1)}});
        krScriptMain& called = Load(calls);
        ScriptCallLog& finished = Hear(called, u"Finished");
        ScriptCallLog& after = Hear(called, u"After");
        Call(called, u"Entry");

        // Each sum adds the next to 0; the last adds a 1.
        XscBuilder reads;
        reads.ExportDataOut("Sum", 1, 0);
        for (int32_t record = 1; record < nodes; ++record)
            reads.Node("krScriptNumberAdd").Ref(record + 1, 0).NoRef();
        reads.Node("krScriptNumberAdd").Ref(nodes + 1, scriptpin::kNumberGetNumber).NoRef();
        reads.Node("krScriptNumber").Int(1);
        const int32_t sum = Read<int32_t>(Load(reads), u"Sum", 5);

        const bool whole = nodes == kDeepest;
        EXPECT_EQ(finished.Count(), whole ? 1u : 0u);
        EXPECT_EQ(after.Count(), whole ? size_t(nodes) : 0u);
        EXPECT_EQ(sum, whole ? 1 : 0);
        EXPECT_EQ(console.Count(kStopped) - stoppedBefore, whole ? 0 : 2);
    }
}

// A timer of no ticks that starts itself again would run for ever in one tick.
TEST_F(ScriptRunTest, EventsQueuedForTheirOwnTickWaitForTheNextOnceItHadItsShare)
{
    XscBuilder file;
    file.ExportCallIn("Entry", 1, 0);
    file.Node("krScriptTimer").NoRef().Ref(1, 0).NoRef();
    krScriptMain& script = Load(file);
    Call(script, u"Entry");
    Tick(3);
    EXPECT_EQ(scheduler.CurrentTick(), 3u);
    krScriptMain::Destroy(&script, scheduler);
    Tick();
    EXPECT_EQ(stage.GetScriptCount(), 0u);
}

} // namespace
