/*
 * Tests the flow-control nodes: one-shot, block and AND gates, a relay, random choice, a timer, a
 * script-line runner, a stopwatch and a sub-script loader. Each test builds a small file with
 * XscBuilder and loads it through the rig. It binds the exported call pins out to recorders
 * (ScriptCallLog, OrderMark or TickMark), then drives call-ins and ticks. Record 0 with
 * scriptpin::OnCall(n) stands for the script's n-th exported call out. Tests that replace a
 * process-wide hook, the line runner or the profile output, put the previous one back before they
 * check results.
 */
#include "engine/vscript/nodes/krScriptLineRunner.h"
#include "engine/vscript/nodes/krScriptProfileOutput.h"
#include "tests/engine/vscript/krScriptFileFixtures.h"
#include "tests/engine/vscript/krScriptTestRig.h"

#include <string>
#include <utility>
#include <vector>

namespace
{

using ScriptFlowNodesTest = ScriptTest;

// Adds its id to a list when its call pin fires.
struct OrderMark
{
    // Points at a list owned by the test; the list and the mark must outlive the binding that
    // passes the mark as void*.
    std::vector<int>* order;
    int id;
    // Static, so it fits the (void*, scheduler) callback shape that BindCallOut takes.
    static void Mark(void* mark, krScheduler&)
    {
        auto* self = static_cast<OrderMark*>(mark);
        self->order->push_back(self->id);
    }
};

// A node whose call pins in are exported as "In0", "In1", ..., and whose single
// call pin out fires the script's "Out".
XscBuilder GateFile(const char* className, int callIns)
{
    XscBuilder file;
    // Call-in k targets call pin k of the gate, which is record 1.
    for (int pin = 0; pin < callIns; ++pin)
        file.ExportCallIn("In" + std::to_string(pin), 1, pin);
    file.ExportCallOut("Out");
    // The gate's single call pin out goes to the script's first exported call out, "Out".
    file.Node(className).Ref(0, scriptpin::OnCall(0));
    return file;
}

TEST_F(ScriptFlowNodesTest, GatesFireAsTheirFlagsSay)
{
    struct Case
    {
        const char* className;
        int callIns;
        std::vector<const char16_t*> calls;
        size_t fired;
    };
    // Traced for AND2: In0 sets one flag, In1 fires (1), In0 fires again since both flags stay set
    // (2), In1 fires (3); in the last row In2 clears before the second In1, so only the first
    // fires.
    const Case cases[] = {
        {"krScriptOnce", 2, {u"In0", u"In0"}, 1},
        {"krScriptOnce", 2, {u"In0", u"In1", u"In0"}, 2},
        {"krScriptBlock", 3, {u"In0"}, 1},
        {"krScriptBlock", 3, {u"In1", u"In0", u"In2", u"In0"}, 1},
        {"krScriptAND2", 3, {u"In0", u"In0", u"In1"}, 1},
        {"krScriptAND2", 3, {u"In0", u"In1", u"In0", u"In1"}, 3},
        {"krScriptAND2", 3, {u"In0", u"In1", u"In2", u"In1"}, 1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.className);
        krScriptMain& script = Load(GateFile(test.className, test.callIns));
        ScriptCallLog& out = Hear(script, u"Out");
        for (const char16_t* call : test.calls)
            Call(script, call);
        EXPECT_EQ(out.Count(), test.fired);
    }
}

// The relay's first target runs with all it calls before the second.
TEST_F(ScriptFlowNodesTest, ARelayRunsItsTargetsInOrder)
{
    XscBuilder file;
    file.ExportCallIn("Entry", 1, 0).ExportCallOut("First").ExportCallOut("Second");
    // Record 1 targets record 2 first and then "Second", while record 2 targets "First"; Entry
    // therefore yields First before Second.
    file.Node("krScriptDummy").List({{2, 0}, {0, scriptpin::OnCall(1)}});
    file.Node("krScriptDummy").List({{0, scriptpin::OnCall(0)}});
    krScriptMain& script = Load(file);
    std::vector<int> order;
    OrderMark first{&order, 1};
    OrderMark second{&order, 2};
    script.BindCallOut(krString(u"First"), &first, &OrderMark::Mark);
    script.BindCallOut(krString(u"Second"), &second, &OrderMark::Mark);
    Call(script, u"Entry");
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(ScriptFlowNodesTest, ARandomChoiceRunsOneTargetADrawFromItsOwnSeed)
{
    XscBuilder file;
    file.ExportCallIn("Entry", 1, 0).ExportCallOut("A").ExportCallOut("B").ExportCallOut("C");
    file.Node("krScriptRandom")
        .List({{0, scriptpin::OnCall(0)}, {0, scriptpin::OnCall(1)}, {0, scriptpin::OnCall(2)}});
    // Record 2 has no targets and is exported as "Empty"; calling it must fire nothing, as picks
    // keeps four entries.
    file.Node("krScriptRandom").List({});
    file.ExportCallIn("Empty", 2, 0);
    // Run before Load so the node takes seed 0 when it is made, making the picks below fixed.
    SeedScriptNodesAtZero();
    krScriptMain& script = Load(file);
    std::vector<int> picks;
    OrderMark marks[] = {{&picks, 0}, {&picks, 1}, {&picks, 2}};
    for (const char16_t* name : {u"A", u"B", u"C"})
        script.BindCallOut(krString(name), &marks[name[0] - u'A'], &OrderMark::Mark);
    for (int i = 0; i < 4; ++i)
        Call(script, u"Entry");
    Call(script, u"Empty");
    EXPECT_EQ(picks, (std::vector<int>{1, 2, 0, 2}));
}

// Adds its id with the tick to a list when its call pin fires.
struct TickMark
{
    using Firing = std::pair<uint32_t, int>;
    std::vector<Firing>* firings;
    int id;
    // Stamps each firing with the scheduler's current tick so tests can check when it happened.
    static void Mark(void* mark, krScheduler& scheduler)
    {
        auto* self = static_cast<TickMark*>(mark);
        self->firings->emplace_back(scheduler.CurrentTick(), self->id);
    }
};

TEST_F(ScriptFlowNodesTest, ATimerFiresOnceAtItsLastStartAndMeasuresItsSpan)
{
    XscBuilder file;
    file.ExportCallIn("Start", 1, 0).ExportCallIn("Reset", 1, 1).ExportCallOut("Pre").ExportCallOut("Out");
    file.ExportDataOut("Share", 1, 0).ExportDataIn("Ticks");
    // The timer's first reference goes to "Pre", the second to "Out", and its data pin in reads
    // the exported "Ticks"; "Share" is read from record 1, pin 0.
    file.Node("krScriptTimer").Ref(0, scriptpin::OnCall(0)).Ref(0, scriptpin::OnCall(1)).Ref(0, 0);
    struct Case
    {
        int32_t ticks;
        std::vector<std::pair<uint32_t, const char16_t*>> calls;
        std::vector<uint32_t> fired;
        uint32_t askedAt;
        float share;
    };
    // Row one: restarted at 110 with 30 ticks, it fires only at 140; at 125 the share is 15/30 =
    // 0.5, and at 170 it is 60/30 = 2.0, since it keeps counting past expiry. A Reset cancels the
    // firing but leaves the share measured from the start, so at 130 it is 30/30 = 1.0.
    const Case cases[] = {
        {30, {{100, u"Start"}, {110, u"Start"}}, {140}, 125, 0.5f},
        {30, {{100, u"Start"}, {110, u"Start"}}, {140}, 170, 2.0f},
        {30, {{100, u"Start"}, {120, u"Reset"}}, {}, 130, 1.0f},
        {30, {}, {}, 130, 0.0f},
        {600, {{100, u"Start"}}, {700}, 400, 0.5f},
        // The past runs at the next processed tick.
        {-5, {{100, u"Start"}}, {100}, 100, 0.0f},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.ticks);
        krScriptMain& script = Load(file);
        int32_t ticks = test.ticks;
        // Bound by address, so the timer reads this local each time it asks; the local lives until
        // the case ends.
        script.BindDataIn(krString(u"Ticks"), &krScriptCopy4, &ticks);
        std::vector<TickMark::Firing> firings;
        TickMark pre{&firings, 1};
        TickMark out{&firings, 2};
        script.BindCallOut(krString(u"Pre"), &pre, &TickMark::Mark);
        script.BindCallOut(krString(u"Out"), &out, &TickMark::Mark);
        const uint32_t base = scheduler.CurrentTick();
        for (const auto& [at, call] : test.calls)
        {
            TickUntil(base + at);
            Call(script, call);
        }
        TickUntil(base + test.askedAt);
        EXPECT_EQ(Read<float>(script, u"Share", -1.0f), test.share);
        // Runs to 800 so every expected expiry, the latest at 700, is processed.
        TickUntil(base + 800);
        // PrePinOut, then PinOut, at each expiry.
        std::vector<TickMark::Firing> expected;
        for (uint32_t tick : test.fired)
            expected.insert(expected.end(), {{base + tick, 1}, {base + tick, 2}});
        EXPECT_EQ(firings, expected);
    }
}

class LineRecorder : public krScriptLineRunner
{
public:
    // Keeps each line as UTF-8 so it compares against plain strings.
    void RunScriptLine(const krString& line) override { lines.push_back(line.ToUtf8()); }
    std::vector<std::string> lines;
};

TEST_F(ScriptFlowNodesTest, AScriptLineRunsOnTheHostThenFiresPinOut)
{
    XscBuilder file;
    file.ExportCallIn("Entry", 1, 0).ExportCallOut("Done");
    file.Node("krScriptLua").Ref(0, scriptpin::OnCall(0)).String("print('hi')");
    // A node with no reference out and an empty line: it still passes "" to the runner, but adds
    // nothing to Done.
    file.Node("krScriptLua").NoRef().String("");
    file.ExportCallIn("Empty", 2, 0);
    krScriptMain& script = Load(file);
    ScriptCallLog& done = Hear(script, u"Done");
    // With the default runner in place, Entry still fires Done once.
    Call(script, u"Entry");
    EXPECT_EQ(done.Count(), 1u);
    LineRecorder host;
    krScriptLineRunner* before = SetScriptLineRunner(&host);
    Call(script, u"Entry");
    Call(script, u"Empty");
    SetScriptLineRunner(before);
    EXPECT_EQ(host.lines, (std::vector<std::string>{"print('hi')", ""}));
    EXPECT_EQ(done.Count(), 2u);
}

TEST_F(ScriptFlowNodesTest, AStopwatchPrintsMillisecondsWithTwoDecimals)
{
    // 0.0025 seconds is 2.5 milliseconds, printed with two decimals.
    EXPECT_EQ(FormatScriptProfileLine(0.0025f), "Time = 2.50ms\r\n");
    XscBuilder file;
    file.ExportCallIn("Start", 1, 0).ExportCallIn("Stop", 1, 1);
    file.Node("krScriptProfile");
    krScriptMain& script = Load(file);
    std::vector<std::string> printed;
    SetScriptProfileOutput([&printed](std::string_view text) { printed.emplace_back(text); });
    Call(script, u"Start");
    Call(script, u"Stop");
    // A second Stop with no new Start still prints, so two lines come out.
    Call(script, u"Stop");
    SetScriptProfileOutput(nullptr);
    ASSERT_EQ(printed.size(), 2u);
    // Only the prefix and suffix are checked, because the measured time varies from run to run.
    EXPECT_EQ(printed[0].substr(0, 7), "Time = ");
    EXPECT_EQ(printed[1].substr(printed[1].size() - 4), "ms\r\n");
}

XscBuilder InstantiateFile(std::string_view fileName)
{
    XscBuilder file;
    file.ExportCallIn("Entry", 1, 0).ExportCallOut("Done");
    // The loader's string is the file to load, and its call pin out goes to "Done".
    file.Node("krScriptInstantiate").Ref(0, scriptpin::OnCall(0)).String(fileName);
    return file;
}

// The loaded script runs nothing by itself; a file that cannot be loaded still
// fires PinOut, and names outside the data folders are not read.
TEST_F(ScriptFlowNodesTest, ASubScriptLoaderLoadsItsFileEachCall)
{
    files.Put(u"Timer.XSC", TimerScriptFile().Build());
    files.Put(u"Self.XSC", InstantiateFile("Self.XSC").Build());
    const struct
    {
        const char* fileName;
        const char16_t* line;
        int allocated;
    } cases[] = {
        {"Timer.XSC", nullptr, 2},
        {"Self.XSC", nullptr, 2},
        {"Missing.XSC", u"^1Cannot load Missing.XSC: it is missing", 0},
        {"..\\Timer.XSC", u"^1Cannot load ..\\Timer.XSC: it lies outside the data folders", 0},
        {"/etc/passwd", u"it lies outside the data folders", 0},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.fileName);
        krScriptMain& script = Load(InstantiateFile(test.fileName));
        ScriptCallLog& done = Hear(script, u"Done");
        // Created after Load, so it hears only what the two Entry calls cause.
        ConsoleCapture heard;
        Call(script, u"Entry");
        Call(script, u"Entry");
        // Gives any deferred work from the loads time to run before counting.
        Tick(40);
        EXPECT_EQ(done.Count(), 2u);
        // One load per Entry gives two Allocated lines. Self.XSC loading itself also gives two,
        // because the loaded copy runs nothing unless its Entry is called.
        EXPECT_EQ(heard.Count(u"Allocated"), test.allocated);
        if (test.line)
        {
            // Each failed load prints its line once per call, and Done still fires both times.
            EXPECT_EQ(heard.Count(test.line), 2);
        }
    }
}

// A loader whose PinOut calls it again loads its file a few times an entry,
// says so once, and goes round until the entry's steps run out.
TEST_F(ScriptFlowNodesTest, ALoaderThatCallsItselfLoadsAFewTimesAnEntry)
{
    XscBuilder file;
    file.ExportCallIn("Entry", 1, 0);
    // The loader's call pin out leads back to its own call pin in (record 1, pin 0), and the same
    // file is stored as Loop.XSC.
    file.Node("krScriptInstantiate").Ref(1, 0).String("Loop.XSC");
    files.Put(u"Loop.XSC", file.Build());
    krScriptMain& script = Load(file);
    ConsoleCapture heard;
    for (int entry = 1; entry <= 2; ++entry)
    {
        Call(script, u"Entry");
        EXPECT_EQ(heard.Count(u"Allocated"), entry * int(krScriptLimits::kMaxLoadsPerRun));
        EXPECT_EQ(heard.Count(u"^1Loop.XSC is loaded again and again in one step"), entry);
        EXPECT_EQ(heard.Count(u"A visual script calls too deep or too long"), entry);
    }
    // Each entry adds kMaxLoadsPerRun Allocated lines plus the two warnings, giving 2 *
    // (kMaxLoadsPerRun + 2) lines in all.
    EXPECT_EQ(heard.Lines().size(), 2 * (krScriptLimits::kMaxLoadsPerRun + 2));
}

} // namespace
