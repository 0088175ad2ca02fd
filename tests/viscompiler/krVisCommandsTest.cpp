/*
 * Drives the visibility console commands through a Lua host bound to a test game. The tests check
 * that the commands exist only in debug mode, that bad arguments or a missing level are refused
 * with a single console line and no change, and that each host acts on the scene it was registered
 * for. Each rig sets process-wide state (debug mode and the script host) and restores it when
 * destroyed.
 */
#include "viscompiler/krVisCommands.h"
#include "engine/app/commands/krAppSettings.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/io/krFileSystem.h"
#include "game/base/krScriptGame.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestFileSystem.h"
#include "tests/support/krTestRunningGame.h"
#include "tests/viscompiler/krVisPlacementRig.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// The commands registered for the rig's scene through a host of its own,
// bound to the rig's game.
struct VisCommandRig : VisPlacementRig
{
    // Debug mode is set before RegisterVisCommands, because that switch decides whether the
    // commands are defined at all.
    explicit VisCommandRig(bool debug = true)
    {
        krAppSettings::Global().debugMode = debug;
        scriptHost = &host;
        BindScriptGame(host.GetState(), &game);
        RegisterVisCommands(*scene, game);
    }
    ~VisCommandRig()
    {
        // Clears the global host and turns debug mode off, so the next rig or test starts with no
        // host and debug mode off.
        scriptHost = nullptr;
        krAppSettings::Global().debugMode = false;
    }
    void Run(const char* line) { host.RunUtf8(0, line); }
    bool Defined(const char* name)
    {
        lua_getglobal(host.GetState(), name);
        const bool defined = !lua_isnil(host.GetState(), -1);
        // Pops the looked-up value so that repeated checks leave the Lua stack as it was.
        lua_pop(host.GetState(), 1);
        return defined;
    }

    TestRunningGame game;
    krLuaHost host{size_t(8) << 20};
};

int32_t Int32At(const std::string& bytes, size_t offset)
{
    int32_t value = 0;
    // Copies the four bytes rather than casting, so the offset needs no alignment; the value is
    // read in host byte order.
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

constexpr const char* kCommands[] = {"trafficvis", "gridvis",      "camvis",         "visenable",
                                     "vissplit",   "viscompile",   "nodeviscompile", "vismerge",
                                     "vissave",    "showvisnodes", "visclear"};

TEST(krVisCommands, TheCommandsExistOnlyWithTheDebugSwitch)
{
    {
        VisCommandRig rig(false);
        for (const char* name : kCommands)
            EXPECT_FALSE(rig.Defined(name)) << name;
    }
    VisCommandRig rig(true);
    for (const char* name : kCommands)
        EXPECT_TRUE(rig.Defined(name)) << name;
}

TEST(krVisCommands, UnusableArgumentsAndMissingPartsAreRefusedWithALine)
{
    struct Case
    {
        const char* line;
        bool level;
        const char16_t* message;
    };
    const Case cases[] = {
        {"trafficvis()", false, u"trafficvis: no level is loaded"},
        {"vissave()", false, u"vissave: no level is loaded"},
        {"visclear()", false, u"visclear: no level is loaded"},
        {"gridvis(0)", true, u"gridvis: spacing 0 is not usable here"},
        {"gridvis(-1)", true, u"gridvis: spacing -1 is not usable here"},
        {"gridvis(0.5)", true, u"gridvis: spacing 0.5 is not usable here"},
        {"vissplit(0)", true, u"vissplit: distance 0 is not usable"},
        {"camvis()", true, u"camvis: there is no player camera"},
    };
    for (const Case& c : cases)
    {
        MemoryFileSystem files;
        VisCommandRig rig;
        // One node with rangeEnd 1 gives the commands a scene to refuse on; a refused command must
        // leave that single node in place and write no file.
        rig.AddNode({0, 10, 0, 0}, 50.0f, 1);
        rig.scene->rangeEnd = 1;
        // The scene the commands were registered on is gone.
        if (!c.level) rig.scene.reset();
        ConsoleCapture console;
        rig.Run(c.line);
        EXPECT_EQ(console.Count(c.message), 1) << c.line;
        if (c.level)
        {
            EXPECT_EQ(rig.Count(), 1u) << c.line;
        }
        EXPECT_FALSE(files.Has(u"Maps\\World.KRV")) << c.line;
    }
}

TEST(krVisCommands, VisEnableSetsOrToggles)
{
    VisCommandRig rig;
    rig.Run("visenable(0)");
    EXPECT_EQ(rig.scene->visibilityEnabled, 0);
    rig.Run("visenable()");
    EXPECT_EQ(rig.scene->visibilityEnabled, 1);
    // Two commands run on one line; any nonzero argument stores 1, so 7 leaves the switch at 1.
    rig.Run("visenable(0) visenable(7)");
    EXPECT_EQ(rig.scene->visibilityEnabled, 1);
    rig.Run("showvisnodes()");
    EXPECT_EQ(rig.scene->showVisNodes, 1);
}

TEST(krVisCommands, EachGameWorksOnTheSceneItRegistered)
{
    VisCommandRig first;
    VisCommandRig second;
    // The second rig registered last, but the first host's game still names its own scene.
    first.Run("visenable(0)");
    EXPECT_EQ(first.scene->visibilityEnabled, 0);
    EXPECT_EQ(second.scene->visibilityEnabled, 1);

    ConsoleCapture console;
    // Unbinding the first host's game makes its commands report that no level is loaded, even
    // though its scene still exists.
    BindScriptGame(first.host.GetState(), nullptr);
    first.Run("visenable(1)");
    EXPECT_EQ(console.Count(u"visenable: no level is loaded"), 1);
}

TEST(krVisCommands, VisSaveWritesTheDefaultFileAndCopyAndClearKeepsTheSplitRange)
{
    MemoryFileSystem files;
    VisCommandRig rig;
    for (int i = 0; i < 3; ++i)
        rig.AddNode({float(i) * 100.0f, 10, 0, 0}, 50.0f, 1);
    rig.scene->rangeFirst = 2;
    rig.scene->rangeEnd = 3;
    rig.scene->compileCursor = 3;

    rig.Run("vissave()");
    ASSERT_TRUE(files.Has(u"Maps\\World.KRV"));
    EXPECT_TRUE(files.Has(u"Maps\\World.KRVWii"));
    // The word at offset 24 follows the node count: 3 here with three nodes, and 0 in the cleared
    // file.
    EXPECT_EQ(Int32At(files.Get(u"Maps\\World.KRV"), 24), 3);

    // The C++ literal holds four backslashes so that the Lua string, and therefore the file name,
    // keeps one.
    rig.Run("visclear() vissave('Maps\\\\Cleared.KRV')");
    const std::string& cleared = files.Get(u"Maps\\Cleared.KRV");
    // The cleared file is the 28-byte header alone; the split range 2..3 survives at offsets 8 and
    // 12, while the cursor at 16 drops to 0.
    ASSERT_EQ(cleared.size(), 28u);
    EXPECT_EQ(Int32At(cleared, 8), 2);
    EXPECT_EQ(Int32At(cleared, 12), 3);
    EXPECT_EQ(Int32At(cleared, 16), 0);
    EXPECT_EQ(Int32At(cleared, 24), 0);
}

TEST(krVisCommands, MergeReachesTwoPointOneTimesTheScaledDistance)
{
    for (const float apart : {220.0f, 221.0f})
    {
        VisCommandRig rig;
        VisPlainEntity a, b;
        krVisSampleNode& first = rig.AddNode({0, 0, 0, 0}, 50.0f, 1);
        krVisSampleNode& second = rig.AddNode({apart, 0, 0, 0}, 50.0f, 1);
        first.entries.push_back({0, {&a}, {&first}});
        second.entries.push_back({0, {&b}, {&second}});
        second.entries.push_back({3, {&b}, {}});
        rig.Run("vismerge(50)");
        // The cutoff lies between 220 and 221; 220.5 only serves to separate the two runs.
        const bool merged = apart < 220.5f;
        EXPECT_EQ(first.GetEntry(0).visibleEntities.size(), merged ? 2u : 1u) << apart;
        EXPECT_EQ(second.GetEntry(0).visibleNodes.size(), merged ? 2u : 1u) << apart;
        // A merge copies b's entity into first, adds first to second's node list, and copies
        // second's entry 3 into first.
        EXPECT_EQ(first.entries.size(), merged ? 2u : 1u) << apart;
    }
}

TEST(krVisCommands, TheMergeReadsTheListsFromBeforeIt)
{
    VisPlacementRig rig;
    VisPlainEntity seen;
    krVisSampleNode& a = rig.AddNode({0, 0, 0, 0}, 10.0f, 1);
    rig.AddNode({20, 0, 0, 0}, 10.0f, 1);
    krVisSampleNode& c = rig.AddNode({40, 0, 0, 0}, 10.0f, 1);
    c.entries.push_back({0, {&seen}, {}});
    // a reaches b (20 < 21), not c (40); b would pass c's entity on only in a second run.
    MergeVisNodes(*rig.scene, 0.0f);
    EXPECT_TRUE(a.FindEntry(0).visibleEntities.empty());
    // b got c's entity from c's list as it stood, while a read b's list from before the merge, so
    // a stays empty.
    EXPECT_EQ(rig.scene->visNodes[1]->FindEntry(0).visibleEntities.size(), 1u);
}

} // namespace
