// The demo's race run by the program body in this process on the scripted
// input backend, the player's car driven by the player's own driver: its fire
// bindings, tied here to keyboard keys through their variables as the options
// tie them, are held through the scripted keyboard, and the car's chain
// gun, rocket launcher and mine launcher put bullets, a rocket and a mine into
// the game.
#include "engine/app/program/krProgram.h"
#include "engine/core/config/krVariables.h"
#include "engine/devices/input/krInput.h"
#include "engine/net/krNetScene.h"
#include "engine/runtime/krEngine.h"
#include "engine/runtime/krEngineHooks.h"
#include "game/base/krGameWorldAccess.h"
#include "game/base/krRunningGame.h"
#include "game/menus/krKeyBindingTable.h"
#include "game/root/context/krGameHouse.h"
#include "game/root/krGameModules.h"
#include "game/weapons/krMine.h"
#include "game/weapons/krNewBullet.h"
#include "game/weapons/krNewRocket.h"
#include "platform/input/InputTypes.h"
#include "tests/program/krProgramRunFolder.h"
#include "tests/support/doubles/ScriptedInputSystem.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krSourceRoot.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The chain gun fires while its key is held, the rocket and the mine launcher
// each time theirs goes down.
constexpr std::array<const char16_t*, kFireKeyCount> kFireKeyNames = {u"KRK_SPACE", u"KRK_R", u"KRK_M"};
// Drawn frames a second of game time ("FixedFPS", six world steps a frame):
// the race's steps are the same in a sixth of the frames, drawing being nearly
// all of the run's time.
constexpr int kFramesPerSecond = 10;
// The start, the countdown and a few seconds of fire are in well before this.
constexpr int kFireFrameLimit = kFramesPerSecond * 40;

// Player 0's fire bindings follow the keyboard's variables of their first slot
// while the object lives, as the options tie them: each variable holds a key name.
class DeviceFireKeys
{
public:
    DeviceFireKeys()
    {
        for (int32_t i = 0; i < kFireKeyCount; ++i)
        {
            const krString name(kFireKeyNames[size_t(i)]);
            codes_[size_t(i)] = krInput::FindKeyCode(name).value_or(0);
            krVariables.AddListener(krString::Format(u"Keyboard_FireKeys[%d]_0", i), &Binding(i), name);
        }
    }
    ~DeviceFireKeys()
    {
        for (int32_t i = 0; i < kFireKeyCount; ++i)
        {
            krVariables.RemoveListenerFromAll(&Binding(i));
            Binding(i).codes = {-1, -1, -1, -1};
        }
    }
    DeviceFireKeys(const DeviceFireKeys&) = delete;
    DeviceFireKeys& operator=(const DeviceFireKeys&) = delete;

    uint32_t Code(size_t index) const { return uint32_t(codes_[index]); }

private:
    static krKeyControl& Binding(int32_t index) { return GroupKey(krKeyGroup::FireKeys, index, 0); }

    std::array<int32_t, kFireKeyCount> codes_{};
};

// Each frame: the keys through the scripted keyboard, what the game holds of
// each projectile, and the end of the run once all three were seen.
class FireWatch : public krFrameListener
{
public:
    FireWatch(input::ScriptedInputSystem& input, const DeviceFireKeys& keys, const krGameHouse& house)
        : input_(input), keys_(keys), house_(house)
    {
        krEngine::Global().AddFrameListener(this);
    }
    ~FireWatch() override { krEngine::Global().RemoveFrameListener(this); }
    FireWatch(const FireWatch&) = delete;
    FireWatch& operator=(const FireWatch&) = delete;

    void OnFrame(float) override
    {
        krScene* scene = house_.Game().GetScene();
        if (!scene) return;
        if (frames_ == 0) input_.GetKeyboard().Push(keys_.Code(0), input::kRecordDown);
        // The launchers' keys go down for half a second in every second.
        const uint32_t edge = frames_ % kFramesPerSecond == 0 ? input::kRecordDown : 0;
        if (frames_ % (kFramesPerSecond / 2) == 0)
            for (size_t i = 1; i < kFireKeyCount; ++i)
                input_.GetKeyboard().Push(keys_.Code(i), edge);
        bullets += Count(*scene, krNewBullet::ClassId) > 0 ? 1 : 0;
        rockets += Count(*scene, krNewRocket::ClassId) > 0 ? 1 : 0;
        mines += Count(*scene, krMine::ClassId) > 0 ? 1 : 0;
        if (++frames_ == kFireFrameLimit || (bullets > 0 && rockets > 0 && mines > 0))
            krEngine::Global().SetRunning(false);
    }

    // The frames in which the game held at least one of each.
    int bullets = 0;
    int rockets = 0;
    int mines = 0;

private:
    static size_t Count(krScene& scene, int32_t classId)
    {
        std::vector<krMessageReceiver*> found;
        scene.FindAllEntitiesOfClass(found, classId);
        return found.size();
    }

    input::ScriptedInputSystem& input_;
    const DeviceFireKeys& keys_;
    const krGameHouse& house_;
    int frames_ = 0;
};

// The demo's start-up as the build leaves it, without its intro movie and with
// the player's car left to the player's own driver rather than to a race
// driver, the frames at the rate above ("fireFixedFPS", set before this); the
// keys the engine reports to the scripts go unheard.
constexpr const char* kPlayerDrivesAutoexec = R"(dofile("DemoAutoexec.lua")
local demoVar = var
function var(name, value)
    if name == "FixedFPS" then value = fireFixedFPS end
    if name ~= "Automation" then demoVar(name, value) end
end
function KeyInput(key) end
)";

TEST(ProgramFire, ThePlayersFireKeysThroughTheScriptedKeyboardPutBulletsARocketAndAMineInTheDemoRace)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path demo = krBuildPath("demo");
    ASSERT_TRUE(std::filesystem::exists(demo / "Data.bin")) << "the demo target builds " << demo;
    const krProgramRunFolder folder;
    for (const char* name : {"Data.bin", "KRD", "Maps", "Movies", "Vehicles", "Choppers"})
        std::filesystem::copy(demo / name, folder.Path() / name, std::filesystem::copy_options::recursive);
    std::filesystem::copy(demo / "Autoexec.lua", folder.Path() / "DemoAutoexec.lua");
    folder.Write("Autoexec.lua", "fireFixedFPS = \"" + std::to_string(kFramesPerSecond) + "\"\n" +
                                     kPlayerDrivesAutoexec + kIntroMovieSilenced);
    // A small frame drawn plainly: the race's steps cost the same, its
    // pictures, which nothing here looks at, far less.
    for (const auto& [name, value] : {std::pair{u"RESX", u"160"},
                                      {u"RESY", u"100"},
                                      {u"RandomSeed", u"3"},
                                      {u"DynamicShadows", u"0"},
                                      {u"PostFX", u"0"},
                                      {u"MotionBlur", u"0"},
                                      {u"FoliageRange", u"0"}})
        krVariables.Set(krString(name), krString(value));

    // The program's devices outlast the run: the system they read stays, and
    // the default one, which later runs use, is made before them and so goes
    // after them at exit.
    (void)input::GetInputSystem();
    static input::ScriptedInputSystem& scripted = *new input::ScriptedInputSystem;
    input::InputSystem* previous = input::SetInputSystem(&scripted);
    krGameHouse house;
    RegisterGameModules(house);
    {
        const DeviceFireKeys keys;
        FireWatch watch(scripted, keys, house);
        ConsoleCapture console;
        EXPECT_EQ(RunProgram(), 0);
        EXPECT_GT(watch.bullets, 0) << "the chain gun's bullets";
        EXPECT_GT(watch.rockets, 0) << "a rocket";
        EXPECT_GT(watch.mines, 0) << "a mine";
        EXPECT_EQ(console.Count(u"^6"), 0) << "no error line";
        EXPECT_EQ(console.Count(u"Shutting down..."), 1);
    }
    input::SetInputSystem(previous);
}

} // namespace
