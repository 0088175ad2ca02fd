// The editor round trip, each run by the program body in this process on the
// demo as the build leaves it: "DemoEdit=1" opens the mission editor on the
// demo mission, the scripted user edits it (krEditorRoundTripEdit.h) and
// saves it as "Scripts\DemoEdited.krScript" into the run's write folder, then
// a run with "DemoMission=DemoEdited" races the saved mission to its end.
// The runs leave the process as they found it (its variables, the window
// setting and the engine's running flag) for the program runs after them.
#include "editor/krToolButton.h"
#include "editor/shell/krMissionEditor.h"
#include "engine/app/commands/krAppSettings.h"
#include "engine/app/program/krProgram.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/io/krFileWritePath.h"
#include "engine/core/io/krFolderFileSystem.h"
#include "engine/devices/input/krInput.h"
#include "engine/net/krNetScene.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krRunningGame.h"
#include "game/camera/krEntityCamera.h"
#include "game/root/context/krGameHouse.h"
#include "game/root/krGameModules.h"
#include "platform/input/InputTypes.h"
#include "tests/program/krEditorRoundTripEdit.h"
#include "tests/program/krProgramRunFolder.h"
#include "tests/support/doubles/ScriptedInputSystem.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krSourceRoot.h"
#include "tests/support/krUiTestDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    folder.Write("Autoexec.lua", std::string("dofile(\"DemoAutoexec.lua\")\n") + kIntroMovieSilenced);
}

// The command line of a run (one lap, a small frame drawn plainly) and the
// extra settings, while the object lives; the variables are the process's,
// and the other program runs of this process start from what they were.
class RunVariables
{
public:
    RunVariables(std::initializer_list<std::pair<const char16_t*, std::u16string>> extra)
    {
        for (const auto& [name, value] : {std::pair<const char16_t*, std::u16string>{u"RESX", u"160"},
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
            Set(name, value);
        for (const auto& [name, value] : extra)
            Set(name, value);
    }
    ~RunVariables()
    {
        for (auto kept = kept_.rbegin(); kept != kept_.rend(); ++kept)
            krVariables.Set(kept->first, kept->second);
    }
    RunVariables(const RunVariables&) = delete;
    RunVariables& operator=(const RunVariables&) = delete;

private:
    void Set(const char16_t* name, const std::u16string& value)
    {
        const krString key(name);
        kept_.emplace_back(key, krVariables.Get(name).GetValue());
        krVariables.Set(key, krString(value.c_str()));
    }

    std::vector<std::pair<krString, krString>> kept_;
};

// Every variable as it was, again once the object goes: the demo's scripts
// set theirs ("Automation" among them) in the process's table, and the other
// program runs of this process start from what they found. A variable that
// was not there is left empty.
class VariablesKept
{
public:
    VariablesKept()
    {
        for (const krProperty* record : krVariables.GetRecords())
            kept_.emplace_back(record->GetName(), record->GetValue());
    }
    ~VariablesKept()
    {
        std::vector<std::pair<krString, krString>> changed;
        for (const krProperty* record : krVariables.GetRecords())
        {
            const auto kept =
                std::find_if(kept_.begin(), kept_.end(),
                             [&](const auto& entry) { return entry.first.Equals(record->GetName()); });
            const krString value = kept == kept_.end() ? krString() : kept->second;
            if (!value.Equals(record->GetValue())) changed.emplace_back(record->GetName(), value);
        }
        for (const auto& [name, value] : changed)
            krVariables.Set(name, value);
    }
    VariablesKept(const VariablesKept&) = delete;
    VariablesKept& operator=(const VariablesKept&) = delete;

private:
    std::vector<std::pair<krString, krString>> kept_;
};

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

// The game's frames, as the editor's idle passes run them while the game's
// window is in front, until the test holds or the guard is spent.
bool FramesUntil(const std::function<bool()>& done, int guard = 3000)
{
    for (int frame = 0; frame < guard; ++frame)
    {
        if (done()) return true;
        krEngine::Global().Frame();
    }
    return done();
}

krEntityCamera* GameCamera(krGameHouse& house)
{
    krScene* scene = house.Game().GetScene();
    return scene ? static_cast<krEntityCamera*>(scene->FindEntityOfClass(krEntityCamera::ClassId)) : nullptr;
}

// The scripted user plays the edit once the editor's loop runs, with the
// game's camera and place key for step 4 and a test run after it, then ends
// the program, which ends the loop.
class RoundTripDriver : public UiTestDriver
{
public:
    RoundTripDriver(ui::Application& app, krGameHouse& house, input::ScriptedInputSystem& input,
                    const ConsoleCapture& console)
        : UiTestDriver(app), house_(house), input_(input), console_(console)
    {
    }
    void Present(ui::Application& app) override
    {
        if (played) return;
        played = true;
        // The demo data gives every tool of the palette its icon.
        for (const krPaletteTool& tool : PaletteTools())
        {
            const krPaletteEntry* entry = FindPaletteEntry(tool.tool);
            ASSERT_TRUE(entry && entry->button);
            EXPECT_NE(entry->button->GetIcon(), nullptr) << krString(tool.text).ToUtf8();
        }
        krScriptedEditorUser user(*this);
        PlayDemoMissionEdit(user, kSavedName, [this](krEditNode& gate) { PlaceAtCamera(gate); });
        TestRun();
        krEngine::Global().SetRunning(false);
        app.PostQuitMessage(0);
    }
    bool played = false;

private:
    // The free camera a few units along the road from the gate, facing as it
    // does; the place key held until the checkpoint moves.
    void PlaceAtCamera(krEditNode& gate)
    {
        ASSERT_TRUE(FramesUntil([this] { return GameCamera(house_) != nullptr; })) << "the level loaded";
        krEntityCamera& camera = *GameCamera(house_);
        auto* checkpoint = dynamic_cast<krCheckpoint*>(gate.GetTrigger());
        ASSERT_NE(checkpoint, nullptr);
        const krVertex before = checkpoint->position;
        const krMatrix33 turn = checkpoint->rotation.ToMatrix();
        const krVertex wanted{before.x + 3.0f * turn.m[0][2], before.y, before.z + 3.0f * turn.m[2][2], 0.0f};
        camera.freePosition = wanted;
        camera.freeOrientation = checkpoint->rotation.Conjugate();
        const auto key = uint32_t(krInput::FindKeyCode(krString(u"KRK_EQUALS")).value_or(0));
        input_.GetKeyboard().Push(key, input::kRecordDown);
        // The game steps as the wall clock passes, not once a frame: an optimised build draws
        // dozens of frames before its first step, so the wait has the usual guard.
        const bool placed = FramesUntil(
            [&] { return checkpoint->position.x != before.x || checkpoint->position.z != before.z; });
        input_.GetKeyboard().Push(key, 0);
        krEngine::Global().Frame();
        ASSERT_TRUE(placed) << "the checkpoint moved";
        EXPECT_EQ(checkpoint->position.x, wanted.x);
        EXPECT_EQ(checkpoint->position.z, wanted.z);
    }

    // 7. Ctrl+R: the mission saved beside the document as "Temp.krScript" and
    // its copy, and the race starts again from that file.
    void TestRun()
    {
        const int carsBefore = console_.Count(u"Demo: HUD_AddCar('Racer'");
        krEditedMission mission = krEditedMission::Find();
        ASSERT_NE(mission.view, nullptr);
        HoldKey(ui::kVkControl, true);
        Key(*mission.view, 'R');
        HoldKey(ui::kVkControl, false);
        const std::filesystem::path write = krGetWritePath().ToUtf8();
        EXPECT_TRUE(std::filesystem::exists(write / "Scripts" / "Temp.krScript"));
        EXPECT_TRUE(std::filesystem::exists(write / "Scripts" / "Temp.krScriptWII"));
        EXPECT_TRUE(FramesUntil([&] { return console_.Count(u"Demo: HUD_AddCar('Racer'") > carsBefore; }))
            << "the race started again";
        EXPECT_TRUE(house_.Game().GetMissionPath().EndsWithW(u"Temp.krScript"))
            << house_.Game().GetMissionPath().ToUtf8();
    }

    krGameHouse& house_;
    input::ScriptedInputSystem& input_;
    const ConsoleCapture& console_;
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
    const RunVariables variables(
        {{u"DemoMission", mission.empty() ? u"Demo" : u"DemoEdited"}, {u"DemoEdit", u"0"}});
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
    const VariablesKept variablesKept;
    // The saved mission between the runs, in a folder of this run's own: the
    // test programs of other build trees may run at the same time.
    std::string savedFolder = (std::filesystem::temp_directory_path() / "ruvex-roundtrip-XXXXXX").string();
    ASSERT_NE(mkdtemp(savedFolder.data()), nullptr);
    const std::filesystem::path saved = std::filesystem::path(savedFolder) / "DemoEdited.krScript";
    {
        const krProgramRunFolder folder;
        CopyDemo(folder);
        const std::filesystem::path writeFolder = folder.Path() / "Write";
        std::filesystem::create_directories(writeFolder);
        // With its window: only a game with a window has input devices.
        const std::u16string write(krString::FromUtf8((writeFolder.string() + "/").c_str()).View());
        const RunVariables variables(
            {{u"DemoEdit", u"1"}, {u"DemoMission", u"Demo"}, {u"DemoWindow", u"1"}, {u"WritePath", write}});
        // The write folder read first, as the instance check mounts it: the
        // test run's mission is read from there.
        krFolderFS writeMount(krGetWritePath());
        krFileSystem::MountFirst(&writeMount);
        (void)input::GetInputSystem();
        static input::ScriptedInputSystem& scripted = *new input::ScriptedInputSystem;
        input::InputSystem* previousInput = input::SetInputSystem(&scripted);
        krGameHouse house;
        RegisterGameModules(house);
        ConsoleCapture console;
        RoundTripDriver* driver = nullptr;
        SetEditorBackendMaker(
            [&](const void*) -> std::unique_ptr<ui::Backend>
            {
                auto made = std::make_unique<RoundTripDriver>(*krMFCApp::Current(), house, scripted, console);
                driver = made.get();
                return made;
            });
        krEngine::Global().SetRunning(true);
        EXPECT_EQ(RunProgram(), 0);
        SetEditorBackendMaker(nullptr);
        input::SetInputSystem(previousInput);
        ASSERT_NE(driver, nullptr) << "the editor was opened";
        EXPECT_EQ(console.Count(u"Demo: the mission editor was closed"), 1);
        // The demo data holds what the editor's drawing of the game loads, and
        // its scripts hear the place key.
        for (const std::u16string_view missing : {u"UnitSphere", u"krNull", u"KeyInput"})
            EXPECT_EQ(console.Count(missing), 0) << krString(missing).ToUtf8();
        ASSERT_TRUE(std::filesystem::exists(writeFolder / "Scripts" / "DemoEdited.krScript"));
        EXPECT_TRUE(std::filesystem::exists(writeFolder / "Scripts" / "DemoEdited.krScriptWII"));
        std::filesystem::copy_file(writeFolder / "Scripts" / "DemoEdited.krScript", saved,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    const RaceRun plain = RunRace("");
    const RaceRun edited = RunRace(saved.string());
    std::filesystem::remove_all(savedFolder);
    // As the process started: the next program body run opens its window
    // (the windowless races cleared that) and makes frames.
    krAppSettings::Global().openWindow = true;
    krEngine::Global().SetRunning(true);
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
