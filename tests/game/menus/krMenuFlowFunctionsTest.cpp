// The functions that steer the game from the menus: the continue and show-menu
// items, the replay started from a menu and the pulsing colour.
#include "game/menus/krMenuFlowFunctions.h"
#include "engine/app/commands/krAppSettings.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/menu/krMenu.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/menu/krMenuStack.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krFiringRecorder.h"
#include "game/base/krRunningGame.h"
#include "game/base/krScriptGame.h"
#include "tests/support/krSessionStandInRecorders.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A recorder whose clock stays at 0 and which stores nothing. The rig hands it out only while
// recording is true.
class NoRecording final : public krFiringRecorder
{
public:
    float GetClock() const override { return 0.0f; }
    int32_t RecordMessage(float, int32_t, int32_t, const void*, int32_t, int32_t, int32_t) override
    {
        return 0;
    }
};

// A game with the menu lock and a recording, bound to the script host the
// menus act through; and the program's main menu, shown.
class MenuGameRig : public krNoRunningGame
{
public:
    // The order of these steps matters. The script game is bound to the host's state so that menu
    // functions acting through the script host reach this rig. After that, a fresh main menu is
    // put into the global app settings and shown.
    MenuGameRig()
    {
        scriptHost = &host;
        BindScriptGame(host.GetState(), this);
        krAppSettings::Global().currentMenu =
            std::make_unique<krMenu>(krString(u"Menu\\Main.krMenu"), false, false);
        MainMenu().enabled = true;
    }
    // The constructor's steps are undone in reverse. This leaves no current menu and no bound
    // game, which the tests below rely on for their "no game" and "no main menu" cases.
    ~MenuGameRig() override
    {
        krAppSettings::Global().currentMenu.reset();
        BindScriptGame(host.GetState(), nullptr);
        scriptHost = nullptr;
    }
    static krMenu& MainMenu() { return *krAppSettings::Global().currentMenu; }

    void SetMenuEnabled(bool enabled) override { locked = enabled; }
    bool GetMenuEnabled() const override { return locked; }
    // While recording is false the rig reports no recorder, so a replay click has nothing to play.
    krFiringRecorder* GetReplayRecorder() const override { return recording ? &recorder : nullptr; }
    // Playbacks are only counted, which lets the tests see how many times and when a replay
    // started.
    void PlayRecordingBack() override { ++playedBack; }

    bool locked = false;
    bool recording = false;
    int32_t playedBack = 0;
    mutable NoRecording recorder;
    // The script host gets 8 << 20 = 8388608 bytes.
    krLuaHost host{size_t(8) << 20};
};

// This builds a click's call data whose properties are the given name and value pairs, as they
// would come from a menu file's attributes.
krMenuCallData Click(std::initializer_list<std::pair<const char16_t*, const char16_t*>> attributes)
{
    krMenuCallData click;
    for (const auto& [name, value] : attributes)
        click.properties.Set(krString(name), krString(value));
    return click;
}

using Colour = std::array<float, 4>;

// The four components are copied into an array so whole colours can be compared with one
// EXPECT_EQ.
Colour ColourOf(const krMenuColorData& record)
{
    return {record.colour[0], record.colour[1], record.colour[2], record.colour[3]};
}

TEST(krContinueFunc, ClicksSetOrClearTheLockOrHideTheMainMenu)
{
    struct Case
    {
        const char16_t* disable;
        const char16_t* enable;
        bool lockedBefore;
        bool lockedAfter;
        bool menuShownAfter;
    };
    // Both attributes "1": the lock is cleared. Only EnableMenu "1": the lock is set. Both "0":
    // the lock is unchanged and the main menu is hidden. Non-numeric and empty texts count as
    // neither.
    const Case cases[] = {
        {u"1", u"1", true, false, true}, // clearing the lock wins
        {u"0", u"1", false, true, true},
        {u"0", u"0", true, true, false},    // neither: the main menu goes
        {u"abc", u"", false, false, false}, // not numbers: not set
    };
    krContinueFunc function;
    for (const Case& c : cases)
    {
        // Each case gets a new rig, so the lock and the main menu's shown state start from the
        // case's own values.
        MenuGameRig game;
        game.locked = c.lockedBefore;
        krMenuCallData click = Click({{u"DisableMenu", c.disable}, {u"EnableMenu", c.enable}});
        krSendMessage<krMenuClicked>(function, click);
        // The pointer difference prints the index of the failing case.
        EXPECT_EQ(game.locked, c.lockedAfter) << &c - cases;
        EXPECT_EQ(MenuGameRig::MainMenu().enabled, c.menuShownAfter) << &c - cases;
    }
}

TEST(krContinueFunc, ALockedItemIsDisabledAndGrey)
{
    krContinueFunc function;
    const auto ask = [&](bool& enabled, Colour& colour)
    {
        krMenuEnabledData question;
        krSendMessage<krMenuEnabled>(function, question);
        krMenuColorData paint;
        // Red and alpha are set to 0.25 and 0.75. When the item is unlocked, these two come back
        // unchanged and the other components stay at 1.
        paint.colour[0] = 0.25f;
        paint.colour[3] = 0.75f;
        krSendMessage<krMenuColor>(function, paint);
        enabled = question.enabled;
        colour = ColourOf(paint);
    };
    bool enabled = false;
    Colour colour{};
    {
        MenuGameRig game;
        game.locked = true;
        ask(enabled, colour);
        EXPECT_FALSE(enabled);
        // When locked, the whole colour, alpha included, is replaced by 0.5 grey.
        EXPECT_EQ(colour, (Colour{0.5f, 0.5f, 0.5f, 1.0f})) << "opaque grey";
        game.locked = false;
        ask(enabled, colour);
        EXPECT_TRUE(enabled);
        EXPECT_EQ(colour, (Colour{0.25f, 1.0f, 1.0f, 0.75f}));
    }
    // Front-end menus have no game: unlocked, and a lock click changes nothing.
    ask(enabled, colour);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(colour, (Colour{0.25f, 1.0f, 1.0f, 0.75f}));
    krMenuCallData lock = Click({{u"EnableMenu", u"1"}});
    krSendMessage<krMenuClicked>(function, lock);
    krMenuCallData plain;
    krSendMessage<krMenuClicked>(function, plain);
}

TEST(krShowMenu, TheEnabledAttributeShowsOrHidesTheMainMenu)
{
    const std::pair<const char16_t*, bool> cases[] = {
        {nullptr, true}, {u"1", true}, {u"0", false}, {u"abc", false}};
    krShowMenu function;
    for (const auto& [value, shown] : cases)
    {
        MenuGameRig game;
        // The menu starts in the opposite state, so each expectation can only pass if the click
        // changed it.
        MenuGameRig::MainMenu().enabled = !shown;
        krMenuCallData click = value != nullptr ? Click({{u"Enabled", value}}) : Click({});
        krSendMessage<krMenuClicked>(function, click);
        EXPECT_EQ(MenuGameRig::MainMenu().enabled, shown)
            << (value != nullptr ? krString(value).ToUtf8() : "absent");
    }
    krMenuCallData click;
    // The last rig has been destroyed and has reset the current menu, so this click has no menu to
    // act on.
    krSendMessage<krMenuClicked>(function, click); // no main menu: nothing
}

TEST(krStartReplay, AClickDuringARecordingPlaysItBackOnceAtTheNextFrame)
{
    MenuGameRig game;
    krStartReplay function;
    krMenuCallData click;
    // Without a recording the click leaves nothing pending, so the next frame plays nothing.
    krSendMessage<krMenuClicked>(function, click);
    function.OnFrame(0.0f);
    EXPECT_EQ(game.playedBack, 0) << "no recording: nothing pending";

    game.recording = true;
    krSendMessage<krMenuActivate>(function, click);
    krSendMessage<krMenuClicked>(function, click);
    // The click only marks the replay as pending. Playback happens in OnFrame, and only once: two
    // frames give a count of 1.
    EXPECT_EQ(game.playedBack, 0) << "not while the menu message runs";
    function.OnFrame(0.0f);
    function.OnFrame(0.0f);
    EXPECT_EQ(game.playedBack, 1);
}

TEST(krStartReplay, AGameThatEndsBeforeTheFrameHasNothingPlayed)
{
    krStartReplay function;
    krMenuCallData click;
    {
        MenuGameRig game;
        game.recording = true;
        krSendMessage<krMenuClicked>(function, click);
        // The pending replay is checked against the recording at frame time. With no recorder,
        // nothing is played and replayPending is cleared.
        game.recording = false; // the recording ended with the game
        function.OnFrame(0.0f);
        EXPECT_EQ(game.playedBack, 0);
        EXPECT_FALSE(function.replayPending);
    }
    MenuGameRig next;
    next.recording = true;
    // The cleared flag keeps the old click from playing in the next game. Only a new click does.
    function.OnFrame(0.0f);
    EXPECT_EQ(next.playedBack, 0) << "nothing left pending for the next game";
    krSendMessage<krMenuClicked>(function, click);
    function.OnFrame(0.0f);
    EXPECT_EQ(next.playedBack, 1);
}

TEST(krSignalFunc, ActivationAndDeactivationPushTheLinkAndClicksNothing)
{
    SessionCallRecorder recorder;
    const std::vector<std::string>& opened = recorder.calls;
    krSignalFunc function;
    krMenuCallData call = Click({{u"Link", u"Signal.krMenu"}});
    krSendMessage<krMenuClicked>(function, call);
    // A click pushes nothing. Activation and deactivation each push the Link menu, which gives two
    // identical OpenMenu calls.
    EXPECT_TRUE(opened.empty());
    krSendMessage<krMenuActivate>(function, call);
    EXPECT_EQ(opened.size(), 1u);
    krSendMessage<krMenuDeactivate>(function, call);
    EXPECT_EQ(opened, (std::vector<std::string>{"OpenMenu Signal.krMenu", "OpenMenu Signal.krMenu"}));
    krMovieFunc movie;
    krSendMessage<krMenuClicked>(movie, call);
    EXPECT_EQ(opened.size(), 2u) << "a movie item's click does nothing";
}

TEST(krWiiRemoteCursor, TheCursorTakesTheNumbersItsActiveColourGives)
{
    const std::pair<const char16_t*, Colour> cases[] = {
        {u"1,0,0", {1.0f, 0.0f, 0.0f, 0.25f}},
        {u"0.5,0.5,0.5,1", {0.5f, 0.5f, 0.5f, 1.0f}},
        {nullptr, {0.0f, 0.25f, 0.25f, 0.25f}}, // no colour: red 0, as every colour text without numbers
        {u"abc", {0.0f, 0.25f, 0.25f, 0.25f}},
    };
    krWiiRemoteCursor function;
    for (const auto& [text, expected] : cases)
    {
        krMenuColorData paint;
        for (float& component : paint.colour)
            component = 0.25f;
        // The cursor is painted as the highlighted item, which is the state the active colour
        // applies to.
        paint.highlighted = true;
        if (text != nullptr) paint.properties.Set(krString(u"ActiveColor"), krString(text));
        krSendMessage<krMenuColor>(function, paint);
        EXPECT_EQ(ColourOf(paint), expected) << (text != nullptr ? krString(text).ToUtf8() : "absent");
    }
}

TEST(krPulseEffect, TheColourMovesTowardTheTargetWithTheSineOfEngineTime)
{
    struct Case
    {
        float time;
        const char16_t* fadeSpeed;
        bool active;
        Colour expected;
    };
    // This is π/2 rounded to a float.
    constexpr float kQuarterTurn = 1.5707964f;
    // Red starts at 1, while green and blue start at 0 and move toward the default white target.
    // The expectations fit a move of (1 + sin(time × speed)) / 2 of the way: time 0 gives 0.5, π/2
    // gives 1 and −π/2 gives 0. A FadeSpeed of 0 gives 0.5 at any time.
    const Case cases[] = {
        {0.0f, nullptr, false, {1.0f, 0.5f, 0.5f, 1.0f}}, // half-way to the default white
        {5.0f, u"0", false, {1.0f, 0.5f, 0.5f, 1.0f}},
        {kQuarterTurn, nullptr, false, {1.0f, 1.0f, 1.0f, 1.0f}},
        {-kQuarterTurn, nullptr, false, {1.0f, 0.0f, 0.0f, 1.0f}},
        {0.0f, nullptr, true, {1.0f, 0.0f, 0.0f, 1.0f}}, // active items keep their colour
    };
    krPulseEffect function;
    // The engine clock is global, so its value is put back after the cases.
    const float savedTime = krEngine::Global().GetTime();
    for (const Case& c : cases)
    {
        krEngine::Global().SetTime(c.time);
        krMenuColorData paint;
        paint.colour[1] = paint.colour[2] = 0.0f;
        paint.highlighted = c.active;
        if (c.fadeSpeed != nullptr) paint.properties.Set(krString(u"FadeSpeed"), krString(c.fadeSpeed));
        krSendMessage<krMenuColor>(function, paint);
        const Colour got = ColourOf(paint);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-6f) << "time " << c.time << " component " << i;
    }
    krEngine::Global().SetTime(savedTime);
}

// Answers whether an item is enabled as told.
class EnabledAnswer : public krMessageReceiver
{
    KR_CLASS(EnabledAnswer, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<EnabledAnswer>& messages)
    {
        messages.Handle<krMenuEnabled, &EnabledAnswer::OnMenuEnabled>();
    }
    void OnMenuEnabled(krMenuEnabledData& record) { record.enabled = answer; }
    bool answer = true;
};

// When Enabled names a registered function, that function's answer decides whether the colour
// pulses. A name that matches no function leaves the pulse running.
TEST(krPulseEffect, AFunctionNamedByEnabledCanHoldThePulse)
{
    EnabledAnswer answer;
    RegisterMenuFuncAs(&answer, krString(u"PulseGate"));
    krPulseEffect function;
    const auto pulse = [&](const char16_t* gate)
    {
        krMenuColorData paint;
        paint.colour[0] = 0.0f;
        paint.properties.Set(krString(u"Enabled"), krString(gate));
        krSendMessage<krMenuColor>(function, paint);
        return paint.colour[0];
    };
    const float savedTime = krEngine::Global().GetTime();
    krEngine::Global().SetTime(0.0f);
    // At time 0 a red of 0 moves half-way to the target, giving 0.5. A false answer keeps the
    // colour at 0.
    EXPECT_EQ(pulse(u"PulseGate"), 0.5f);
    EXPECT_EQ(pulse(u"NoSuchFunction"), 0.5f);
    answer.answer = false;
    EXPECT_EQ(pulse(u"PulseGate"), 0.0f);
    krEngine::Global().SetTime(savedTime);
    // The registration is global, so it is removed before answer goes out of scope.
    UnregisterMenuFunc(&answer);
}

} // namespace
