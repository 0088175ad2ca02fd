/*
 * Checks how the input pass routes keys between the console, the current MLP and the key bindings,
 * and what it publishes while it runs. Bind appends to the engine's own binding list. Routed keeps
 * only the log entries that show where input went. Each case builds a new rig, presses keys on its
 * input device and runs a single frame.
 */
#include "engine/core/config/krVariables.h"
#include "tests/engine/runtime/krEngineTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{

constexpr int32_t kKeyA = 30;
constexpr int32_t kKeyB = 48;

void Bind(krEngine& engine, int32_t key, int32_t mode, const char16_t* command)
{
    // Appended, so bindings are checked in the order they were added.
    engine.GetKeyBindings().push_back({key, mode, krString(command)});
}

EventLog Routed(const EventLog& log)
{
    // Only these entries show where input went; other entries such as updates and rendering are
    // dropped.
    static const std::set<std::string> kRouting = {"console.Enter", "console.Leave", "console.ProcessInput",
                                                   "game.Input", "run bound()"};
    EventLog kept;
    std::copy_if(log.begin(), log.end(), std::back_inserter(kept),
                 [](const std::string& e) { return kRouting.count(e) != 0; });
    return kept;
}

TEST(krEngineInput, TheConsoleTakesTheInputWhileItIsShownAndEnabled)
{
    struct Case
    {
        bool shown;
        bool enabled;
        int32_t key;
        EventLog expected;
    };
    // Tilde opens a hidden console but escape does not, and either key closes a shown one. While
    // the console is shown, game input and bindings stop. A console that is shown but disabled
    // takes the keys, yet does nothing with them.
    const Case cases[] = {
        {false, false, KRK_TILDE, {"game.Input", "run bound()"}},
        {false, true, KRK_TILDE, {"console.Enter", "run bound()"}},
        {false, true, KRK_ESCAPE, {"game.Input", "run bound()"}},
        {true, true, KRK_TILDE, {"console.Leave"}},
        {true, true, KRK_ESCAPE, {"console.Leave"}},
        {true, true, kKeyB, {"console.ProcessInput"}},
        {true, false, KRK_TILDE, {}},
    };
    for (const Case& c : cases)
    {
        EngineRig rig;
        rig.InitDevices();
        LoggingMLP game(rig.log, "game");
        rig.engine.PushMLP(&game, false);
        rig.engine.SetConsoleEnabled(c.enabled);
        rig.console->shown = c.shown;
        Bind(rig.engine, kKeyA, 0, u"bound()");
        // Pressed before kKeyA, so the console key is handled first in the same pass.
        rig.input.Press(c.key);
        rig.input.Press(kKeyA);
        rig.Frames(1);
        EXPECT_EQ(Routed(rig.log), c.expected)
            << "shown " << c.shown << " enabled " << c.enabled << " key " << c.key;
        EXPECT_EQ(rig.audio->updates.size(), 1u) << "audio runs after every input pass";
    }
}

TEST(krEngineInput, BindingsFireByTheirModeInListOrder)
{
    EngineRig rig;
    rig.InitDevices();
    // Per these results, mode 2 fires every frame while the key is down, 0 on the press, 1 on the
    // release, and -1 never.
    Bind(rig.engine, kKeyA, 2, u"held()");
    Bind(rig.engine, kKeyA, 0, u"down()");
    Bind(rig.engine, kKeyA, 1, u"up()");
    Bind(rig.engine, kKeyA, -1, u"never()");
    Bind(rig.engine, kKeyB, 0, u"other()");

    rig.input.Press(kKeyA);
    rig.input.Press(kKeyB);
    rig.Frames(1);
    rig.Frames(1); // still held
    rig.input.Release(kKeyA);
    rig.Frames(1);
    // Frame 1 fires held, down and other in list order. Frame 2 fires only held. Frame 3 fires
    // only up, since the key is no longer down.
    EXPECT_EQ(rig.runner.lines, (std::vector<std::string>{"held()", "down()", "other()", "held()", "up()"}));
}

TEST(krEngineInput, ThePassPublishesItsOwnTimeStepAndThePauseSwitch)
{
    EngineRig rig;
    rig.InitDevices();
    LoggingMLP game(rig.log, "game");
    float seen = -1.0f;
    // Captures the time step the MLP sees during its input call.
    game.onInput = [&] { seen = rig.engine.GetSmoothedTime(); };
    rig.engine.PushMLP(&game, false);
    rig.Frames(1);
    const float frameStep = rig.engine.GetSmoothedTime();

    // A global variable, so it is set back to "0" at the end to keep it from leaking into later
    // tests.
    krVariables.Set(krString(u"IntPause"), krString(u"3"));
    const int reads = rig.input.system.GetKeyboard().GetReadCount();
    rig.engine.Update(0.5f);
    // During the pass, the smoothed time is the step given to Update.
    EXPECT_EQ(seen, 0.5f);
    // Once the pass is over, the frame's own smoothed time is back in place.
    EXPECT_EQ(rig.engine.GetSmoothedTime(), frameStep);
    EXPECT_TRUE(rig.engine.HasFlag(krEngineFlag::InternalPause));
    EXPECT_EQ(rig.input.system.GetKeyboard().GetReadCount(), reads + 1) << "the pass reads the input device";

    krVariables.Set(krString(u"IntPause"), krString(u"2"));
    rig.engine.Update(0.5f);
    EXPECT_FALSE(rig.engine.HasFlag(krEngineFlag::InternalPause));
    krVariables.Set(krString(u"IntPause"), krString(u"0"));
}

TEST(krEngineInput, WithoutAnInputDeviceThePassDoesNothing)
{
    EngineRig rig;
    LoggingMLP game(rig.log, "game");
    rig.engine.PushMLP(&game, false);
    rig.engine.Update(0.1f);
    // Without an input device, Update neither calls the MLP nor logs anything.
    EXPECT_TRUE(rig.log.empty());
}

} // namespace
