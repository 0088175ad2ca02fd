/*
 * Tests krScriptMain::LoadCompiledScript on files built byte by byte with XscBuilder, not compiled
 * from XML. The fixture's Load stores a built file and loads it. Tests then call exported pins,
 * advance the scheduler's ticks and read exported data to see how the loaded nodes run. Most cases
 * feed damaged or mismatched input: each must print its console line once, and a file refused
 * before allocation must leave the earlier script as it was.
 */
#include "engine/vscript/framework/krScriptNodeRegistry.h"
#include "tests/engine/vscript/krScriptFileFixtures.h"
#include "tests/engine/vscript/krScriptTestRig.h"

#include <functional>

namespace
{

using ScriptLoadTest = ScriptTest;

TEST_F(ScriptLoadTest, TheBuilderWritesTheDocumentedBytes)
{
    // The builder must produce the same bytes the compiler test expects, apart from the block
    // size.
    EXPECT_EQ(WithoutBlockSize(RelayScriptFile().Build()), RelayScriptBytes());
    EXPECT_EQ(WithoutBlockSize(TimerScriptFile().Build()), TimerScriptBytes());
}

TEST_F(ScriptLoadTest, ARelayScriptFinishesAtOnceAndItsBlockHoldsItsStates)
{
    krScriptMain& script = Load(RelayScriptFile());
    ScriptCallLog& finished = Hear(script, u"finished");
    Call(script, u"Entry");
    EXPECT_EQ(finished.Count(), 1u);
    const int32_t size = script.GetBlockSize();
    EXPECT_GT(size, 0);
    // The load reports the block size it allocated, and exactly once.
    EXPECT_EQ(
        console.Count(krString::Format(u"Allocated %d bytes of memory for script execution", size).View()),
        1);
    EXPECT_EQ(console.Count(u"^1"), 0);
}

TEST_F(ScriptLoadTest, ATimerScriptFinishesWhenItsTicksHavePassed)
{
    // The timer starts at tick 100 and finishes at 130, so it runs 30 ticks. At 115 it is half
    // done. At 160, 60 ticks have passed and the percentage reads 2.0, counting on past the
    // finish.
    TickUntil(100);
    krScriptMain& script = Load(TimerScriptFile());
    ScriptCallLog& finished = Hear(script, u"Finished");
    Call(script, u"Entry");
    EXPECT_EQ(Read<float>(script, u"TimePercentage"), 0.0f);
    TickUntil(115);
    EXPECT_EQ(Read<float>(script, u"TimePercentage"), 0.5f);
    TickUntil(160);
    EXPECT_EQ(finished.ticks, std::vector<uint32_t>{130});
    EXPECT_EQ(Read<float>(script, u"TimePercentage", -1.0f), 2.0f);
}

TEST_F(ScriptLoadTest, NamesTheScriptDoesNotExportAreIgnored)
{
    krScriptMain& script = Load(TimerScriptFile());
    Call(script, u"Start");
    // An unexported name leaves the default given, 7, in place.
    EXPECT_EQ(Read<float>(script, u"Percentage", 7.0f), 7.0f);
    ScriptCallLog& unknown = Hear(script, u"Done");
    // A script that was never loaded ignores calls.
    krScriptMain& never = *krScriptMain::Create();
    stage.Adopt(never);
    Call(never, u"Entry");
    Tick(40);
    EXPECT_EQ(unknown.Count(), 0u);
}

// A record of a class the program lacks has no state; the others still connect.
TEST_F(ScriptLoadTest, ARecordOfAnUnknownClassIsSkipped)
{
    XscBuilder file;
    file.ExportCallIn("Entry", 2, 0).ExportCallOut("Finished");
    // The unknown class keeps its place as record 1, so the dummy stays record 2 and Entry still
    // finds it.
    file.NodeOfClass(12345).Int(1).Int(2).Int(3);
    file.Node("krScriptDummy").List({{0, scriptpin::OnCall(0)}});
    krScriptMain& script = Load(file);
    ScriptCallLog& finished = Hear(script, u"Finished");
    Call(script, u"Entry");
    EXPECT_EQ(finished.Count(), 1u);
    EXPECT_EQ(console.Count(u"^1"), 0);
}

// Loading again replaces the nodes: what the old ones had pending goes with them.
TEST_F(ScriptLoadTest, LoadingAgainShutsTheEarlierNodesDown)
{
    files.Put(u"Relay.XSC", RelayScriptFile().Build());
    // The timer is started here and then replaced before it can finish. Ten ticks later Finished
    // has not fired, so its pending finish went with the old nodes.
    krScriptMain& script = Load(TimerScriptFile(5));
    ScriptCallLog& finished = Hear(script, u"Finished");
    Call(script, u"Entry");
    script.LoadCompiledScript(krString(u"Relay.XSC"), scheduler);
    Tick(10);
    EXPECT_EQ(finished.Count(), 0u);
    Call(script, u"Entry");
    EXPECT_EQ(finished.Count(), 1u);
    EXPECT_FALSE(script.IsShutDown());
}

// A data pin linked to a pin of a larger type, and a host reading a value of
// another size, never write past the value read.
TEST_F(ScriptLoadTest, PinsOfDifferentTypesNeverWritePastTheValue)
{
    XscBuilder file;
    file.ExportCallIn("Entry", 2, 0).ExportCallOut("Finished").ExportDataOut("Matrix", 1, 2);
    const float rows[3][4] = {{0.0f, 0.0f, 0.0f, 9.0f}, {0.0f, 0.0f, 0.0f, 9.0f}, {0.0f, 0.0f, 0.0f, 9.0f}};
    file.Node("krScriptMatrix34").Matrix(rows);
    // The timer's Time (a number) reads the matrix: its first float, 0, is 0 ticks.
    file.Node("krScriptTimer").NoRef().Ref(0, scriptpin::OnCall(0)).Ref(1, 2);
    krScriptMain& script = Load(file);
    ScriptCallLog& finished = Hear(script, u"Finished");
    Call(script, u"Entry");
    Tick();
    EXPECT_EQ(finished.Count(), 1u);
    // The float placed after the value read would change if the read wrote more than 4 bytes.
    struct
    {
        float value = 1.0f;
        float after = 5.0f;
    } read;
    script.ReadDataOut(scheduler, krString(u"Matrix"), read.value);
    EXPECT_EQ(read.value, 0.0f);
    EXPECT_EQ(read.after, 5.0f);
}

// The file is made by a function so each case builds fresh bytes from a new builder.
struct Damage
{
    const char* name;
    std::function<std::string()> file;
    // Text the console line it must give contains; empty for none.
    const char16_t* line;
    bool loads;
};

// Each file breaks one thing; none crashes, each is reported.
TEST_F(ScriptLoadTest, DamagedFilesAreReportedAndNeverReadPastTheirBytes)
{
    const Damage damages[] = {
        {"truncated_10_bytes", [] { return RelayScriptFile().Build().substr(0, 10); }, u"it is too short",
         false},
        {"bad_magic", [] { return RelayScriptFile().Magic("KR3").Build(); }, u"it is not a compiled script",
         false},
        {"zero_records", [] { return RelayScriptFile().RecordCount(0).Build(); }, u"it has no records",
         false},
        {"huge_record_count", [] { return RelayScriptFile().RecordCount(0x7FFFFFFF).Build(); },
         u"its record table is damaged", false},
        {"negative_payload_bytes", [] { return RelayScriptFile().PayloadBytes(1, -4).Build(); },
         u"its record table is damaged", false},
        {"payload_beyond_the_file", [] { return RelayScriptFile().PayloadBytes(1, 1000).Build(); },
         u"its records are longer than the file", false},
        {"exports_count_huge",
         []
         {
             XscBuilder file;
             file.ExportCallOut("Finished");
             std::string bytes = file.Build();
             bytes[18] = 0x7F; // the call-out count's top byte
             return bytes;
         },
         u"its exported pins are damaged", false},
        {"record_ref_out_of_range",
         []
         {
             XscBuilder file = RelayScriptFile();
             // The list targets record 7, which the file does not have.
             file.Node("krScriptDummy").List({{7, 0}});
             return file.Build();
         },
         u"^1Bad pin reference in Test.XSC", true},
        {"pin_ref_out_of_table",
         []
         {
             XscBuilder file = RelayScriptFile();
             file.Node("krScriptOnce").Ref(1, 1);
             return file.Build();
         },
         u"^1Bad pin reference", true},
        {"ref_to_unknown_type",
         []
         {
             XscBuilder file = RelayScriptFile();
             file.NodeOfClass(12345);
             file.Node("krScriptOnce").Ref(2, 0);
             return file.Build();
         },
         u"^1Bad pin reference", true},
        {"list_count_huge",
         []
         {
             XscBuilder file = RelayScriptFile();
             file.Node("krScriptDummy").Int(0x10000000);
             return file.Build();
         },
         u"^1Bad pin reference", true},
        {"string_count_huge",
         []
         {
             XscBuilder file = RelayScriptFile();
             // The record holds 4 + 4 + 3 = 11 bytes. The node stops after 8, because the string
             // count is far beyond what remains.
             file.Node("krScriptLua").NoRef().Int(0x7FFFFFF0).Raw("abc");
             return file.Build();
         },
         u"record 2 holds 11 bytes, its krScriptLua node read 8", true},
        {"nonzero_list_delay",
         []
         {
             XscBuilder file = RelayScriptFile();
             file.Node("krScriptDummy").List({{0, scriptpin::OnCall(0), 5}});
             return file.Build();
         },
         u"^1Bad pin reference", true},
        {"payload_size_mismatch", [] { return RelayScriptFile().PayloadBytes(1, 20).Build() + "pad!"; },
         u"record 1 holds 20 bytes, its krScriptDummy node read 16", true},
        {"blocksize_too_small", [] { return RelayScriptFile().BlockSize(4).Build(); }, u"its nodes need",
         true},
    };
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.name);
        // Each case starts from a script loaded from an empty builder file, which has 1 record. A
        // refused file must leave that count.
        krScriptMain& script = Load(XscBuilder(), u"Test.XSC");
        files.Put(u"Test.XSC", damage.file());
        ConsoleCapture heard;
        script.LoadCompiledScript(krString(u"Test.XSC"), scheduler);
        EXPECT_EQ(heard.Count(damage.line), 1);
        EXPECT_EQ(heard.Count(u"Allocated"), damage.loads ? 1 : 0);
        if (!damage.loads)
        {
            EXPECT_EQ(script.GetRecordCount(), 1);
        }
        // Whatever loaded still runs.
        ScriptCallLog& finished = Hear(script, u"Finished");
        Call(script, u"Entry");
        Tick(10);
        // A damaged file may drop the link to Finished, but it must never fire more than once.
        EXPECT_LE(finished.Count(), 1u);
    }
}

// Exports beyond the sixteen record 0 serves load, but nothing reaches them.
TEST_F(ScriptLoadTest, SeventeenCallOutsLoadButTheSeventeenthIsOutOfReach)
{
    XscBuilder file;
    file.ExportCallIn("Entry", 1, 0);
    for (int i = 0; i < 17; ++i)
        file.ExportCallOut("Out" + std::to_string(i));
    // Record 0 serves call-outs 0 to 15, so the target 16 is a bad reference. Only Out15 fires.
    file.Node("krScriptDummy").List({{0, scriptpin::OnCall(15)}, {0, scriptpin::OnCall(16)}});
    krScriptMain& script = Load(file);
    ScriptCallLog& sixteenth = Hear(script, u"Out15");
    ScriptCallLog& seventeenth = Hear(script, u"Out16");
    Call(script, u"Entry");
    EXPECT_EQ(sixteenth.Count(), 1u);
    EXPECT_EQ(seventeenth.Count(), 0u);
    EXPECT_EQ(console.Count(u"^1Bad pin reference in Test.XSC"), 1);
}

// Before scriptinit the registry is empty: the file is refused for that, not
// loaded with every node unknown and its links reported as bad references.
TEST_F(ScriptLoadTest, AScriptLoadedBeforeTheNodeTypesAreRegisteredSaysSo)
{
    krScriptMain& script = Load(RelayScriptFile());
    ScriptCallLog& finished = Hear(script, u"Finished");
    files.Put(u"Timer.XSC", TimerScriptFile().Build());
    const krScriptNodeRegistry empty;
    ConsoleCapture heard;
    // With an empty registry the file is refused outright, so the relay loaded earlier stays in
    // place.
    script.LoadCompiledScript(krString(u"Timer.XSC"), scheduler, empty);
    EXPECT_EQ(
        heard.Count(u"^1Cannot load Timer.XSC: no node types are registered (scriptinit() has not run)"), 1);
    EXPECT_EQ(heard.Count(u"Bad pin reference"), 0);
    EXPECT_EQ(heard.Count(u"Allocated"), 0);
    Call(script, u"Entry");
    EXPECT_EQ(finished.Count(), 1u) << "the script loaded before stays";
}

TEST_F(ScriptLoadTest, AMissingFileLeavesALoadedScriptAsItWas)
{
    krScriptMain& script = Load(RelayScriptFile());
    ScriptCallLog& finished = Hear(script, u"Finished");
    // A missing file prints one line, and the relay loaded earlier keeps working.
    script.LoadCompiledScript(krString(u"Missing.XSC"), scheduler);
    EXPECT_EQ(console.Count(u"^1Cannot load Missing.XSC: it is missing"), 1);
    Call(script, u"Entry");
    EXPECT_EQ(finished.Count(), 1u);
}

} // namespace
