// The scripted input system that device tests drive.
#include "tests/support/doubles/ScriptedInputSystem.h"

#include <gtest/gtest.h>

namespace
{

using input::Result;

// Outcome of one Read: the result plus the records, trimmed to the count that Read reported.
struct ReadOut
{
    Result result;
    std::vector<input::Record> records;
};

// The capacity caps how many queued records a single call may take.
ReadOut ReadAll(input::Device& device, size_t capacity = 32)
{
    std::vector<input::Record> records(capacity);
    uint32_t count = 0;
    const Result result = device.Read(records, count);
    records.resize(count);
    return {result, records};
}

TEST(ScriptedInputSystemTest, DevicesReadWhatTestsQueueAndLogWhatTheyAreTold)
{
    input::ScriptedInputSystem system;
    // No keyboard can be made before the system has started.
    EXPECT_EQ(system.CreateKeyboard(), nullptr);
    system.SetStartFails(true);
    // A failed Start still writes "start" to the log, which is why the log below holds it twice.
    EXPECT_FALSE(system.Start());
    system.SetStartFails(false);
    ASSERT_TRUE(system.Start());

    // Queued before the keyboard exists; read only once it is acquired.
    system.GetKeyboard().Push(30, 0x80);
    system.GetKeyboard().Push(30, 0);
    system.GetKeyboard().Push(48, 0x80);
    auto keyboard = system.CreateKeyboard();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_TRUE(keyboard->SetCooperativeLevel(nullptr, input::Cooperation::Foreground));
    EXPECT_EQ(system.GetKeyboard().GetCooperativeFlags(), input::Cooperation::Foreground);
    EXPECT_TRUE(keyboard->SetBufferSize(32));
    // Reading before Acquire fails even though records are waiting.
    EXPECT_EQ(ReadAll(*keyboard).result, Result::NotAcquired);
    EXPECT_EQ(keyboard->Acquire(), Result::Ok);

    // A queued result is returned once in place of a read. The three queued records follow: two
    // fit in a capacity of 2 (the second is the release, data 0), and the third comes with the
    // next read.
    system.GetKeyboard().QueueReadResult(Result::InputLost);
    EXPECT_EQ(ReadAll(*keyboard).result, Result::InputLost);
    const ReadOut two = ReadAll(*keyboard, 2);
    ASSERT_EQ(two.records.size(), 2u);
    EXPECT_EQ(two.records[1].data, 0u);
    EXPECT_EQ(ReadAll(*keyboard).records.size(), 1u);

    std::string name;
    // A key has no name until the test sets one.
    EXPECT_FALSE(keyboard->GetKeyName(30, name));
    system.GetKeyboard().SetKeyName(30, "A");
    EXPECT_TRUE(keyboard->GetKeyName(30, name));
    EXPECT_EQ(name, "A");

    system.GetKeyboard().SetFails(input::ScriptedStep::BufferSize, true);
    EXPECT_FALSE(keyboard->SetBufferSize(32));
    keyboard->Unacquire();
    // Dropping the last handle logs "released" and brings the live count back to 0.
    keyboard.reset();
    EXPECT_EQ(system.GetKeyboard().GetLiveCount(), 0);
    system.Stop();
    EXPECT_EQ(system.GetLog(),
              (std::vector<std::string>{"start", "start", "keyboard: made", "keyboard: acquire",
                                        "keyboard: unacquire", "keyboard: released", "stop"}));
}

// Joysticks are listed in the order they were added. What the device is told, such as its axis
// range and effect calls, is recorded on the scripted joystick for the test to inspect.
TEST(ScriptedInputSystemTest, JoysticksPadsCursorAndEffectsAreWhatTestsSet)
{
    input::ScriptedInputSystem system;
    ASSERT_TRUE(system.Start());
    auto& wheel = system.AddJoystick({"Wheel", "{P}", "{I}"});
    wheel.state.axes[0] = -1000;
    auto& stick = system.AddJoystick({"Stick", "{P2}", "{I2}"});
    stick.forceFeedback = false;
    const auto list = system.ListJoysticks();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].info.name, "Stick");

    auto joystick = system.CreateJoystick(list[0]);
    ASSERT_NE(joystick, nullptr);
    EXPECT_TRUE(joystick->SetAxisRange(-1000, 1000));
    EXPECT_EQ(wheel.rangeMin, -1000);
    input::JoystickState state;
    EXPECT_EQ(joystick->GetState(state), Result::NotAcquired);
    joystick->Acquire();
    ASSERT_EQ(joystick->GetState(state), Result::Ok);
    EXPECT_EQ(state.axes[0], -1000);
    // Once a step is made to fail, GetState reports Failed even while acquired.
    wheel.SetFails(input::ScriptedStep::State, true);
    EXPECT_EQ(joystick->GetState(state), Result::Failed);

    // The effect's log outlives both the effect and its joystick.
    auto effect = joystick->CreateSpringEffect({});
    ASSERT_NE(effect, nullptr);
    input::EffectParameters changed;
    changed.gain = 0;
    effect->SetParameters(changed, input::EffectChange::Gain | input::EffectChange::NoDownload);
    effect->Start(input::kEffectInfinite);
    effect.reset();
    joystick.reset();
    ASSERT_EQ(wheel.effects.size(), 1u);
    EXPECT_TRUE(wheel.effects[0]->released);
    EXPECT_EQ(wheel.effects[0]->current.gain, 0u);
    EXPECT_EQ(wheel.effects[0]->changes.at(0).changes,
              input::EffectChange::Gain | input::EffectChange::NoDownload);
    EXPECT_EQ(wheel.effects[0]->starts, (std::vector<uint32_t>{input::kEffectInfinite}));
    // A joystick whose forceFeedback is false offers no spring effect.
    EXPECT_EQ(system.CreateJoystick(list[1])->CreateSpringEffect({}), nullptr);

    input::PadState pad;
    EXPECT_FALSE(system.GetPadState(0, pad));
    system.SetPad(0, input::PadState{7, input::PadButton::A});
    ASSERT_TRUE(system.GetPadState(0, pad));
    EXPECT_EQ(pad.buttons, input::PadButton::A);
    // Both calls are counted, the one before SetPad that found no pad as well as the one after.
    EXPECT_EQ(system.GetPadReadCount(0), 2);

    system.SetCursor({5, 6});
    EXPECT_EQ(system.GetCursorPosition(), (input::CursorPoint{5, 6}));
    system.SetCursorPosition({7, 8});
    // Setting the cursor position is recorded as a warp, separate from the position the test set
    // with SetCursor.
    EXPECT_EQ(system.GetWarps(), (std::vector<input::CursorPoint>{{7, 8}}));
    EXPECT_EQ(system.FindMotionLibrary(), nullptr);
}

} // namespace
