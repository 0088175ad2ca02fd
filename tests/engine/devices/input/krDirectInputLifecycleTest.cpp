// Setting the input device up, again, and letting it go.
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krScriptedInput.h"

#include <gtest/gtest.h>

namespace
{

using Log = std::vector<std::string>;
using Lines = std::vector<std::u16string>;
using input::ScriptedStep;

// The program's console at a level, keeping the lines printed while it lives.
class ConsoleLines
{
public:
    // The sink is on the global hub only while this object lives, so each test sees just the lines
    // printed during its own lifetime.
    explicit ConsoleLines(int32_t level)
    {
        krConsoleHub::Global()->AddSink(&sink_);
        sink_.SetLevel(level);
    }
    ~ConsoleLines() { krConsoleHub::Global()->RemoveSink(&sink_); }
    const Lines& Get() const { return sink_.lines; }

private:
    RecordingSink sink_;
};

// A device built but not set up; declared after the system and host it uses, so it is destroyed
// before them.
struct UnsetUp
{
    input::ScriptedInputSystem system;
    RecordingInputHost host;
    TestInputWindow window;
    krDirectInputDevice device{system, &host};
};

TEST(DirectInputLifecycle, InitSetsUpKeyboardThenMouseAndRegistersTheScriptFunctions)
{
    ConsoleLines console(3);
    UnsetUp rig;
    rig.device.Init(&rig.window, false);
    EXPECT_EQ(console.Get(), (Lines{u"ENGINE: Keyboard inited", u"ENGINE: Mouse inited"}));
    // The system starts, then the keyboard is made and acquired before the mouse.
    EXPECT_EQ(rig.system.GetLog(),
              (Log{"start", "keyboard: made", "keyboard: acquire", "mouse: made", "mouse: acquire"}));
    using namespace input::Cooperation;
    // The keyboard is non-exclusive and foreground with the Windows key off, buffering 32 records;
    // the mouse, not full screen, is non-exclusive and foreground with 512.
    EXPECT_EQ(rig.system.GetKeyboard().GetCooperativeFlags(), NonExclusive | Foreground | NoWindowsKey);
    EXPECT_EQ(rig.system.GetKeyboard().GetBufferSize(), 32u);
    EXPECT_EQ(rig.system.GetMouse().GetCooperativeFlags(), NonExclusive | Foreground);
    EXPECT_EQ(rig.system.GetMouse().GetBufferSize(), 512u);
    // Init registers the script functions with the host once.
    EXPECT_EQ(rig.host.registrations, 1);
}

TEST(DirectInputLifecycle, TheLinesArePrintedAtLevelThreeOnly)
{
    ConsoleLines console(2);
    UnsetUp rig;
    rig.device.Init(&rig.window, false);
    // At level 2 even the set-up lines are held back.
    EXPECT_TRUE(console.Get().empty());
}

TEST(DirectInputLifecycle, AnInputSystemThatCannotStartIsReported)
{
    ConsoleLines console(3);
    UnsetUp rig;
    rig.system.SetStartFails(true);
    rig.device.Init(&rig.window, false);
    // When the system cannot start, only this line is printed, nothing is registered and no device
    // is made, yet updates and reads still work and answer 0.
    EXPECT_EQ(console.Get(), (Lines{u"ENGINE: Failed initing input"}));
    EXPECT_EQ(rig.host.registrations, 0);
    rig.device.Update(0.1f);
    EXPECT_EQ(rig.device.GetValue(30), 0.0f);
    EXPECT_EQ(rig.system.GetLog(), (Log{"start"}));
}

TEST(DirectInputLifecycle, ADeviceThatCannotBeSetUpEndsTheSetUpSilently)
{
    const struct
    {
        const char* what;
        bool keyboard;
        ScriptedStep step;
        Lines lines;
    } cases[] = {
        {"keyboard buffer", true, ScriptedStep::BufferSize, {}},
        {"keyboard level", true, ScriptedStep::CooperativeLevel, {}},
        {"mouse buffer", false, ScriptedStep::BufferSize, {u"ENGINE: Keyboard inited"}},
        {"mouse level", false, ScriptedStep::CooperativeLevel, {u"ENGINE: Keyboard inited"}},
    };
    for (const auto& c : cases)
    {
        ConsoleLines console(3);
        UnsetUp rig;
        (c.keyboard ? static_cast<input::ScriptedDeviceControl&>(rig.system.GetKeyboard())
                    : rig.system.GetMouse())
            .SetFails(c.step, true);
        rig.device.Init(&rig.window, false);
        EXPECT_EQ(console.Get(), c.lines) << c.what;
        EXPECT_EQ(rig.host.registrations, 0) << c.what;
        // A keyboard failure stops before the mouse is made; a mouse failure leaves the keyboard
        // line printed and one mouse made, with no Mouse inited line and no registration.
        EXPECT_EQ(rig.system.GetMouse().GetLiveCount(), c.keyboard ? 0 : 1) << c.what;
        rig.device.Update(0.1f); // reads what exists
    }
    // Neither device made: nothing to read either.
    ConsoleLines console(3);
    UnsetUp rig;
    // When the keyboard cannot be made, no line is printed at all and the mouse is never made.
    rig.system.GetKeyboard().SetCreationFails(true);
    rig.device.Init(&rig.window, false);
    rig.device.Update(0.1f);
    EXPECT_TRUE(console.Get().empty());
    EXPECT_EQ(rig.system.GetMouse().GetLiveCount(), 0);
}

TEST(DirectInputLifecycle, AFailedAcquireDoesNotStopTheSetUp)
{
    ConsoleLines console(3);
    UnsetUp rig;
    rig.system.GetKeyboard().SetFails(ScriptedStep::Acquire, true);
    rig.device.Init(&rig.window, false);
    EXPECT_EQ(console.Get(), (Lines{u"ENGINE: Keyboard inited", u"ENGINE: Mouse inited"}));
    // Every frame tries again until it works.
    rig.system.GetKeyboard().Push(30, input::kRecordDown);
    // Acquire is tried at Init and again on each update while it fails; once it works there are no
    // more tries, so the count ends at 3 and the queued key-down is read.
    rig.device.Update(0.1f);
    rig.system.GetKeyboard().SetFails(ScriptedStep::Acquire, false);
    rig.device.Update(0.1f);
    rig.device.Update(0.1f);
    EXPECT_TRUE(rig.device.IsDown(30));
    EXPECT_EQ(rig.system.GetKeyboard().GetAcquireCount(), 3);
}

TEST(DirectInputLifecycle, InitAgainLetsGoOfTheDevicesFirst)
{
    UnsetUp rig;
    rig.device.Init(&rig.window, false);
    rig.system.GetKeyboard().Push(30, input::kRecordDown);
    rig.device.Update(0.1f);
    ASSERT_TRUE(rig.device.IsDown(30));
    rig.system.ClearLog();

    // The second Init unacquires and releases both devices and stops the system, as teardown does,
    // then starts over with the full-screen flag, which makes the mouse exclusive.
    rig.device.Init(&rig.window, true);
    EXPECT_EQ(rig.system.GetLog(),
              (Log{"keyboard: unacquire", "keyboard: released", "mouse: unacquire", "mouse: released", "stop",
                   "start", "keyboard: made", "keyboard: acquire", "mouse: made", "mouse: acquire"}));
    EXPECT_FALSE(rig.device.IsDown(30)) << "the states start again";
    EXPECT_EQ(rig.system.GetMouse().GetCooperativeFlags(),
              input::Cooperation::Exclusive | input::Cooperation::Foreground);
    // Each Init registers the script functions again.
    EXPECT_EQ(rig.host.registrations, 2);
}

TEST(DirectInputLifecycle, TheDeviceLetsGoOfEverythingWhenItGoes)
{
    input::ScriptedInputSystem system;
    {
        TestInputWindow window;
        // A null host is accepted.
        krDirectInputDevice device(system, nullptr);
        device.Init(&window, false);
        system.ClearLog();
    }
    // Leaving the scope destroys the device, which unacquires and releases each device and stops
    // the system.
    EXPECT_EQ(system.GetLog(), (Log{"keyboard: unacquire", "keyboard: released", "mouse: unacquire",
                                    "mouse: released", "stop"}));
    EXPECT_FALSE(system.IsStarted());
}

TEST(DirectInputLifecycle, WithoutAHostNothingIsCalledOrNamed)
{
    input::ScriptedInputSystem system;
    TestInputWindow window;
    krDirectInputDevice device(system, nullptr);
    device.Init(&window, false);
    system.GetKeyboard().Push(30, input::kRecordDown);
    device.Update(0.1f);
    // ProcessChar is called with no host; the test only needs it to return.
    device.ProcessChar(u'a');
    EXPECT_TRUE(device.IsDown(30));
    // With no host, and no layout name set, code 30 gets no name.
    EXPECT_TRUE(device.GetKeyName(30).IsEmpty());
}

} // namespace
