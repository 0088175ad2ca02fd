#include "engine/core/config/krVariables.h"
#include "tests/engine/app/commands/krAppCommandsTestFixture.h"
#include "tests/support/krConsoleTestSink.h"

namespace
{

using Lines = std::vector<std::u16string>;

TEST_F(AppCommandsTest, VariablesAreSetReadAndPrinted)
{
    host.RunUtf8(0, "var('AppTestSpeed', '12.5') var('apptestspeed', '12.5')");
    EXPECT_EQ(Eval("getvar('APPTESTSPEED')"), "12.5");
    EXPECT_EQ(Eval("getvar('AppTestNoSuchVariable')"), "");

    host.RunUtf8(
        0, "var('AppTestName', 'caf\xC3\xA9') printvar('AppTestName') printvar('AppTestNoSuchVariable')");
    EXPECT_EQ(TakeLines(), (Lines{u"caf\u00E9", u""}));
}

// Scripts may set the secrets but never read them back, in any spelling of the name.
TEST_F(AppCommandsTest, SecretVariablesAreNeverShown)
{
    host.RunUtf8(
        0, "var('AppTestSpeed', '12.5') var('DataPassword', 'hunter2hunter2xx') var('DebugCode', '99')");
    for (const char* name : {"DataPassword", "datapassword", " DebugCode", "DEBUGCODE"})
    {
        EXPECT_EQ(Eval(krString::Format(u"getvar('%S')", name).ToUtf8().c_str()), "") << name;
        host.Runf(0, "printvar('%s')", name);
        EXPECT_EQ(TakeLines(), (Lines{u""})) << name;
    }
    EXPECT_TRUE(krVariables.Get(u"DebugCode").GetValue().EqualsW(u"99"));

    host.RunUtf8(0, "configsave()");
    ASSERT_TRUE(files.Has(u"Config.cfg"));
    const std::string& config = files.Get(u"Config.cfg");
    EXPECT_EQ(config.find("hunter2"), std::string::npos);
    EXPECT_EQ(config.find("DebugCode"), std::string::npos);
    EXPECT_NE(config.find("var(\"AppTestSpeed\", \"12.5\")"), std::string::npos);
    host.RunUtf8(0, "var('DebugCode', '473920618')");
}

// The variables that set up one run (the command line's) never reach the file
// that every later run reads.
TEST_F(AppCommandsTest, ConfigsaveLeavesOutTheVariablesOfOneRun)
{
    const krPropertyTable before = krVariables;
    // Some in another spelling: the names match in any letter case.
    const char* const runVariables[] = {
        "DemoLaps",   "demoedit",        "DemoMission",   "DemoWindow",  "DemoOptions", "MPRole",
        "mpwindow",   "GraphicsBackend", "RasterThreads", "LuaPoolSize", "RandomSeed",  "VisOcclusion",
        "VisThreads", "LobbyServer",     "NetServer",     "NetPlayers",  "NetConnect",  "NetDiscovery",
    };
    host.RunUtf8(0, "var('AppTestSpeed', '12.5')");
    for (const char* name : runVariables)
        host.Runf(0, "var('%s', '5')", name);
    host.RunUtf8(0, "configsave()");
    const std::string& config = files.Get(u"Config.cfg");
    EXPECT_NE(config.find("var(\"AppTestSpeed\", \"12.5\")"), std::string::npos);
    for (const char* name : runVariables)
        EXPECT_EQ(config.find(name), std::string::npos) << name;
    krVariables = before;
}

// A file system that takes writes but cannot put one in place of another.
struct RefusingRenames : MemoryFileSystem
{
    bool Rename(const krString&, const krString&, krString&) override { return false; }
};

TEST_F(AppCommandsTest, AConfigsaveThatFailsSaysWhy)
{
    RefusingRenames refusing;
    ConsoleCapture console;
    host.RunUtf8(0, "configsave()");
    EXPECT_EQ(console.Count(
                  u"^1Config.cfg could not be saved: the written file could not take the old one's place"),
              1);
    EXPECT_FALSE(refusing.Has(u"Config.cfg"));
    EXPECT_FALSE(files.Has(u"Config.cfg"));
}

} // namespace
