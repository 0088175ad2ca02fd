// The joysticks and force effects of the input device over the scripted input system.
#include "engine/devices/input/krForceEffect.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krScriptedInput.h"

#include <gtest/gtest.h>

namespace
{

using Scripts = std::vector<std::string>;
using Lines = std::vector<std::u16string>;
using input::ScriptedStep;

// Joystick codes as the tests use them: both halves of the X axis, the negative Y half, the hat's
// up direction and button 0; other codes below are written as offsets from these.
constexpr int32_t kPosXPos = 200000;
constexpr int32_t kPosXNeg = 200001;
constexpr int32_t kPosYNeg = 200003;
constexpr int32_t kPovUp = 200016;
constexpr int32_t kButton0 = 200100;

// The two strings come back unchanged as the product and instance ids in the joystick info.
input::JoystickInfo Info(const char* name)
{
    return {name, "{12345678-9ABC-DEF0-1234-56789ABCDEF0}", "{00000000-1111-2222-3333-444444444444}"};
}

// Joysticks attached before the device is set up.
class DirectInputJoysticksTest : public ::testing::Test
{
protected:
    // The sink is set to level 3 so the set-up lines are recorded; the first joystick added is
    // named Wheel and every other one Stick.
    explicit DirectInputJoysticksTest(int count = 2)
    {
        krConsoleHub::Global()->AddSink(&console);
        console.SetLevel(3);
        for (int i = 0; i < count; ++i)
            system.AddJoystick(Info(i == 0 ? "Wheel" : "Stick"));
    }
    ~DirectInputJoysticksTest() override { krConsoleHub::Global()->RemoveSink(&console); }

    void Init() { device.Init(&window, false); }
    void Update() { device.Update(0.1f); }
    input::ScriptedJoystickControl& Joystick(size_t index) { return system.GetJoystick(index); }
    // The state and the record of one axis moving.
    void MoveAxis(size_t joystick, size_t axis, int32_t value)
    {
        Joystick(joystick).state.axes[axis] = value;
        // The scripted control has a polled state and a queue of buffered records; both are set so
        // either read path sees the move, with the record at offset 4 times the axis index.
        Joystick(joystick).Push(uint32_t(4 * axis), uint32_t(value));
    }

    RecordingSink console;
    input::ScriptedInputSystem system;
    RecordingInputHost host;
    TestInputWindow window;
    // Declared last so it is built from the system and host above and, by member order, destroyed
    // before them.
    krDirectInputDevice device{system, &host};
};

TEST_F(DirectInputJoysticksTest, EveryJoystickIsSetUpWithASpring)
{
    Init();
    EXPECT_EQ(console.lines, (Lines{u"ENGINE: Keyboard inited", u"ENGINE: Mouse inited",
                                    u"ENGINE: Setting up joystick 0", u"ENGINE: Joystick 0 set up",
                                    u"ENGINE: Setting up joystick 1", u"ENGINE: Joystick 1 set up"}));
    EXPECT_EQ(device.GetJoystickCount(), 2);
    for (size_t i = 0; i < 2; ++i)
    {
        const input::ScriptedJoystickControl& joystick = Joystick(i);
        EXPECT_EQ(joystick.GetCooperativeFlags(),
                  input::Cooperation::Exclusive | input::Cooperation::Foreground);
        // Each joystick gets exclusive foreground access, a 32-record buffer and a range of -1000
        // to 1000, so axis values below divide by 1000.
        EXPECT_EQ(joystick.GetBufferSize(), 32u);
        EXPECT_EQ(joystick.rangeMin, -1000);
        EXPECT_EQ(joystick.rangeMax, 1000);
        EXPECT_TRUE(joystick.IsAcquired());
        ASSERT_EQ(joystick.effects.size(), 1u);
        const input::EffectParameters& spring = joystick.effects[0]->created;
        EXPECT_EQ(spring.duration, input::kEffectInfinite);
        EXPECT_EQ(spring.gain, 10000u);
        EXPECT_EQ(spring.direction, 0);
        EXPECT_EQ(spring.conditionCount, 1u);
        // The spring is created at full gain with one condition whose offset starts at 0, and it
        // is started once with infinite iterations.
        EXPECT_EQ(spring.conditions[0], (input::EffectCondition{0, 10000, 10000, 10000, 10000, 0}));
        EXPECT_EQ(joystick.effects[0]->starts, std::vector<uint32_t>{input::kEffectInfinite});
    }

    krJoystickInfo info;
    ASSERT_TRUE(device.GetJoystickInfo(1, info));
    EXPECT_TRUE(info.connected);
    EXPECT_EQ(info.name.View(), u"Stick");
    EXPECT_EQ(info.productId.View(), u"{12345678-9ABC-DEF0-1234-56789ABCDEF0}");
    EXPECT_EQ(info.instanceId.View(), u"{00000000-1111-2222-3333-444444444444}");
    krJoystickInfo untouched;
    untouched.name = krString(u"kept");
    // A negative index, an index past the end and a joystick whose info read fails all return
    // false, leaving the name already in the output as it was.
    EXPECT_FALSE(device.GetJoystickInfo(2, untouched));
    EXPECT_FALSE(device.GetJoystickInfo(-1, untouched));
    Joystick(0).SetFails(ScriptedStep::Info, true);
    EXPECT_FALSE(device.GetJoystickInfo(0, untouched));
    EXPECT_EQ(untouched.name.View(), u"kept");
    EXPECT_FALSE(untouched.connected);
}

TEST_F(DirectInputJoysticksTest, AJoystickThatCannotBeMadeOrBufferedIsLeftOutOrLeftAlone)
{
    // Joystick 0 cannot be created and joystick 1 cannot take a buffer size; printing stops after
    // the first set-up line, yet joystick 1 is still counted, unacquired and without a spring.
    Joystick(0).SetCreationFails(true);
    Joystick(1).SetFails(ScriptedStep::BufferSize, true);
    Init();
    EXPECT_EQ(console.lines,
              (Lines{u"ENGINE: Keyboard inited", u"ENGINE: Mouse inited", u"ENGINE: Setting up joystick 0"}));
    EXPECT_EQ(device.GetJoystickCount(), 1);
    EXPECT_FALSE(Joystick(1).IsAcquired());
    EXPECT_TRUE(Joystick(1).effects.empty());
    // Its first failed read acquires it.
    Update();
    EXPECT_TRUE(Joystick(1).IsAcquired());
}

TEST_F(DirectInputJoysticksTest, AxesSplitIntoTwoHalves)
{
    Init();
    MoveAxis(0, 0, -1000);
    Update();
    // The raw value -1000 drives the first code to full and leaves its partner at 0; becoming down
    // runs KeyInput once with that code.
    EXPECT_EQ(device.GetValue(kPosXPos), 1.0f);
    EXPECT_EQ(device.GetValue(kPosXNeg), 0.0f);
    EXPECT_TRUE(device.WasPressed(kPosXPos));
    EXPECT_EQ(host.scripts, (Scripts{"KeyInput(200000)"}));

    host.scripts.clear();
    MoveAxis(0, 0, 500);
    Update();
    // 500 of 1000 is 0.5 on the other half, not enough to be down, so there is no press, no
    // release of the first half and no script.
    EXPECT_EQ(device.GetValue(kPosXNeg), 0.5f);
    EXPECT_FALSE(device.WasPressed(kPosXNeg));
    EXPECT_FALSE(device.WasReleased(kPosXPos));
    EXPECT_TRUE(host.scripts.empty());

    // Down means past 0.707.
    MoveAxis(0, 1, 707);
    // 707 / 1000 = 0.707 is not past the threshold, while 710 is.
    Update();
    EXPECT_FALSE(device.IsDown(kPosYNeg));
    MoveAxis(0, 1, 710);
    Update();
    EXPECT_TRUE(device.IsDown(kPosYNeg));

    // A slider past half way is heard of with every record of the rotations and sliders.
    host.scripts.clear();
    MoveAxis(0, 7, -800);
    Update();
    // Axis 7 at -800 is 0.8, past half way, and runs KeyInput with its code.
    EXPECT_EQ(host.scripts, (Scripts{"KeyInput(200014)"}));

    // A failed state read zeroes every value.
    Joystick(0).SetFails(ScriptedStep::State, true);
    Update();
    EXPECT_EQ(device.GetValue(kPosYNeg), 0.0f);
}

TEST_F(DirectInputJoysticksTest, HatsSetTheirDirectionsFromTheirRecords)
{
    Init();
    const struct
    {
        // A hat record carries the angle in hundredths of a degree, clockwise from up: each 4500
        // step is one of eight directions, with diagonals setting two codes.
        uint32_t data;
        float up, down, left, right;
        const char* script;
    } cases[] = {
        {0, 1, 0, 0, 0, "KeyInput(200016)"},
        {4500, 1, 0, 0, 1, nullptr},
        {9000, 0, 0, 0, 1, "KeyInput(200019)"},
        {13500, 0, 1, 0, 1, nullptr},
        {18000, 0, 1, 0, 0, "KeyInput(200017)"},
        {22500, 0, 1, 1, 0, nullptr},
        {27000, 0, 0, 1, 0, "KeyInput(200018)"},
        {31500, 1, 0, 1, 0, nullptr},
        {1000, 1, 0, 1, 0, nullptr}, // any other angle changes nothing
        {input::kPovCentred, 0, 0, 0, 0, nullptr},
    };
    // The cases run in order and build on each other: the angle 1000 keeps the up and left that
    // 31500 set.
    for (const auto& c : cases)
    {
        host.scripts.clear();
        Joystick(0).Push(input::JoystickOffset::Pov0 + 4, c.data);
        Update();
        EXPECT_EQ(device.GetValue(kPovUp), c.up) << c.data;
        EXPECT_EQ(device.GetValue(kPovUp + 1), c.down) << c.data;
        EXPECT_EQ(device.GetValue(kPovUp + 2), c.left) << c.data;
        EXPECT_EQ(device.GetValue(kPovUp + 3), c.right) << c.data;
        EXPECT_EQ(device.WasPressed(kPovUp), c.up == 1.0f) << c.data;
        // KeyInput runs only for a record that is straight up, right, down or left, even when that
        // direction was already down; diagonals run none.
        EXPECT_EQ(host.scripts, c.script ? Scripts{c.script} : Scripts{}) << c.data;
    }
}

TEST_F(DirectInputJoysticksTest, ButtonsOfEveryJoystickAreHeardOfAndTheActiveOneAnswers)
{
    Init();
    Joystick(1).Push(input::JoystickOffset::Button0 + 3, input::kRecordDown);
    Joystick(0).Push(88, input::kRecordDown); // button 40
    Update();
    // Joystick 0's records are read before joystick 1's although pushed later, so KeyInput runs in
    // joystick order: kButton0 + 40, then kButton0 + 3.
    EXPECT_EQ(host.scripts, (Scripts{"KeyInput(200140)", "KeyInput(200103)"}));
    // Values come only from the active joystick, and joystick 1 is not active yet.
    EXPECT_EQ(device.GetValue(kButton0 + 3), 0.0f);
    EXPECT_EQ(device.GetValue(kButton0 + 40), 0.0f) << "no code reads button 40";
    EXPECT_FALSE(device.WasPressed(kButton0 + 3));

    device.SetActiveJoystick(1);
    // Making joystick 1 active answers from its state at once, including the press read in the
    // last update, with no new update.
    EXPECT_EQ(device.GetValue(kButton0 + 3), 1.0f);
    EXPECT_TRUE(device.WasPressed(kButton0 + 3));
    Joystick(1).Push(input::JoystickOffset::Button0 + 3, 0);
    Update();
    EXPECT_TRUE(device.WasReleased(kButton0 + 3));
    EXPECT_FALSE(device.IsDown(kButton0 + 3));

    // An active index outside the list answers nothing.
    Joystick(1).Push(input::JoystickOffset::Button0 + 3, input::kRecordDown);
    Update();
    // -1 and 2, one past the last joystick, both answer 0 and false.
    for (int32_t active : {-1, 2})
    {
        device.SetActiveJoystick(active);
        EXPECT_EQ(device.GetValue(kButton0 + 3), 0.0f) << active;
        EXPECT_FALSE(device.WasPressed(kButton0 + 3)) << active;
    }

    // A failed read clears the buttons and acquires again.
    device.SetActiveJoystick(1);
    const int acquires = Joystick(1).GetAcquireCount();
    // The next read of joystick 1 fails as lost input, so in that update its buttons clear and it
    // is acquired once more.
    Joystick(1).QueueReadResult(input::Result::InputLost);
    Update();
    EXPECT_EQ(device.GetValue(kButton0 + 3), 0.0f);
    EXPECT_EQ(Joystick(1).GetAcquireCount(), acquires + 1);
}

TEST_F(DirectInputJoysticksTest, ForceEffectsSetTheSpringsGainAndOffset)
{
    Init();
    // The handle works on the spring made for joystick 0 at set-up.
    std::unique_ptr<krForceEffect> force = device.CreateForceEffect(0, krString(u"ignored.ffe"));
    ASSERT_NE(force, nullptr);
    const input::ScriptedEffectLog& spring = *Joystick(0).effects[0];
    force->Enable();
    force->SetGain(1.5f, true);
    force->SetGain(-1.0f, true);
    force->SetOffset(-2.0f, false);
    force->SetOffset(0.25f, true);
    force->Disable();
    // Enable and Disable add no change record; each of the four setters adds one.
    ASSERT_EQ(spring.changes.size(), 4u);
    using namespace input::EffectChange;
    // Gains are scaled by 10000 and clamped: 1.5 gives 10000 and -1.0 gives 0; offsets likewise,
    // -2.0 giving -10000 and 0.25 giving 2500.
    EXPECT_EQ(spring.changes[0].parameters.gain, 10000u);
    EXPECT_EQ(spring.changes[0].changes, Gain);
    EXPECT_EQ(spring.changes[1].parameters.gain, 0u);
    EXPECT_EQ(spring.changes[2].parameters.conditions[0].offset, -10000);
    // A false last argument adds NoDownload to the change flags; true sends the type-specific
    // change alone.
    EXPECT_EQ(spring.changes[2].changes, TypeSpecific | NoDownload);
    EXPECT_EQ(spring.changes[3].parameters.conditions[0].offset, 2500);
    EXPECT_EQ(spring.changes[3].changes, TypeSpecific);
    EXPECT_EQ(spring.current.conditions[0].positiveCoefficient, 10000) << "the rest of the spring stays";
    EXPECT_TRUE(Joystick(1).effects[0]->changes.empty());

    // Without a joystick, or once the joystick has gone, a handle does nothing.
    std::unique_ptr<krForceEffect> none = device.CreateForceEffect(5, krString());
    // Index 5 has no joystick, yet a handle is returned, and calling it changes nothing.
    none->SetGain(1.0f, true);
    // Init again releases the spring of the old set-up, after which the old handle records
    // nothing.
    device.Init(&window, false);
    EXPECT_TRUE(spring.released);
    force->SetOffset(1.0f, true);
    EXPECT_EQ(spring.changes.size(), 4u);
}

TEST_F(DirectInputJoysticksTest, ReleasingLetsGoInOrder)
{
    Init();
    system.ClearLog();
    device.ReleaseDevices();
    // Each device is unacquired before it is released, keyboard then mouse then joysticks by
    // index, and the system stops last.
    EXPECT_EQ(system.GetLog(),
              (std::vector<std::string>{"keyboard: unacquire", "keyboard: released", "mouse: unacquire",
                                        "mouse: released", "joystick 0: unacquire", "joystick 0: released",
                                        "joystick 1: unacquire", "joystick 1: released", "stop"}));
    EXPECT_EQ(device.GetJoystickCount(), 0);
    EXPECT_TRUE(Joystick(0).effects[0]->released);
}

class DirectInputWithoutJoysticksTest : public DirectInputJoysticksTest
{
protected:
    // Passes a count of 0 so no joystick is attached.
    DirectInputWithoutJoysticksTest() : DirectInputJoysticksTest(0) {}
};

TEST_F(DirectInputWithoutJoysticksTest, JoystickCodesAnswerNothing)
{
    Init();
    EXPECT_EQ(device.GetJoystickCount(), 0);
    Update();
    EXPECT_EQ(device.GetValue(kPosXPos), 0.0f);
    EXPECT_FALSE(device.WasPressed(kButton0));
    std::unique_ptr<krForceEffect> force = device.CreateForceEffect(0, krString());
    // A handle made with no joystick can be called without effect.
    force->SetGain(1.0f, true);

    system.ClearLog();
    device.ReleaseDevices();
    // With no joysticks the release log has no joystick lines at all.
    EXPECT_EQ(system.GetLog(), (std::vector<std::string>{"keyboard: unacquire", "keyboard: released",
                                                         "mouse: unacquire", "mouse: released", "stop"}));
}

} // namespace
