/*
 * Tests krScriptCompiler, which reads an XML script and the sub-scripts it names into records,
 * then writes them as a compiled .XSC file. The fixture stores sources in the in-memory file
 * system and compiles them. It then either returns the written bytes or loads them into a
 * krScriptMain that the stage adopts and the scheduler runs, so tests check both exact bytes and
 * how the compiled nodes behave. Further tests cover converting attributes to ticks and radians,
 * names nesting across sub-scripts, repeated attributes, faulty sources, the bounds on total input
 * and the places output may not go.
 */
#include "engine/vscript/compiler/krScriptCompiler.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/vscript/compiler/krScriptValueAttributes.h"
#include "engine/vscript/framework/krScriptNodeRegistry.h"
#include "tests/engine/vscript/krScriptFileFixtures.h"
#include "tests/engine/vscript/krScriptTestRig.h"
#include "tools/vscript/ScriptSources.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{

class ScriptCompilerTest : public ScriptTest
{
public:
    // Compiles name.XML into name.XSC; the compiled bytes, empty when none.
    std::string Compile(const char16_t* name, const std::string& source)
    {
        files.Put(std::u16string(name) + u".XML", source);
        krScriptCompiler compiler;
        compiler.ReadScriptXml(krString::Format(u"%ls.XML", name));
        const krString output = krString::Format(u"%ls.XSC", name);
        compiler.WriteCompiledScript(output);
        // A file already in place under that name is returned as it is. That is how the
        // faulty-source test tells that nothing new was written.
        return files.Has(std::u16string(output.View())) ? files.Get(std::u16string(output.View())) : "";
    }

    // Always compiles under the name Source, so each call overwrites the Source.XSC from the last
    // one.
    krScriptMain& CompileAndLoad(const std::string& source)
    {
        Compile(u"Source", source);
        krScriptMain* script = krScriptMain::Create();
        stage.Adopt(*script);
        script->LoadCompiledScript(krString(u"Source.XSC"), scheduler);
        return *script;
    }

    // The expected block size is the sum of the registered state sizes of the named node classes.
    static int32_t BlockSizeOf(std::initializer_list<const char*> classNames)
    {
        int32_t bytes = 0;
        for (const char* name : classNames)
            bytes += krScriptNodeRegistry::Global().Find(ScriptClassIdOf(name))->stateSize;
        return bytes;
    }
    // The block size is 4 bytes at offset 3, right after the 3-byte magic ("KR2" below), read in
    // native byte order. memcpy avoids an unaligned read.
    static int32_t BlockSizeIn(const std::string& file)
    {
        int32_t size = 0;
        std::memcpy(&size, file.data() + 3, 4);
        return size;
    }
};

TEST_F(ScriptCompilerTest, TheRelayAndTheTimerCompileToTheirBytes)
{
    const std::string relay = Compile(u"Relay", kRelaySource);
    EXPECT_EQ(WithoutBlockSize(relay), RelayScriptBytes());
    // The relay's only node is a krScriptDummy.
    EXPECT_EQ(BlockSizeIn(relay), BlockSizeOf({"krScriptDummy"}));
    const std::string timer = Compile(u"Timer", kTimerSource);
    EXPECT_EQ(WithoutBlockSize(timer), TimerScriptBytes());
    EXPECT_EQ(BlockSizeIn(timer), BlockSizeOf({"krScriptNumber", "krScriptTimer", "krScriptOnce"}));
    EXPECT_EQ(console.Count(u"^1"), 0);
}

TEST_F(ScriptCompilerTest, ValueAttributesAreReadInTheirUnits)
{
    // Seconds become ticks at 60 a second, truncated. For example, 1.5 gives 90, 0.01 gives 0.6
    // and so 0, and -1 gives -60. Unreadable text and nan give 0, and a time too large clamps to
    // INT32_MAX.
    const std::pair<const char*, int32_t> times[] = {
        {"1.5", 90}, {"2.7", 162}, {"0.01", 0}, {"-1", -60}, {"abc", 0}, {"nan", 0}, {"1e40", INT32_MAX}};
    for (const auto& [text, ticks] : times)
        EXPECT_EQ(ScriptTimeTicks(text), ticks) << text;
    // Bit patterns are compared so that the degree-to-radian result must match exactly, not just
    // approximately.
    EXPECT_EQ(std::bit_cast<uint32_t>(ScriptAngleRadians("180")), 0x40490FDBu);
    EXPECT_EQ(std::bit_cast<uint32_t>(ScriptAngleRadians("90")), 0x3FC90FDBu);
    EXPECT_EQ(ScriptAngleRadians("abc"), 0.0f);
    // Unlike ticks, angles are not clamped: nan stays nan and 1e40 overflows the float to
    // infinity.
    EXPECT_TRUE(std::isnan(ScriptAngleRadians("nan")));
    EXPECT_TRUE(std::isinf(ScriptAngleRadians("1e40")));
    EXPECT_EQ(ScriptAngleRadians("-1"), -1.0f * float(3.1415927 / 180.0));
}

// A number node whose Data comes from each attribute, read through an export.
TEST_F(ScriptCompilerTest, CompiledNodesRunToTheirNumbers)
{
    krScriptMain& division = CompileAndLoad(kNumbersSource);
    EXPECT_EQ(Read<int32_t>(division, u"Result"), -3);
    EXPECT_EQ(Read<float>(division, u"Turn"), 3.1415927f);
    const krVertex moved = Read<krVertex>(division, u"Moved");
    EXPECT_EQ(moved.x, 5.0f);
    EXPECT_EQ(moved.y, 7.0f);
    EXPECT_EQ(moved.z, 9.0f);
    EXPECT_EQ(console.Count(u"^1"), 0);
}

TEST_F(ScriptCompilerTest, ParticlesCompiledRunTheirEventsAndTimer)
{
    krScriptMain& script = CompileAndLoad(kParticlesSource);
    // Hear is set up before Call so that the events fired during the call and tick are logged.
    ScriptCallLog& events = Hear(script, u"Event");
    Call(script, u"Spawn");
    Tick();
    EXPECT_EQ(events.Count(), 2u);
}

TEST_F(ScriptCompilerTest, ACompiledCameraPlacesThePlayersCameras)
{
    // One camera is set up for the player, so exactly one placement is expected.
    cameras.Reset(1);
    krScriptMain& script = CompileAndLoad(kCameraSource);
    Call(script, u"Activate");
    Tick();
    ASSERT_EQ(cameras.placed, 1u);
    const TestCameras::Pose& placed = cameras.poses[0];
    EXPECT_EQ(placed.position.x, 0.0f);
    EXPECT_EQ(placed.position.y, 10.0f);
    EXPECT_EQ(placed.position.z, -20.0f);
    EXPECT_NEAR(placed.orientation.w, 1.0f, 1e-4f);
    // The field of view is written in degrees and stored in radians.
    EXPECT_EQ(placed.fov, 60.0f * float(3.1415927 / 180.0));
    EXPECT_EQ(console.Count(u"^1"), 0);
}

// Names are qualified by the scripts they are read in; connections and values
// reach through the exports of sub-scripts to the nodes inside.
TEST_F(ScriptCompilerTest, SubScriptsNestTheirNamesAndExportTheirNodes)
{
    // Every source is stored first, because reading Outer.XML opens its sub-scripts by file name
    // as it goes.
    for (const ScriptSource& source : kNestedSources)
        files.Put(source.name, source.text);
    krScriptCompiler compiler;
    compiler.ReadScriptXml(krString(u"Outer.XML"));
    std::vector<std::u16string> names;
    for (const krScriptRecord& record : compiler.GetRecords())
        names.emplace_back(record.name.View());
    // The root record comes first, then nodes in reading order. A sub-script's own record follows
    // its contents: Entry::A::B comes after X and Relay, and Entry::A after B.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Entry", u"Entry::Start", u"Entry::A::B::X",
                                                  u"Entry::A::B::Relay", u"Entry::A::B", u"Entry::A"}));
    ASSERT_TRUE(compiler.WriteCompiledScript(krString(u"Outer.XSC")));
    krScriptMain& script = *krScriptMain::Create();
    stage.Adopt(script);
    script.LoadCompiledScript(krString(u"Outer.XSC"), scheduler);
    ScriptCallLog& finished = Hear(script, u"Finished");
    Call(script, u"Entry");
    EXPECT_EQ(finished.Count(), 1u);
    EXPECT_EQ(Read<int32_t>(script, u"Value"), 41);
    EXPECT_EQ(console.Count(u"^1"), 0);
}

// XML keeps only attributes whose names differ in case apart; the reader
// compares names without case, and of repeated ones the last counts: in
// sub-scripts, nodes, values, connections and exports alike.
TEST_F(ScriptCompilerTest, OfRepeatedAttributesTheLastCounts)
{
    // The sub-script below is read from Inner.XML, the last of its two FileName spellings.
    // Missing.XML would otherwise be looked for.
    files.Put(u"Inner.XML", "<S><krScriptDummy ID='X'/></S>");
    files.Put(u"Source.XML", R"(<S>
        <krScriptNumber ID="M" id="N"><Data Value="1" VALUE="2"/></krScriptNumber>
        <krScriptVector ID="V"><Data x="1" X="4" y="5"/></krScriptVector>
        <krScriptDummy ID="D"><PinOut/><Connection ID="V" id="N" Pin="GetVector" PIN="GetNumber"/></krScriptDummy>
        <ExportCallPinIn Name="Call" NAME="Entry" Pin="PinOut" pin="Call"/>
        <SubScript ID="B" id="A" FileName="Missing.XML" FILENAME="Inner.XML"/>
      </S>)");
    krScriptCompiler compiler;
    compiler.ReadScriptXml(krString(u"Source.XML"));
    const std::vector<krScriptRecord>& records = compiler.GetRecords();
    std::vector<std::u16string> names;
    for (const krScriptRecord& record : records)
        names.emplace_back(record.name.View());
    ASSERT_EQ(names, (std::vector<std::u16string>{u"Entry", u"Entry::N", u"Entry::V", u"Entry::D",
                                                  u"Entry::A::X", u"Entry::A"}));
    // Record 1 is N, whose later VALUE="2" replaced Value="1". Record 2 is V, with X="4" replacing
    // x="1" and y kept.
    EXPECT_EQ(records[1].values[0].dword, 2);
    EXPECT_EQ(records[2].values[0].vertex.x, 4.0f);
    EXPECT_EQ(records[2].values[0].vertex.y, 5.0f);
    ASSERT_EQ(records[3].callPinsOut[0].connections.size(), 1u);
    const krScriptConnection& connection = records[3].callPinsOut[0].connections[0];
    EXPECT_EQ(connection.target.View(), u"Entry::N");
    EXPECT_EQ(connection.targetPin.View(), u"GetNumber");
    ASSERT_EQ(records[0].callPinsIn.size(), 1u);
    EXPECT_EQ(records[0].callPinsIn[0].name.View(), u"Entry");
    EXPECT_EQ(records[0].callPinsIn[0].pin.View(), u"Call");
    EXPECT_EQ(console.Count(u"Reading error"), 0);
}

TEST_F(ScriptCompilerTest, ACompilerMadeBeforeTheNodesAreRegisteredKnowsNone)
{
    // Passing an empty registry leaves only the root record, and the dummy is reported as an
    // unknown type.
    const krScriptNodeRegistry empty;
    files.Put(u"Relay.XML", kRelaySource);
    krScriptCompiler compiler(empty);
    compiler.ReadScriptXml(krString(u"Relay.XML"));
    EXPECT_EQ(compiler.GetRecords().size(), 1u);
    EXPECT_EQ(console.Count(u"^1Unknown node type krScriptDummy in Relay.XML"), 1);
}

// One faulty source, the console text it must produce once, and whether a compiled file is still
// written.
struct BadSource
{
    const char* name;
    std::string source;
    // Text the console line it must give contains.
    const char16_t* line;
    // True when the output begins "KR2" and loads. False when the earlier output file must be left
    // untouched.
    bool written;
};

// Wraps depth empty <a> elements inside each other. 100000 of them is used below to go beyond the
// reader's nesting depth.
std::string Nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

TEST_F(ScriptCompilerTest, FaultySourcesAreReportedAndStillWriteWhatTheyHold)
{
    // Self.XML includes itself, while Ping.XML and Pong.XML include each other, so the cycle cases
    // below have files to reach.
    files.Put(u"Self.XML", R"(<S><SubScript ID="A" FileName="Self.XML"/></S>)");
    files.Put(u"Ping.XML", R"(<S><SubScript ID="A" FileName="Pong.XML"/></S>)");
    files.Put(u"Pong.XML", R"(<S><SubScript ID="B" FileName="Ping.XML"/></S>)");
    // Seventeen exported call pins out, one more than the 16 the message below names.
    std::string seventeen = "<S><krScriptDummy ID='D'/>";
    for (int i = 0; i < 17; ++i)
        seventeen += "<ExportCallPinOut Name='Out" + std::to_string(i) + "' Pin='PinOut'/>";
    seventeen += "</S>";
    const BadSource sources[] = {
        {"empty", "", u"Reading error in Bad.XML", true},
        {"too_large", std::string(krScriptCompiler::kMaxSourceBytes + 1, ' '), u"Reading error in Bad.XML",
         true},
        {"too_deep", Nested(100000), u"Reading error in Bad.XML", true},
        {"self_including", R"(<S><SubScript ID="A" FileName="Self.XML"/></S>)",
         u"^1Sub-script cycle: Self.XML", true},
        {"mutual_pair", R"(<S><SubScript ID="A" FileName="Ping.XML"/></S>)", u"^1Sub-script cycle: Ping.XML",
         true},
        {"sub_script_outside", R"(<S><SubScript ID="A" FileName="..\Relay.XML"/></S>)",
         u"^1Sub-script ..\\Relay.XML lies outside the data folders", true},
        {"connection_first", R"(<S><Connection ID="X" Pin="Call"/><krScriptDummy ID="X"/></S>)",
         u"^1Connection to X without a pin before it in Bad.XML", true},
        {"missing_record",
         R"(<S><krScriptDummy ID="D"><PinOut/><Connection ID="Nobody" Pin="Call"/></krScriptDummy></S>)",
         u"^1Connections to records or pins that do not exist are left out", true},
        {"missing_pin",
         R"(<S><krScriptDummy ID="D"><PinOut/><Connection ID="D" Pin="Nope"/></krScriptDummy></S>)",
         u"^1Connections to records or pins that do not exist are left out", true},
        {"seventeen_callouts", seventeen, u"exports more than 16 call pins out or data pins in", false},
        {"unknown_type",
         R"(<S><krScriptDummy ID="D"/><krScriptNothing ID="N"><PinOut/><Connection ID="D" Pin="Call"/></krScriptNothing></S>)",
         u"^1Unknown node type krScriptNothing in Bad.XML", true},
        {"wide_name",
         "<S><krScriptDummy ID='\xE4\xB8\xAD'/><ExportCallPinIn Name='\xE4\xB8\xAD' Pin='Call'/></S>",
         u"holds characters beyond 8 bits", true},
        {"types_that_differ",
         R"(<S><krScriptVector ID="V"/><krScriptTimer ID="T"><Time/><Connection ID="V" Pin="GetVector"/>)"
         R"(</krScriptTimer><ExportCallPinIn Name="Entry" Pin="Start"/></S>)",
         u"^1Entry::T.Time (dword) reads Entry::V.GetVector (krVertex): the types differ", true},
        {"single_pin_twice",
         R"(<S><krScriptOnce ID="O"><PinOut/><Connection ID="O" Pin="Call"/><Connection ID="O" Pin="Reset"/></krScriptOnce></S>)",
         u"has 2 connections; the compiled file keeps the first", true},
    };
    for (const BadSource& bad : sources)
    {
        SCOPED_TRACE(bad.name);
        // Each round refills the output with "old", so a source that writes nothing returns "old"
        // from Compile.
        files.Put(u"Bad.XSC", "old");
        // A capture made for each case counts only the lines of that case's compile.
        ConsoleCapture heard;
        const std::string written = Compile(u"Bad", bad.source);
        EXPECT_EQ(heard.Count(bad.line), 1);
        if (bad.written)
        {
            EXPECT_EQ(written.substr(0, 3), "KR2");
            // Written files are compiled again under Source and called, to show that what they do
            // hold still runs.
            krScriptMain& script = CompileAndLoad(bad.source);
            Call(script, u"Entry");
        }
        else
            EXPECT_EQ(written, "old");
    }
}

// Sub-scripts that fan out (a file reads the next 8 times, 16 files deep)
// would read the last 8^16 times, and a sub-script read twice may hold more
// than a source may: past the bounds of a compile it stops with one line and
// writes nothing.
TEST_F(ScriptCompilerTest, ACompileStopsAtTheBoundsOfAllItsSources)
{
    // Fan.XML plus one file for each level up to kMaxSubScriptDepth, built so each file reads the
    // next eight times.
    std::vector<std::string> names{"Fan.XML"};
    for (int level = 1; level <= krScriptCompiler::kMaxSubScriptDepth; ++level)
        names.push_back("Fan" + std::to_string(level) + ".XML");
    const std::vector<std::string> sources = FanOutSources(names);
    for (size_t i = 0; i < names.size(); ++i)
        files.Put(std::u16string(names[i].begin(), names[i].end()), sources[i]);
    files.Put(u"Twice.XML",
              R"(<S><SubScript ID="A" FileName="Half.XML"/><SubScript ID="B" FileName="Half.XML"/></S>)");
    // Each copy stays within one source's limit, but reading it twice brings more than
    // kMaxSourceBytes in all.
    files.Put(u"Half.XML", "<S>" + std::string(krScriptCompiler::kMaxSourceBytes / 2, ' ') + "</S>");
    for (const char16_t* main : {u"Fan", u"Twice"})
    {
        const krString output = krString::Format(u"%ls.XSC", main);
        files.Put(std::u16string(output.View()), "old");
        ConsoleCapture heard;
        krScriptCompiler compiler;
        // Both reading and writing fail, a single line is printed, and the earlier output is left
        // as it was.
        EXPECT_FALSE(compiler.ReadScriptXml(krString::Format(u"%ls.XML", main)));
        EXPECT_FALSE(compiler.WriteCompiledScript(output));
        const std::u16string line =
            u"^1The sources of " + std::u16string(main) +
            u".XML read more than 1024 sub-scripts or 16777216 bytes in all: nothing is "
            u"compiled";
        EXPECT_EQ(heard.Lines(), std::vector<std::u16string>{line});
        EXPECT_EQ(files.Get(std::u16string(output.View())), "old");
    }
}

// 2,000 relays, each calling the next by name: every name is found, and
// each payload names the next record.
TEST_F(ScriptCompilerTest, AChainOfRelaysLinksEachToTheNext)
{
    constexpr int32_t kNodes = 2000;
    const std::string compiled = Compile(u"Chain", RelayChainSource(kNodes));
    EXPECT_EQ(console.Count(u"^1"), 0);
    const auto at = [&compiled](size_t offset)
    {
        int32_t value = 0;
        std::memcpy(&value, compiled.data() + offset, 4);
        return value;
    };
    // The record count is at offset 7, after the magic and the block size. It is 2001 here: the
    // root plus 2000 relays.
    ASSERT_EQ(at(7), kNodes + 1);
    // Header, record table and the root's four counts; then a list of one
    // target (record, pin, delay) a node, the last's empty.
    const size_t payloads = 11 + 8 * size_t(kNodes) + 16;
    ASSERT_EQ(compiled.size(), payloads + 16 * size_t(kNodes - 1) + 4);
    int32_t misplaced = 0;
    for (int32_t node = 1; node < kNodes; ++node)
    {
        const size_t payload = payloads + 16 * size_t(node - 1);
        // Each payload must hold a count of 1, then record node + 1, then pin 0. The failed checks
        // add up as booleans.
        misplaced += at(payload) != 1 || at(payload + 4) != node + 1 || at(payload + 8) != 0;
    }
    EXPECT_EQ(misplaced, 0);
}

// Duplicate names take the first; a 10,000-character name is kept whole.
TEST_F(ScriptCompilerTest, NamesNeedNotBeUniqueOrShort)
{
    const std::string longName(10000, 'n');
    // Two records are named E, and the long-named export stands after the first. A count of one
    // shows that the connection to E reached that first record.
    krScriptMain& script = CompileAndLoad("<S><krScriptDummy ID='D'><PinOut/><Connection ID='E' Pin='Call'/>"
                                          "</krScriptDummy><ExportCallPinIn Name='Entry' Pin='Call'/>"
                                          "<krScriptDummy ID='E'/><ExportCallPinOut Name='" +
                                          longName + "' Pin='PinOut'/><krScriptDummy ID='E'/></S>");
    // Hear takes UTF-16, so the long name is converted from UTF-8.
    ScriptCallLog& finished = Hear(script, krString::FromUtf8(longName.c_str()).CStr());
    Call(script, u"Entry");
    EXPECT_EQ(finished.Count(), 1u);
}

TEST_F(ScriptCompilerTest, AnOutputItCannotWriteLeavesNoFile)
{
    files.Put(u"Relay.XML", kRelaySource);
    // A path climbing out of the data folder and an absolute path are both refused, each with its
    // own "Cannot write" line.
    for (const char16_t* output : {u"..\\Relay.XSC", u"/tmp/Relay.XSC"})
    {
        krScriptCompiler compiler;
        compiler.ReadScriptXml(krString(u"Relay.XML"));
        EXPECT_FALSE(compiler.WriteCompiledScript(krString(output)));
        EXPECT_EQ(console.Count(std::u16string(u"^1Cannot write ") + output), 1);
    }
}

} // namespace
