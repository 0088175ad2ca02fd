// The script pool's size from the command line, as the program body runs with
// it: the smallest size taken holds everything start-up registers, and a size
// below it starts the scripts in the default pool.
#include "engine/app/commands/krAppSettings.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/app/program/krProgram.h"
#include "engine/core/config/krVariables.h"
#include "engine/runtime/krEngine.h"
#include "game/root/context/krGameHouse.h"
#include "game/root/krGameModules.h"
#include "tests/program/krProgramRunFolder.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct PoolRun
{
    std::string size;
    bool refused;
};

TEST(ProgramScriptPool, TheScriptsRunInEveryPoolTheSettingLeaves)
{
    const PoolRun runs[] = {
        {std::to_string(krLuaHost::kMinPoolSize), false},
        {"20000", true},
    };
    const krString name(u"LuaPoolSize");
    const krString kept = krVariables.Get(u"LuaPoolSize").IsPresent()
                              ? krVariables.Get(u"LuaPoolSize").GetValue()
                              : krString::FromUtf8(std::to_string(krLuaHost::kDefaultPoolSize).c_str());
    const bool openWindow = krAppSettings::Global().openWindow;
    for (const PoolRun& run : runs)
    {
        SCOPED_TRACE(run.size);
        const krProgramRunFolder folder;
        folder.Write("Autoexec.lua", R"(initengine(0)
function GameInit()
    print("GameInit ran")
    exit()
end
)");
        krVariables.Set(name, krString::FromUtf8(run.size.c_str()));
        krGameHouse house;
        RegisterGameModules(house);
        ConsoleCapture console;
        krEngine::Global().SetRunning(true);
        EXPECT_EQ(RunProgram(), 0);
        // Start-up's lines reach a capture that listens from the start twice:
        // as printed and as released to the consoles.
        EXPECT_EQ(console.Count(u"^1LuaPoolSize") > 0, run.refused);
        EXPECT_EQ(console.Count(u"GameInit ran"), 1);
        EXPECT_EQ(console.Count(u"memory"), 0);
    }
    krVariables.Set(name, kept);
    // The runs' initengine(0) stays in the process's settings: later runs open their window.
    krAppSettings::Global().openWindow = openWindow;
}

} // namespace
