/*
 * Checks krEditorAddVariable, a mission node that on each firing sends one packet to its own id
 * carrying the instigator and runs its script text on the global script host. It then writes
 * Config.cfg when saveConfig is set and fires its links with its own id. The fixture puts its own
 * Lua host in place of scriptHost for each test and counts runs through a global that the test
 * scripts increment.
 */
#include "game/missions/events/krEditorAddVariable.h"

#include "engine/app/commands/krAppCommands.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/config/krVariables.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krSessionStandInRecorders.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{

// A script host that is the game's while it lives, with a count of the runs.
class AddVariableTest : public ::testing::Test
{
protected:
    // The host is swapped in at construction, and the saved one is put back at destruction.
    AddVariableTest() : saved_(std::exchange(scriptHost, &host)) {}
    ~AddVariableTest() override { scriptHost = saved_; }

    int Runs()
    {
        // Reads the counter through the host, then pops the result so the stack is left as before.
        host.RunUtf8(1, "return addVariableRuns or 0");
        const int runs = int(lua_tointeger(host.GetState(), -1));
        lua_pop(host.GetState(), 1);
        return runs;
    }

    // secondFlag goes into resultMustBeTrue, and a relay is the only link, so each firing shows in
    // its heard list.
    krEditorAddVariable* Node(const char* text, uint8_t saveConfig, uint8_t secondFlag)
    {
        auto* node = rig.Add<krEditorAddVariable>();
        node->scriptText = krString::FromUtf8(text);
        node->saveConfig = saveConfig;
        node->resultMustBeTrue = secondFlag;
        next = rig.Add<TestRelay>();
        next->enabled = 0;
        node->links = {next->GetEntityId()};
        return node;
    }

    krLuaHost host{size_t(8) << 20};
    MissionRig rig;
    TestRelay* next = nullptr;
    MemoryFileSystem files;

private:
    krLuaHost* saved_;
};

TEST_F(AddVariableTest, EveryFiringReplicatesRunsSavesWhenAskedAndFiresItsLinksWithItsOwnId)
{
    struct Case
    {
        const char* text;
        uint8_t saveConfig;
        uint8_t secondFlag;
        uint8_t enabled;
        int runs;
        bool error;
    };
    // Across the cases, empty text runs nothing and a disabled node still runs and fires its
    // links. A false result with resultMustBeTrue still fires them, and both a runtime error and
    // text that is no script print one ^6 line. Each firing returns 1.
    const Case cases[] = {
        {"", 0, 0, 1, 0, false},
        {"", 1, 0, 1, 0, false},
        {"addVariableRuns = (addVariableRuns or 0) + 1", 0, 1, 1, 1, false},
        {"addVariableRuns = (addVariableRuns or 0) + 1 return false", 1, 1, 0, 1, false},
        {"addVariableRuns = (addVariableRuns or 0) + 1 error('stop')", 1, 0, 1, 1, true},
        {"this is not a script", 0, 0, 0, 0, true},
    };
    // With server and steam both set, each firing is sent as a packet.
    rig.game.server = rig.game.steam = true;
    for (const Case& c : cases)
    {
        host.RunUtf8(0, "addVariableRuns = nil");
        // The file is reset to a known text so that any write shows as a change.
        files.Put(u"Config.cfg", "untouched");
        krEditorAddVariable* node = Node(c.text, c.saveConfig, c.secondFlag);
        node->enabled = c.enabled;
        const int top = lua_gettop(host.GetState());
        ConsoleCapture console;
        SteamSendRecorder steam;
        int32_t instigator = 66;
        EXPECT_EQ(krSendMessage<krTriggerMessage>(*node, instigator), 1) << c.text;

        EXPECT_EQ(Runs(), c.runs) << c.text;
        EXPECT_EQ(lua_gettop(host.GetState()), top) << c.text << ": the stack is left as it was";
        EXPECT_EQ(console.Count(u"^6"), c.error ? 1 : 0) << c.text;
        EXPECT_EQ(files.Get(u"Config.cfg") != "untouched", c.saveConfig != 0) << c.text;
        EXPECT_EQ(next->heard, std::vector<int32_t>{node->GetEntityId()}) << c.text;
        ASSERT_EQ(steam.packets.size(), 1u) << c.text;
        EXPECT_EQ(steam.packets[0].target, node->GetEntityId());
        EXPECT_EQ(steam.packets[0].payload, (std::vector<uint8_t>{66, 0, 0, 0})) << "the instigator received";
    }
}

TEST_F(AddVariableTest, TheSaveWritesTheVariablesAsScriptLinesWithoutTheSecrets)
{
    krVariables.Set(krString(u"AddVariableTestName"), krString(u"value"));
    krEditorAddVariable* node = Node("", 1, 0);
    int32_t instigator = 0;
    krSendMessage<krTriggerMessage>(*node, instigator);
    const std::string& config = files.Get(u"Config.cfg");
    // Each variable is written as a var call on a line ending in CRLF, and DataPassword and
    // DebugCode are left out.
    EXPECT_NE(config.find("var(\"AddVariableTestName\", \"value\")\r\n"), std::string::npos);
    EXPECT_EQ(config.find("DataPassword"), std::string::npos);
    EXPECT_EQ(config.find("DebugCode"), std::string::npos);
}

TEST_F(AddVariableTest, AMissionReadsTheNodeThroughTheGameRegistry)
{
    krEditorAddVariable* node = Node("addVariableRuns = 5", 1, 1);
    // A save and load through the game's registry gives back the text and both flags, and the
    // loaded node runs its text.
    const std::vector<int32_t> roots = rig.Load(rig.Save({node->GetEntityId()}));
    ASSERT_EQ(roots.size(), 1u);
    auto* loaded = rig.Get<krEditorAddVariable>(roots[0]);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->scriptText.EqualsW(u"addVariableRuns = 5"));
    EXPECT_EQ(loaded->saveConfig, 1);
    EXPECT_EQ(loaded->resultMustBeTrue, 1);
    int32_t instigator = 0;
    krSendMessage<krTriggerMessage>(*loaded, instigator);
    EXPECT_EQ(Runs(), 5);
}

TEST_F(AddVariableTest, ConfigHoldsWhatTheTextSetWithVar)
{
    // With the app commands registered, the script's var call sets a variable, which the save then
    // writes.
    RegisterAppCommands(host);
    krEditorAddVariable* node = Node("var(\"AddVariableTestLap\", \"3\")", 1, 0);
    int32_t instigator = 0;
    krSendMessage<krTriggerMessage>(*node, instigator);
    EXPECT_NE(files.Get(u"Config.cfg").find("var(\"AddVariableTestLap\", \"3\")"), std::string::npos);
}

TEST_F(AddVariableTest, TenThousandFiringsAndAMegabyteTextLeaveTheStackAsItWas)
{
    krEditorAddVariable* node = Node("return 1, 2, 3", 0, 0);
    const int top = lua_gettop(host.GetState());
    int32_t instigator = 0;
    // Ten thousand firings of a script with three results must leave the stack where it was.
    for (int32_t i = 0; i < 10000; ++i)
        krSendMessage<krTriggerMessage>(*node, instigator);
    EXPECT_EQ(lua_gettop(host.GetState()), top);
    EXPECT_EQ(next->heard.size(), 10000u);

    // A text of a megabyte runs whole: the assignment at its end is reached.
    std::string text = "local padding = '" + std::string(1 << 20, 'x') + "' addVariableRuns = #padding";
    node->scriptText = krString::FromUtf8(text.c_str());
    krSendMessage<krTriggerMessage>(*node, instigator);
    EXPECT_EQ(Runs(), 1 << 20);
}

TEST_F(AddVariableTest, TheFlagsAreReadFromTheirDataVersions)
{
    using mission::DumpBuilder;
    struct Case
    {
        int32_t version;
        uint8_t saveConfig, resultMustBeTrue;
    };
    // saveConfig is read from version 71 on and resultMustBeTrue from 81 on; when absent, each
    // stays 0.
    for (const Case c : {Case{70, 0, 0}, Case{71, 1, 0}, Case{80, 1, 0}, Case{81, 1, 1}})
    {
        DumpBuilder dump;
        dump.Header(c.version, 1).NewObject(0, krEditorAddVariable::ClassId).String(u"x = 1");
        if (c.version >= 71) dump.Int8(1);
        if (c.version >= 81) dump.Int8(1);
        MissionRig reader;
        ASSERT_EQ(reader.Load(dump.BasePart(0).Bytes()).size(), 1u) << c.version;
        const auto* node = reader.Get<krEditorAddVariable>(0x10000);
        EXPECT_EQ(node->saveConfig, c.saveConfig) << c.version;
        EXPECT_EQ(node->resultMustBeTrue, c.resultMustBeTrue) << c.version;
    }
}

} // namespace
