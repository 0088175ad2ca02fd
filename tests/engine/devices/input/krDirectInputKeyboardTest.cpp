// Keyboard and mouse buttons of the input device over the scripted input system.
#include "tests/support/krScriptedInput.h"

#include <gtest/gtest.h>

namespace
{

using Scripts = std::vector<std::string>;
using input::Result;

// Two distinct keyboard codes the tests press and release.
constexpr int32_t kKeyA = 30;
constexpr int32_t kKeyB = 48;

TEST(DirectInputKeyboard, AKeyPressedAndReleasedInOneFrameIsBothAndNotDown)
{
    ScriptedInput rig;
    rig.Press(kKeyA);
    rig.Release(kKeyA);
    rig.Update();
    // Both edges are kept for the frame, while the value and the down state follow the last
    // record, the release.
    EXPECT_TRUE(rig.device.WasPressed(kKeyA));
    EXPECT_TRUE(rig.device.WasReleased(kKeyA));
    EXPECT_EQ(rig.device.GetValue(kKeyA), 0.0f);
    EXPECT_FALSE(rig.device.IsDown(kKeyA));
    // The answers hold until the next update, and then the frame is over.
    EXPECT_TRUE(rig.device.WasPressedRepeat(kKeyA, 0.25f, 0.05f));
    // The repeat and extended press queries answer true in the frame of a press too.
    EXPECT_TRUE(rig.device.WasPressedEx(kKeyA, 7));
    // The next update brings no records and clears both edges.
    rig.Update();
    EXPECT_FALSE(rig.device.WasPressed(kKeyA));
    EXPECT_FALSE(rig.device.WasReleased(kKeyA));
}

TEST(DirectInputKeyboard, EveryKeyDownRunsKeyInputInRecordOrder)
{
    ScriptedInput rig;
    rig.Press(kKeyB);
    rig.Press(kKeyA);
    rig.Release(kKeyB);
    rig.Update();
    // Only key-down records run KeyInput, in the order pushed; the release of B runs nothing.
    EXPECT_EQ(rig.host.scripts, (Scripts{"KeyInput(48)", "KeyInput(30)"}));
    EXPECT_TRUE(rig.device.IsDown(kKeyA));
    EXPECT_EQ(rig.device.GetValue(kKeyA), 1.0f);
    EXPECT_FALSE(rig.device.IsDown(kKeyB));

    // Held, not pressed again.
    rig.Update();
    EXPECT_TRUE(rig.device.IsDown(kKeyA));
    EXPECT_FALSE(rig.device.WasPressed(kKeyA));
    // With no new records, no further script runs.
    EXPECT_EQ(rig.host.scripts.size(), 2u);
}

TEST(DirectInputKeyboard, AFailedReadAcquiresAgainAndClearsTheKeysUnlessMerelyNotAcquired)
{
    // NotAcquired keeps the held keys, while lost input and other failures clear them.
    const struct
    {
        Result result;
        bool keysKept;
    } cases[] = {
        {Result::NotAcquired, true},
        {Result::InputLost, false},
        {Result::Failed, false},
    };
    for (const auto& c : cases)
    {
        ScriptedInput rig;
        // Counts the frames in which the device reports input to its listeners.
        struct CountingListener : krTextInputListener
        {
            void OnInputFrame() override { ++frames; }
            int frames = 0;
        } listener;
        rig.device.AddListener(&listener);
        rig.Press(kKeyA);
        rig.Update();
        ASSERT_EQ(listener.frames, 1);

        input::ScriptedKeyboardControl& keyboard = rig.system.GetKeyboard();
        const int acquires = keyboard.GetAcquireCount();
        // The queued result applies to one read: it fails, the keyboard is acquired once more, and
        // the frame has no events and no listener frame.
        keyboard.QueueReadResult(c.result);
        rig.Press(kKeyB);
        rig.Update();
        EXPECT_EQ(rig.device.IsDown(kKeyA), c.keysKept) << int(c.result);
        EXPECT_FALSE(rig.device.WasPressed(kKeyB)) << "the frame has no keyboard events";
        EXPECT_EQ(keyboard.GetAcquireCount(), acquires + 1);
        EXPECT_EQ(listener.frames, 1) << "no listener frame after a failed read";

        // The record waits for the next good read.
        rig.Update();
        // The press of B stayed queued and is read now, with a second listener frame.
        EXPECT_TRUE(rig.device.WasPressed(kKeyB));
        EXPECT_EQ(listener.frames, 2);
        // Removed before the listener goes out of scope at the end of the iteration.
        rig.device.RemoveListener(&listener);
    }
}

TEST(DirectInputMouse, ButtonsAndTheWheel)
{
    ScriptedInput rig;
    input::ScriptedDeviceControl& mouse = rig.system.GetMouse();
    rig.Press(kMouse0);
    rig.Press(kMouse0 + 4);
    rig.Release(kMouse0 + 4);
    mouse.Push(input::MouseOffset::X, uint32_t(-7));
    mouse.Push(input::MouseOffset::X, 3);
    mouse.Push(input::MouseOffset::Y, 5);
    mouse.Push(input::MouseOffset::Wheel, 120);
    mouse.Push(input::MouseOffset::Wheel, 120);
    // All mouse records are read in one update: X offsets sum to -7 + 3 = -4, Y to 5, and two
    // wheel steps of 120 to 240.
    rig.Update();

    EXPECT_TRUE(rig.device.WasPressed(kMouse0));
    EXPECT_TRUE(rig.device.IsDown(kMouse0));
    EXPECT_TRUE(rig.device.WasPressed(kMouse0 + 4));
    EXPECT_TRUE(rig.device.WasReleased(kMouse0 + 4));
    EXPECT_EQ(rig.device.GetValue(kMouse0 + 4), 0.0f);
    const krVertex& delta = rig.device.GetMouseDelta(3);
    EXPECT_EQ(delta.x, -4.0f);
    EXPECT_EQ(delta.y, 5.0f);
    EXPECT_EQ(delta.z, -240.0f) << "the wheel counts toward the user";
    EXPECT_EQ(delta.w, 0.0f);
    EXPECT_TRUE(rig.host.scripts.empty()) << "mouse buttons run no script";

    // Movements, directions and the wheel have no state of their own.
    for (int32_t code = 264; code <= 269; ++code)
    {
        EXPECT_EQ(rig.device.GetValue(code), 0.0f) << code;
        EXPECT_FALSE(rig.device.IsDown(code)) << code;
        EXPECT_FALSE(rig.device.WasPressed(code)) << code;
        EXPECT_FALSE(rig.device.WasReleased(code)) << code;
    }

    // A failed read clears the buttons.
    mouse.QueueReadResult(Result::NotAcquired);
    // Unlike the keyboard, a NotAcquired read on the mouse clears its buttons, and the wheel delta
    // drops to 0.
    rig.Update();
    EXPECT_FALSE(rig.device.IsDown(kMouse0));
    EXPECT_EQ(rig.device.GetMouseDelta(0).z, 0.0f);
}

TEST(DirectInputDevice, CodesOfNoFamilyTheDeviceReadsAnswerNothing)
{
    ScriptedInput rig;
    rig.Press(kKeyA);
    rig.Update();
    // Codes below, between and above the families the device reads all answer 0 and false, even
    // after a key has been pressed.
    for (int32_t code : {-1, -30, 270, 999, 1004, 1412, 400029, 401074, 500000})
    {
        EXPECT_EQ(rig.device.GetValue(code), 0.0f) << code;
        EXPECT_FALSE(rig.device.WasPressed(code)) << code;
        EXPECT_FALSE(rig.device.WasReleased(code)) << code;
    }
}

TEST(DirectInputDevice, KeyNamesComeFromTheLayoutOrTheLanguage)
{
    ScriptedInput rig;
    rig.system.GetKeyboard().SetKeyName(30, "A");
    rig.system.GetKeyboard().SetKeyName(57, "Space");
    // -1 is named <Empty>, and a name set on the scripted layout comes back as it is.
    EXPECT_EQ(rig.device.GetKeyName(-1).View(), u"<Empty>");
    EXPECT_EQ(rig.device.GetKeyName(30).View(), u"A");
    EXPECT_EQ(rig.device.GetKeyName(57).View(), u"Space");
    // No layout name: the table's name through the language.
    EXPECT_EQ(rig.device.GetKeyName(31).View(), u"<KRK_S>");
    // Mouse and pad codes without layout names go through the host's language lookup too.
    EXPECT_EQ(rig.device.GetKeyName(256).View(), u"<KRK_MOUSE0>");
    EXPECT_EQ(rig.device.GetKeyName(100100).View(), u"<KRK_XBOX0_LTHUMB_LEFT>");
    // Codes without any name.
    for (int32_t code : {-2, 84, 256 + 14, 1500, 200140})
        EXPECT_TRUE(rig.device.GetKeyName(code).IsEmpty()) << code;
}

} // namespace
