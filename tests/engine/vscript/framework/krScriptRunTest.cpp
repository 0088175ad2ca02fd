// Graphs from data may loop: calls and reads that go on without end stop with
// one console line, and events that keep queueing themselves for the tick being
// processed wait for the next.
#include "tests/engine/vscript/krScriptFileFixtures.h"
#include "tests/engine/vscript/krScriptTestRig.h"

namespace
{

using ScriptRunTest = ScriptTest;

constexpr char16_t kStopped[] = u"^1A visual script calls too deep or too long";

TEST_F(ScriptRunTest, CallsThatLoopOrFanOutWithoutEndStopOnceAnEntry)
{
    XscBuilder file;
    // A relay that calls itself; one that calls itself twice; a sum that adds itself.
    file.ExportCallIn("Loop", 1, 0).ExportCallIn("Fan", 2, 0).ExportDataOut("Sum", 3, 0);
    file.Node("krScriptDummy").List({{1, 0}});
    file.Node("krScriptDummy").List({{2, 0}, {2, 0}});
    file.Node("krScriptNumberAdd").Ref(3, 0).Ref(3, 0);
    krScriptMain& script = Load(file);
    for (const char16_t* entry : {u"Loop", u"Fan"})
    {
        Call(script, entry);
        Call(script, entry);
    }
    EXPECT_EQ(Read<int32_t>(script, u"Sum", 5), 0);
    EXPECT_EQ(console.Count(kStopped), 5);
}

// A chain as deep as the stride that checks it is no loop.
TEST_F(ScriptRunTest, ALongChainRunsWhole)
{
    XscBuilder file;
    file.ExportCallIn("Entry", 1, 0).ExportCallOut("Finished");
    constexpr int32_t kChain = 1000;
    for (int32_t record = 1; record < kChain; ++record)
        file.Node("krScriptDummy").List({{record + 1, 0}});
    file.Node("krScriptDummy").List({{0, scriptpin::OnCall(0)}});
    krScriptMain& script = Load(file);
    ScriptCallLog& finished = Hear(script, u"Finished");
    Call(script, u"Entry");
    EXPECT_EQ(finished.Count(), 1u);
    EXPECT_EQ(console.Count(kStopped), 0);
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
