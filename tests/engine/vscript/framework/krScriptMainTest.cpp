// Reference counts, deferred deletion and the stage that owns the host's scripts.
#include "tests/engine/vscript/krScriptFileFixtures.h"
#include "tests/engine/vscript/krScriptTestRig.h"

namespace
{

using ScriptMainTest = ScriptTest;

TEST_F(ScriptMainTest, TheLastReferenceShutsTheScriptDownAndDeletesItAtTheNextPass)
{
    // Load returns a script that already holds one reference, so the AddRef and DelRef below leave
    // the count at 1 and only the DelRef after them is the last.
    krScriptMain& script = Load(TimerScriptFile(5));
    ScriptCallLog& finished = Hear(script, u"Finished");
    Call(script, u"Entry");
    krScriptMain::AddRef(&script, scheduler);
    krScriptMain::DelRef(&script, scheduler);
    EXPECT_EQ(script.GetReferenceCount(), 1);
    EXPECT_FALSE(script.IsShutDown());
    EXPECT_FALSE(script.IsDeletionQueued());

    // Reaching zero shuts the script down and queues its deletion in the same call, but the stage
    // still counts it until the next Tick runs the queue.
    krScriptMain::DelRef(&script, scheduler);
    EXPECT_TRUE(script.IsShutDown());
    EXPECT_TRUE(script.IsDeletionQueued());
    EXPECT_EQ(stage.GetScriptCount(), 1u);
    Tick();
    EXPECT_EQ(stage.GetScriptCount(), 0u);
    // Ten ticks run past the 5 the timer file was built with, and Finished stays silent, so the
    // shut-down script's timer never fires.
    Tick(10);
    EXPECT_EQ(finished.Count(), 0u);
}

// AddRef after Destroy neither saves the script nor, counted down again,
// queues its deletion a second time.
TEST_F(ScriptMainTest, DestroyQueuesOneDeletionWhateverFollows)
{
    krScriptMain& script = Load(RelayScriptFile());
    // Destroy shuts the script down and drops its count to 0 in one call, without waiting for
    // DelRef to reach zero.
    krScriptMain::Destroy(&script, scheduler);
    EXPECT_TRUE(script.IsShutDown());
    EXPECT_EQ(script.GetReferenceCount(), 0);
    krScriptMain::AddRef(&script, scheduler);
    krScriptMain::DelRef(&script, scheduler);
    krScriptMain::Destroy(&script, scheduler);
    Tick(2);
    EXPECT_EQ(stage.GetScriptCount(), 0u);
}

// A node may destroy its own script: the script goes after the call, and what
// the call queued after the Destroy goes with it.
TEST_F(ScriptMainTest, AScriptDestroyedFromItsOwnNodeGoesAfterTheCall)
{
    // Records: 1 relay, 2 number, 3 timer; the relay destroys the script, then
    // starts the timer, which would expire in the same tick.
    XscBuilder file;
    file.ExportCallIn("Entry", 1, 0).ExportCallOut("Finished");
    // Record 0 stands for the script itself: the relay first calls its kDestroy pin, then record
    // 3's first call-in, the timer's Start.
    file.Node("krScriptDummy").List({{0, scriptpin::kDestroy}, {3, 0}});
    file.Node("krScriptNumber").Int(0);
    // The timer leaves PrePinOut unset, sends PinOut to the script's first call-out, Finished, and
    // reads its Time from record 2, whose number is 0.
    file.Node("krScriptTimer").NoRef().Ref(0, scriptpin::OnCall(0)).Ref(2, scriptpin::kNumberGetNumber);
    krScriptMain& script = Load(file);
    ScriptCallLog& finished = Hear(script, u"Finished");
    Call(script, u"Entry");
    // The Destroy ran inside the call, yet the stage keeps counting the script until a tick.
    EXPECT_EQ(stage.GetScriptCount(), 1u);
    Tick(3);
    EXPECT_EQ(stage.GetScriptCount(), 0u);
    EXPECT_EQ(finished.Count(), 0u);
}

TEST_F(ScriptMainTest, AnEmbeddedScriptIsOnlyShutDownByItsLastReference)
{
    files.Put(u"Timer.XSC", TimerScriptFile(5).Build());
    {
        // Built on the stack rather than by Create and Adopt, so its scope owns the object and no
        // deletion is queued for it.
        krScriptMain embedded{krScriptMain::Embedded{}};
        embedded.LoadCompiledScript(krString(u"Timer.XSC"), scheduler);
        ScriptCallLog& finished = Hear(embedded, u"Finished");
        Call(embedded, u"Entry");
        // A single DelRef is its last reference: the script shuts down, and the object itself goes
        // when the block ends.
        krScriptMain::DelRef(&embedded, scheduler);
        EXPECT_TRUE(embedded.IsShutDown());
        EXPECT_FALSE(embedded.IsDeletionQueued());
        Tick(10);
        EXPECT_EQ(finished.Count(), 0u);
    }
    Tick(2);
}

TEST_F(ScriptMainTest, RecordZeroForwardsToTheHostsBindingsByIndex)
{
    XscBuilder file;
    file.ExportCallIn("Entry", 1, 0);
    for (const char* name : {"A", "B", "C", "D"})
        file.ExportCallOut(name);
    file.ExportCallIn("Fourth", 2, 0);
    // OnCall(3) is the fourth call-out in the order ExportCallOut named them, D; both relays reach
    // it through record 0.
    file.Node("krScriptDummy").List({{0, scriptpin::OnCall(3)}});
    file.Node("krScriptDummy").List({{0, scriptpin::OnCall(3)}});
    krScriptMain& script = Load(file);
    Call(script, u"Entry");
    // Listening starts after Entry ran, so the count holds only the call Fourth makes.
    ScriptCallLog& fourth = Hear(script, u"D");
    Call(script, u"Fourth");
    EXPECT_EQ(fourth.Count(), 1u);
}

TEST_F(ScriptMainTest, TheStageDiscardsTheScriptsItStillHoldsWhenItEnds)
{
    krScheduler own;
    {
        krScriptStage ownStage(own);
        EXPECT_EQ(krScriptStage::Of(own), &ownStage);
        files.Put(u"Timer.XSC", TimerScriptFile(5).Build());
        for (int i = 0; i < 2; ++i)
        {
            krScriptMain* script = krScriptMain::Create();
            ownStage.Adopt(*script);
            script->LoadCompiledScript(krString(u"Timer.XSC"), own);
            script->CallIn(own, krString(u"Entry"));
        }
        krScriptMain* gone = krScriptMain::Create();
        ownStage.Adopt(*gone);
        // Destroyed without a tick, the third script is still counted and queued when the stage
        // ends.
        krScriptMain::Destroy(gone, own);
        EXPECT_EQ(ownStage.GetScriptCount(), 3u);
    }
    // Ending the stage clears its scheduler's entry and leaves the fixture's stage bound to its
    // own scheduler.
    EXPECT_EQ(krScriptStage::Of(own), nullptr);
    EXPECT_EQ(krScriptStage::Of(scheduler), &stage);
}

} // namespace
