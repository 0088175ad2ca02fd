// The program body as the executable runs it, in this process: start-up in a
// fresh folder, the scripts' GameInit, the main loop and shutdown, with the
// game's modules registered as main() registers them.
#include "engine/app/program/krProgram.h"
#include "engine/core/config/krVariables.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/runtime/krEngine.h"
#include "game/root/context/krGameHouse.h"
#include "game/root/krGameModules.h"
#include "tests/program/krProgramRunFolder.h"
#include "tests/support/krConsoleTestSink.h"
#include "tools/krx/KrxWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

// A level archive holding the one script that exists nowhere else.
std::string TestArchive()
{
    std::string error;
    const std::string script = "print('Only from the archive')\n";
    const auto bytes =
        krx::Pack({{"Scripts\\Only.lua", std::vector<uint8_t>(script.begin(), script.end())}}, error);
    EXPECT_TRUE(bytes) << error;
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// With a window: the game-start commands come once the devices exist, so the
// archive commands are the game's, and the mesh-object kinds are registered
// while the video device is there.
TEST(ProgramStart, TheGameStartCommandsComeAfterTheDevicesAndOpenkrxMounts)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const krProgramRunFolder folder;
    folder.Write("KRD/Test.KRX", TestArchive());
    folder.Write("Autoexec.lua", R"(setwindowed(1)
function GameInit()
    openkrx("Test")
    dofile("Scripts\\Only.lua")
    closekrx("Test")
    dofile("Scripts\\Only.lua")
    FinishStart()
    print("FinishStart returned")
    exit()
end
)");
    krVariables.Set(krString(u"RESX"), krString(u"320"));
    krVariables.Set(krString(u"RESY"), krString(u"200"));
    krGameHouse house;
    RegisterGameModules(house);

    krAdvancedMesh::EntityKinds().clear();
    ConsoleCapture console;
    EXPECT_EQ(RunProgram(), 0);

    // The seven node kinds of the models (registered only with a video device).
    EXPECT_EQ(krAdvancedMesh::EntityKinds().size(), 7u);
    EXPECT_EQ(console.Count(u"Only from the archive"), 1);
    EXPECT_EQ(console.Count(u"Scripts\\Only.lua not found"), 1);
    EXPECT_EQ(console.Count(u"Shutting down..."), 1);
    // The race start is there before any finish line: without one it does nothing.
    EXPECT_EQ(console.Count(u"FinishStart returned"), 1);
}

// A start-up script that ends the run itself defines no GameInit: nothing is
// called and nothing is said about it.
TEST(ProgramStart, AStartUpScriptWithoutGameInitStartsWithoutAScriptError)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const krProgramRunFolder folder;
    folder.Write("Autoexec.lua", "setwindowed(1)\nexit()\n");
    krVariables.Set(krString(u"RESX"), krString(u"320"));
    krVariables.Set(krString(u"RESY"), krString(u"200"));
    krGameHouse house;
    RegisterGameModules(house);

    ConsoleCapture console;
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(console.Count(u"^6"), 0);
    EXPECT_EQ(console.Count(u"Shutting down..."), 1);
}

} // namespace
