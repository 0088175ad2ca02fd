/*
 * Tests the engine commands that RegisterEngineCommands puts on a Lua host, run against
 * krEngine::Global with a ScriptedVideo device and the in-game console installed. Each test runs
 * script lines through Run. It then reads the engine, the video device, the resource factories or
 * the written files. Number and TypeOf read Lua globals back, and TakeLines collects what the
 * console hub printed. The destructor puts back what the commands change in the shared engine, so
 * a test does not depend on the ones before it.
 */
#include "engine/app/commands/krEngineCommands.h"
#include "engine/app/console/krGUIConsole.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krFolderFileSystem.h"
#include "engine/core/io/krResourceFactory.h"
#include "tests/engine/app/commands/krEngineCommandsTestFiles.h"
#include "tests/engine/app/commands/krScriptedVideo.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krLanguageTestFile.h"
#include "tests/support/krStandInRecorders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Lines = std::vector<std::u16string>;

// The commands act on the program's engine; each test gives it a video device
// and the in-game console, and puts back what the commands change. The files
// outlive the host, which keeps the log consoles the scripts attach.
class EngineCommandsTest : public ::testing::Test
{
protected:
    EngineCommandsTest()
    {
        // The sink is attached before any command runs, so every printed line is recorded.
        hub.AddSink(&sink);
        RegisterEngineCommands(host);
        // Gives the engine a GUI console for activateconsole to show.
        InstallGUIConsole(engine);
        auto owned = std::make_unique<ScriptedVideo>();
        // The raw pointer is taken before ownership moves into the engine.
        video = owned.get();
        engine.Init(std::move(owned), nullptr, nullptr);
    }
    ~EngineCommandsTest() override
    {
        // Devices and the console factory are released before Init with nulls clears the overlay
        // switches. The rest puts back the values tests change: time scale 1, sleep time -1,
        // console off, running.
        engine.ReleaseDevices();
        engine.SetConsoleFactory(nullptr);
        engine.Init(nullptr, nullptr, nullptr); // clears the overlay switches
        engine.SetTimeScale(1.0f);
        engine.SetSleepTime(-1.0f);
        engine.SetConsoleEnabled(false);
        engine.SetRunning(true);
    }

    // Empties the current MLP and the whole stack, so no test leaves pointers to its own krMLP
    // objects in the global engine.
    void ClearMLPs()
    {
        engine.SetMLP(nullptr, false);
        while (!engine.GetMLPStack().Empty())
            engine.RemoveMLP(engine.GetMLPStack().Top());
    }

    void Run(const std::string& line) { host.RunUtf8(0, line.c_str()); }

    double Number(const std::string& expression)
    {
        // Assigns to a global so the value can be read from the Lua state.
        Run("result = " + expression);
        lua_State* state = host.GetState();
        lua_getglobal(state, "result");
        // lua_tonumber gives 0 for a value that is not a number, so a missing result reads as 0.
        const double value = lua_tonumber(state, -1);
        lua_pop(state, 1);
        return value;
    }

    std::string TypeOf(const char* name)
    {
        lua_State* state = host.GetState();
        lua_getglobal(state, name);
        // An unset global has type nil, which is how a command that was not registered shows.
        const std::string type = lua_typename(state, lua_type(state, -1));
        lua_pop(state, 1);
        return type;
    }

    Lines TakeLines()
    {
        Lines lines;
        // Swapping empties the sink, so the next call sees only later lines.
        lines.swap(sink.lines);
        return lines;
    }

    TestWriteFolder files;
    krConsoleHub hub;
    RecordingSink sink;
    // Declared after files and hub, the host is destroyed before them, while the files its log
    // consoles write still exist.
    krLuaHost host{size_t(8) << 20, &hub};
    // A reference to the program-wide engine: changes outlive the test unless the destructor
    // undoes them.
    krEngine& engine = krEngine::Global();
    ScriptedVideo* video = nullptr;
};

TEST_F(EngineCommandsTest, EveryCommandIsAScriptFunction)
{
    // Names are matched exactly, so the mixed-case ones must be registered in that spelling.
    const char* names[] = {"GetPerformanceIndex",
                           "memcheck",
                           "exit",
                           "fps",
                           "poly",
                           "vertex",
                           "rendercall",
                           "shadervar",
                           "shadervarignore",
                           "texswitch",
                           "timescalar",
                           "printmlpstack",
                           "wireframe",
                           "activateconsole",
                           "memreport",
                           "ver",
                           "sleeptime",
                           "screenshot",
                           "texdump",
                           "console",
                           "rtfconsole",
                           "txtconsole",
                           "addtexdir",
                           "deltexdir",
                           "AddShaderDir",
                           "DelShaderDir",
                           "languagerefresh",
                           "StartFPSCounting",
                           "StopFPSCounting"};
    for (const char* name : names)
        EXPECT_EQ(TypeOf(name), "function") << name;
    // The memory commands accept no argument or a number, and print nothing.
    Run("memcheck() memcheck(5) memreport(1)");
    EXPECT_EQ(TakeLines(), Lines{});
    // The archive commands are the game's alone, bound once the engine is up.
    EXPECT_EQ(TypeOf("openkrx"), "nil");
    EXPECT_EQ(TypeOf("closekrx"), "nil");
}

TEST_F(EngineCommandsTest, SwitchesSetClearOrToggleByTheirArgument)
{
    struct Step
    {
        const char* argument;
        bool on;
    };
    // From off: no number toggles; 0 clears, 1 sets, any other number toggles,
    // whether given as a number or as numeric text (as the console passes it).
    const Step steps[] = {{"", true},    {"", false},      {"1", true},   {"1", true},    {"2", false},
                          {"'1'", true}, {"'0'", false},   {"'x'", true}, {"0.7", false}, {"-1", true},
                          {"1.9", true}, {"' 0 '", false}, {"nil", true}, {"'-3'", false}};
    const std::pair<const char*, krEngineFlag> overlays[] = {
        {"fps", krEngineFlag::ShowFPS},
        {"poly", krEngineFlag::ShowPoly},
        {"vertex", krEngineFlag::ShowVertex},
        {"rendercall", krEngineFlag::ShowRenderCalls},
        {"shadervar", krEngineFlag::ShowShaderVars},
        {"shadervarignore", krEngineFlag::ShowShaderVarsIgnored},
        {"texswitch", krEngineFlag::ShowTexSwitches},
    };
    // Steps run in order on the same switch, so each expectation is the state after all earlier
    // steps. 1.9 keeps an on switch on, which shows it is cut to 1 and sets rather than toggles. '
    // 0 ' with spaces still clears.
    for (const auto& [name, flag] : overlays)
        for (const Step& step : steps)
        {
            Run(std::string(name) + "(" + step.argument + ")");
            EXPECT_EQ(engine.HasFlag(flag), step.on) << name << "(" << step.argument << ")";
        }
    // wireframe follows the same rules, but the state lands on the video device's Wireframe field
    // instead of an engine flag.
    for (const Step& step : steps)
    {
        Run(std::string("wireframe(") + step.argument + ")");
        EXPECT_EQ(video->Wireframe, step.on) << "wireframe(" << step.argument << ")";
    }
    EXPECT_EQ(TakeLines(), Lines{});
}

TEST_F(EngineCommandsTest, TimeScaleHasAFloorAndSleepTimeIsTakenAsGiven)
{
    const std::pair<const char*, float> scales[] = {
        {"2", 2.0f}, {"0", 0.01f}, {"'0.5'", 0.5f}, {"-4", 0.01f}, {"0/0", 0.01f}};
    for (const auto& [argument, scale] : scales)
    {
        Run(std::string("timescalar(") + argument + ")");
        EXPECT_FLOAT_EQ(engine.GetTimeScale(), scale) << argument;
    }
    // Sleep time takes numeric text as given, with no floor.
    Run("sleeptime('0.25')");
    EXPECT_FLOAT_EQ(engine.GetSleepTime(), 0.25f);

    // A missing argument is the script's error, and changes nothing.
    Run("timescalar()");
    Run("sleeptime('soon')");
    // The failed calls left the earlier 0.01 and 0.25 in place.
    EXPECT_FLOAT_EQ(engine.GetTimeScale(), 0.01f);
    EXPECT_FLOAT_EQ(engine.GetSleepTime(), 0.25f);
    const Lines lines = TakeLines();
    // Each error prints two lines, so the second error's message is the third line.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find(u"bad argument #1 to 'timescalar'"), std::u16string::npos);
    EXPECT_NE(lines[2].find(u"bad argument #1 to 'sleeptime'"), std::u16string::npos);
}

TEST_F(EngineCommandsTest, TheMLPStackIsListedBottomFirstThenTheCurrentMLP)
{
    krMLP first;
    first.SetName(krString(u"X"));
    krMLP second;
    second.SetName(krString(u"Y"));
    krMLP unnamed;
    unnamed.SetName(krString());

    engine.SetMLP(&first, false);
    Run("printmlpstack()");
    EXPECT_EQ(TakeLines(), (Lines{u"MLPStack has 1 entries", u"0. X"}));

    // PushMLP moves the current X onto the stack and makes Y current; SetMLP(nullptr) then
    // replaces Y. The count includes the current slot, listed last as null.
    engine.PushMLP(&second, false);
    engine.SetMLP(nullptr, false);
    Run("printmlpstack()");
    EXPECT_EQ(TakeLines(), (Lines{u"MLPStack has 2 entries", u"0. X", u"1. null"}));

    engine.PushMLP(&unnamed, false);
    Run("printmlpstack()");
    // An empty name prints nothing after its number.
    EXPECT_EQ(TakeLines(), (Lines{u"MLPStack has 3 entries", u"0. X", u"1. null", u"2. "}));

    // Deleted while the engine holds them, on the stack and as the current one.
    auto onStack = std::make_unique<krMLP>();
    auto current = std::make_unique<krMLP>();
    engine.PushMLP(onStack.get(), false);
    engine.PushMLP(current.get(), false);
    onStack.reset();
    current.reset();
    // Both deleted objects are listed as Destroyed MLP, the one on the stack and the current one.
    Run("printmlpstack()");
    EXPECT_EQ(TakeLines(), (Lines{u"MLPStack has 5 entries", u"0. X", u"1. null", u"2. ", u"3. Destroyed MLP",
                                  u"4. Destroyed MLP"}));
    // The next step forgets them.
    engine.StepMLPStack();
    Run("printmlpstack()");
    // The destroyed stack entry is dropped and the destroyed current one now reads as null,
    // leaving 4 entries.
    EXPECT_EQ(TakeLines(), (Lines{u"MLPStack has 4 entries", u"0. X", u"1. null", u"2. ", u"3. null"}));
    ClearMLPs();
}

TEST_F(EngineCommandsTest, QueriesAndCounters)
{
    Run("ver()");
    EXPECT_EQ(TakeLines(), Lines{u"krEngine [Build 1.6.340]"});
    // The script receives the engine's performance score as a number.
    EXPECT_EQ(Number("GetPerformanceIndex()"), double(engine.GetPerformanceScore()));

    Run("StartFPSCounting()");
    // With no frame between start and stop, the count is 0.
    EXPECT_EQ(Number("StopFPSCounting()"), 0.0);

    Run("texdump(1) texdump('0') texdump()");
    // texdump with no argument passes nothing on: only 1 and the text '0' reach the device, as
    // modes 1 and 0.
    EXPECT_EQ(video->resourceStatModes, (std::vector<int32_t>{1, 0}));

    // The table reads its file again.
    LanguageTestFile language(std::vector<krl::Entry>{{u"Go", u"Go"}});
    // The file starts with Go mapped to itself and is rewritten to Los before the refresh.
    language.Put({{u"Go", u"Los"}});
    Run("languagerefresh()");
    // Looked up as GO, the key still finds the entry read from the rewritten file.
    EXPECT_EQ(krEngine::Global().GetLanguageTable().GetText(krString(u"GO")).View(), u"Los");

    Run("exit()");
    // exit only clears the running state; the destructor sets it back.
    EXPECT_FALSE(engine.IsRunning());
}

TEST_F(EngineCommandsTest, TheConsoleSwitchAndActivation)
{
    const std::pair<const char*, bool> texts[] = {
        {"'1'", true}, {"'0'", false}, {"'12'", true}, {"'abc'", false}, {"1", true}};
    for (const auto& [argument, enabled] : texts)
    {
        Run(std::string("console(") + argument + ")");
        EXPECT_EQ(engine.IsConsoleEnabled(), enabled) << argument;
    }

    // activateconsole shows the GUI console even while the console switch is off.
    Run("console('0') activateconsole()");
    ASSERT_NE(engine.GetGUIConsole(), nullptr);
    EXPECT_TRUE(engine.GetGUIConsole()->IsShown());
    EXPECT_FALSE(engine.IsConsoleEnabled());
}

TEST_F(EngineCommandsTest, LogConsolesWriteEveryLineFromNowOn)
{
    Run("txtconsole('Logs\\\\plain.txt') rtfconsole('Logs\\\\coloured.rtf')");
    hub.Print(0, krString(u"^1hello"));
    // The plain log drops the ^1 prefix and ends the line with CR LF.
    EXPECT_EQ(files.Get(u"Logs\\plain.txt"), "hello\r\n");
    EXPECT_NE(files.Get(u"Logs\\coloured.rtf").find("hello"), std::string::npos);

    // With writes refused the log cannot be created: the command reports it, and later prints
    // leave no file behind.
    files.refuseWrites = true;
    Run("txtconsole('full.txt')");
    EXPECT_EQ(TakeLines().back(), u"^1txtconsole: full.txt could not be created");
    hub.Print(0, krString(u"more"));
    EXPECT_FALSE(files.Has(u"full.txt"));

    // The disk refuses names that leave the write folder.
    krFolderFS disk{krString()};
    // A disk file system is mounted first; a name that climbs out with .. is refused and nothing
    // is created.
    krFileSystem::MountFirst(&disk);
    Run(R"(rtfconsole('..\\escape.rtf'))");
    EXPECT_EQ(TakeLines().back(), u"^1rtfconsole: ..\\escape.rtf could not be created");
    EXPECT_FALSE(FileExists(krString(u"..\\escape.rtf")));
}

TEST_F(EngineCommandsTest, FolderListsAppendAndRemoveTheFirstMatch)
{
    struct List
    {
        std::string add;
        std::string remove;
        ResourceFactory* factory;
    };
    const List lists[] = {{"addtexdir", "deltexdir", &TextureFactory},
                          {"AddShaderDir", "DelShaderDir", &ShaderFactory}};
    for (const List& list : lists)
    {
        // Sizes are taken relative to what the factory already holds, because the factories are
        // program-wide.
        const size_t before = list.factory->GetFolders().size();
        // Extra is added twice and Other once. Deleting EXTRA matches regardless of letter case
        // and removes only the first Extra. Deleting Missing changes nothing. That leaves Extra
        // and Other, before + 2 entries.
        Run(list.add + "('Extra') " + list.add + "('Extra') " + list.add + "('Other') " + list.remove +
            "('EXTRA') " + list.remove + "('Missing')");
        const std::vector<krString>& folders = list.factory->GetFolders();
        ASSERT_EQ(folders.size(), before + 2) << list.add;
        EXPECT_EQ(folders[before].View(), u"Extra");
        EXPECT_EQ(folders[before + 1].View(), u"Other");
        // Removes both, so the shared factories end as they began.
        Run(list.remove + "('Extra') " + list.remove + "('Other')");
        EXPECT_EQ(list.factory->GetFolders().size(), before);
    }
    EXPECT_EQ(TakeLines(), Lines{});
}

TEST_F(EngineCommandsTest, ScreenshotWritesTheNextFile)
{
    // A 1 x 1 screen, so each file is 18 header bytes and one 3-byte pixel.
    video->frontBuffer = {0xFF112233};
    video->frontWidth = 1;
    video->frontHeight = 1;
    Run("screenshot() screenshot()");
    // The pixel 0xFF112233 is written blue, green, red as 33 22 11, with alpha dropped.
    EXPECT_EQ(files.Get(u"Shot0001.TGA").substr(18), "\x33\x22\x11");
    // The second call takes the next free number.
    EXPECT_TRUE(files.Has(u"Shot0002.TGA"));
    EXPECT_EQ(TakeLines(), Lines{});
}

} // namespace
