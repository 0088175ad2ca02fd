// The editor round trip, each run by the program body in this process on the
// demo as the build leaves it: "DemoEdit=1" opens the mission editor on the
// demo mission, the scripted user edits it (krEditorRoundTripEdit.h) and
// saves it as "Scripts\DemoEdited.krScript" into the run's write folder, then
// a run with "DemoMission=DemoEdited" races the saved mission to its end.
#include "editor/shell/krMissionEditor.h"
#include "engine/app/program/krProgram.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/io/krFolderFileSystem.h"
#include "engine/runtime/krEngine.h"
#include "game/root/context/krGameHouse.h"
#include "game/root/krGameModules.h"
#include "tests/program/krEditorRoundTripEdit.h"
#include "tests/program/krProgramRunFolder.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krSourceRoot.h"
#include "tests/support/krUiTestDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <utility>

namespace
{

const std::string kSavedName = "Scripts\\DemoEdited.krScript";

// The demo folder the build fills, copied into the run's working folder.
void CopyDemo(const krProgramRunFolder& folder)
{
    const std::filesystem::path demo = krBuildPath("demo");
    ASSERT_TRUE(std::filesystem::exists(demo / "Data.bin")) << "the demo target builds " << demo;
    for (const char* name : {"Data.bin", "KRD", "Maps", "Movies", "Vehicles", "Choppers"})
        std::filesystem::copy(demo / name, folder.Path() / name, std::filesystem::copy_options::recursive);
    std::filesystem::copy(demo / "Autoexec.lua", folder.Path() / "DemoAutoexec.lua");
    // Without its intro movie.
    folder.Write("Autoexec.lua", "dofile(\"DemoAutoexec.lua\")\nfunction PlayMovie(name) end\n");
}

// The command line of a run: one lap, a small frame drawn plainly.
void SetRunVariables(std::initializer_list<std::pair<const char16_t*, const char16_t*>> extra)
{
    for (const auto& [name, value] : {std::pair{u"RESX", u"160"},
                                      {u"RESY", u"100"},
                                      {u"RandomSeed", u"7"},
                                      {u"DemoLaps", u"1"},
                                      {u"DemoWindow", u"0"},
                                      {u"DynamicShadows", u"0"},
                                      {u"PostFX", u"0"},
                                      {u"MotionBlur", u"0"},
                                      {u"ResX", u"160"},
                                      {u"ResY", u"100"},
                                      {u"FoliageRange", u"0"}})
        krVariables.Set(krString(name), krString(value));
    for (const auto& [name, value] : extra)
        krVariables.Set(krString(name), krString(value));
}

// Each racer's health as the standings print it ("Demo: 3. AI 2, 1 laps in
// 61.23 s, 812 health").
std::map<std::string, int> FinishedHealth(const ConsoleCapture& console)
{
    std::map<std::string, int> health;
    const std::regex line(R"(^Demo: \d+\. (.+), 1 laps in [0-9.]+ s, (-?\d+) health$)");
    for (const std::u16string& text : console.Lines())
    {
        std::smatch match;
        const std::string utf8 = krString(text.c_str()).ToUtf8();
        if (std::regex_match(utf8, match, line)) health[match[1]] = std::stoi(match[2]);
    }
    return health;
}

// The scripted user plays the edit once the editor's loop runs, then ends
// the program, which ends the loop.
class RoundTripDriver : public UiTestDriver
{
public:
    explicit RoundTripDriver(ui::Application& app) : UiTestDriver(app) {}
    void Present(ui::Application& app) override
    {
        if (played) return;
        played = true;
        krScriptedEditorUser user(*this);
        PlayDemoMissionEdit(user, kSavedName);
        krEngine::Global().SetRunning(false);
        app.PostQuitMessage(0);
    }
    bool played = false;
};

struct RaceRun
{
    int exitCode = -1;
    std::map<std::string, int> health;
    int standings = 0;
};

RaceRun RunRace(const std::string& mission)
{
    RaceRun run;
    const krProgramRunFolder folder;
    CopyDemo(folder);
    if (!mission.empty())
    {
        // The write folder is not among the mounts the race reads: the saved
        // mission goes into the working folder, as a user would put it there.
        std::filesystem::create_directories(folder.Path() / "Scripts");
        std::filesystem::copy(mission, folder.Path() / "Scripts" / "DemoEdited.krScript");
    }
    SetRunVariables({{u"DemoMission", mission.empty() ? u"Demo" : u"DemoEdited"}, {u"DemoEdit", u"0"}});
    krGameHouse house;
    RegisterGameModules(house);
    ConsoleCapture console;
    krEngine::Global().SetRunning(true);
    run.exitCode = RunProgram();
    run.health = FinishedHealth(console);
    run.standings = console.Count(u"Demo: the standings of 8 racers");
    return run;
}

TEST(EditorRoundTrip, TheScriptedEditSavesAMissionThatTheGameRacesToItsFinish)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path saved =
        std::filesystem::temp_directory_path() / "ruvex-roundtrip-saved.krScript";
    {
        const krProgramRunFolder folder;
        CopyDemo(folder);
        const std::filesystem::path writeFolder = folder.Path() / "Write";
        std::filesystem::create_directories(writeFolder);
        SetRunVariables({{u"DemoEdit", u"1"}, {u"DemoMission", u"Demo"}});
        krVariables.Set(krString(u"WritePath"), krString::FromUtf8((writeFolder.string() + "/").c_str()));
        RoundTripDriver* driver = nullptr;
        SetEditorBackendMaker(
            [&driver](const void*) -> std::unique_ptr<ui::Backend>
            {
                auto made = std::make_unique<RoundTripDriver>(*krMFCApp::Current());
                driver = made.get();
                return made;
            });
        krGameHouse house;
        RegisterGameModules(house);
        ConsoleCapture console;
        EXPECT_EQ(RunProgram(), 0);
        SetEditorBackendMaker(nullptr);
        krVariables.Set(krString(u"WritePath"), krString());
        ASSERT_NE(driver, nullptr) << "the editor was opened";
        EXPECT_EQ(console.Count(u"Demo: the mission editor was closed"), 1);
        ASSERT_TRUE(std::filesystem::exists(writeFolder / "Scripts" / "DemoEdited.krScript"));
        EXPECT_TRUE(std::filesystem::exists(writeFolder / "Scripts" / "DemoEdited.krScriptWII"));
        std::filesystem::copy_file(writeFolder / "Scripts" / "DemoEdited.krScript", saved,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    const RaceRun plain = RunRace("");
    const RaceRun edited = RunRace(saved.string());
    std::filesystem::remove(saved);
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_EQ(edited.exitCode, 0);
    EXPECT_EQ(edited.standings, 1);
    ASSERT_EQ(edited.health.size(), 8u) << "every car finished its lap";
    EXPECT_EQ(edited.health.count("Edited 7"), 1u);
    for (const auto& [racer, health] : edited.health)
    {
        const std::string unedited = racer == "Edited 7" ? "AI 7" : racer;
        ASSERT_EQ(plain.health.count(unedited), 1u) << unedited;
        EXPECT_LT(health, plain.health.at(unedited)) << racer;
    }
}

} // namespace
