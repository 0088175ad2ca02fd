// The motion controllers of the input device, over a fake vendor library.
#include "engine/core/config/krVariables.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krScriptedInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{

using Scripts = std::vector<std::string>;
using Calls = std::vector<std::pair<std::string, std::u16string>>;

// Motion codes as the tests use them; the right controller's codes sit 1000 above the left's, as
// the two triggers show.
constexpr int32_t kLeftBumper = 300000;
constexpr int32_t kMotionLeftTrigger = 300100;
constexpr int32_t kMotionRightTrigger = 301100;
constexpr int32_t kRotationLeft = 302200;
constexpr int32_t kRotationRight = 302201;

// Records the calls the device makes and answers what the test set.
class FakeMotionLibrary : public input::MotionLibrary
{
public:
    void Init() override { calls.push_back("Init"); }
    bool Update() override
    {
        calls.push_back("Update");
        return updates;
    }
    bool UpToDate() override { return true; }
    // A pair never set reads as false, since operator[] inserts a default entry.
    bool JustPressed(int32_t controller, int32_t buttons) override { return pressed[{controller, buttons}]; }
    bool JustReleased(int32_t controller, int32_t buttons) override
    {
        return released[{controller, buttons}];
    }
    void GetControllerPosition(int32_t, float& x, float& y, float& z) override { x = y = z = 0.0f; }
    void GetControllerRotationMatrix(int32_t controller, RotationMatrix& matrix) override
    {
        // Only controller 1, the right one, turns; any other controller reads a value-initialised
        // matrix.
        matrix = controller == 1 ? rotation : RotationMatrix{};
    }
    bool GetJoystick(int32_t, uint8_t& x, uint8_t& y) override
    {
        x = thumbX;
        y = thumbY;
        return joystickRead;
    }
    bool GetTrigger(int32_t controller, uint8_t& value) override
    {
        // Only controller 0 has a trigger value; whether the read succeeds is set apart by
        // triggerRead.
        value = controller == 0 ? trigger : 0;
        return triggerRead;
    }
    bool InControllerSetup() override { return inSetUp; }
    const char* GetNewMessage() override { return message; }
    void DisableMCE() override { calls.push_back("DisableMCE"); }
    void Exit() override { calls.push_back("Exit"); }
    void ForceSetup() override { calls.push_back("ForceSetup"); }
    bool ShouldHideSetupScreen() override { return hide; }

    // The right controller turned about the vertical by degrees (positive: to the right).
    void Turn(double degrees)
    {
        // Pi is taken as 3.1415, so steering values that are not exactly 0 or 1 are compared
        // within 1e-4.
        const double radians = degrees * 3.1415 / 180.0;
        const float c = float(std::cos(radians));
        const float s = float(std::sin(radians));
        // A rotation about the vertical whose third column, (sin, 0, cos), is the controller's
        // forward direction: (0, 0, 1) at 0 degrees.
        rotation = {c, 0.0f, s, 0.0f, 1.0f, 0.0f, -s, 0.0f, c};
    }

    std::vector<std::string> calls;
    bool updates = true;
    std::map<std::pair<int32_t, int32_t>, bool> pressed;
    std::map<std::pair<int32_t, int32_t>, bool> released;
    // The identity, straight ahead, until a test changes it.
    RotationMatrix rotation{1, 0, 0, 0, 1, 0, 0, 0, 1};
    // 127 is the centre of each thumb axis, as the thumb test shows.
    uint8_t thumbX = 127;
    uint8_t thumbY = 127;
    uint8_t trigger = 0;
    bool joystickRead = true;
    bool triggerRead = true;
    bool inSetUp = false;
    bool hide = false;
    const char* message = nullptr;
};

void SetVariable(const char16_t* name, const char16_t* value)
{
    krVariables.Set(krString(name), krString(value));
}

class DirectInputMotionTest : public ::testing::Test
{
protected:
    // Once set, a variable stays: each test starts from the settings' defaults.
    DirectInputMotionTest()
    {
        SetVariable(u"SteeringSensitivity", u"2");
        SetVariable(u"SixenseSteerPowf", u"1");
        SetVariable(u"SixenseSteerMaxAngle", u"40");
    }
    ~DirectInputMotionTest() override
    {
        // Emptied so later tests see the variables unset.
        for (const char16_t* name : {u"SteeringSensitivity", u"SixenseSteerPowf", u"SixenseSteerMaxAngle"})
            SetVariable(name, u"");
    }

    void Init() { device.Init(&window, false); }
    void Update() { device.Update(0.1f); }
    // The device looks for the library when it is made.
    input::ScriptedInputSystem& SystemWithLibrary()
    {
        // Must run before the device is built, which is why the device's initializer calls it and
        // why library and system are declared before the device.
        system.SetMotionLibrary(&library);
        return system;
    }

    FakeMotionLibrary library;
    input::ScriptedInputSystem system;
    RecordingInputHost host;
    TestInputWindow window;
    krDirectInputDevice device{SystemWithLibrary(), &host};
};

// Uses the plain rig, whose system has no motion library.
TEST(DirectInputMotion, WithoutTheLibraryNothingIsSaidAndTheCodesAnswerNothing)
{
    RecordingSink console;
    krConsoleHub::Global()->AddSink(&console);
    ScriptedInput rig;
    rig.Update();
    rig.device.CalibrateMotionControllers();
    krConsoleHub::Global()->RemoveSink(&console);
    for (const std::u16string& line : console.lines)
        EXPECT_EQ(line.find(u"Sixense"), std::u16string::npos) << std::string(line.begin(), line.end());
    for (int32_t code : {kLeftBumper, kMotionLeftTrigger, kRotationLeft, kRotationRight, 399999})
    {
        EXPECT_EQ(rig.device.GetValue(code), 0.0f) << code;
        EXPECT_FALSE(rig.device.WasPressed(code)) << code;
        EXPECT_FALSE(rig.device.WasReleased(code)) << code;
    }
}

TEST_F(DirectInputMotionTest, TheLibraryStartsWithTheDeviceAndExitsWithIt)
{
    Init();
    // Init starts the library, turns MCE off and forces its set-up; ReleaseDevices then only exits
    // it.
    EXPECT_EQ(library.calls, (Scripts{"Init", "DisableMCE", "ForceSetup"}));
    library.calls.clear();
    device.ReleaseDevices();
    EXPECT_EQ(library.calls, (Scripts{"Exit"}));
}

TEST_F(DirectInputMotionTest, DuringItsSetUpOnlyTheLibrarysMessagesReachTheScripts)
{
    Init();
    library.calls.clear();
    library.inSetUp = true;
    library.pressed[{0, input::MotionButton::Bumper}] = true;
    // The message reaches the host as written, quotes and backslash included.
    library.message = "Point at the 'base' \\ then press";
    Update();
    library.message = nullptr;
    Update();
    library.hide = true;
    Update();
    // A message is shown once; a null message shows nothing; the hide request runs one script.
    EXPECT_EQ(host.calls, (Calls{{"ShowSixenseInitScreen", u"Point at the 'base' \\ then press"}}));
    EXPECT_EQ(host.scripts, (Scripts{"HideSixenseInitScreen()"}));
    // While in set-up, Update is not even called on the library, so the bumper press is lost.
    EXPECT_TRUE(library.calls.empty()) << "nothing else is read";
    EXPECT_EQ(device.GetValue(kLeftBumper), 0.0f);

    // An update without news reads nothing either.
    library.inSetUp = false;
    // When Update returns false, the device reads no buttons.
    library.updates = false;
    Update();
    EXPECT_EQ(device.GetValue(kLeftBumper), 0.0f);
}

TEST_F(DirectInputMotionTest, ButtonsAndTheTriggerAreHeardOf)
{
    Init();
    library.pressed[{0, input::MotionButton::Bumper}] = true;
    library.pressed[{1, input::MotionButton::Four}] = true;
    library.trigger = 200;
    Update();
    // Scripts run in order: the left bumper, the left trigger at 200, then controller 1's button,
    // whose code sits 1000 above controller 0's.
    EXPECT_EQ(host.scripts, (Scripts{"KeyInput(300000)", "KeyInput(300100)", "KeyInput(301005)"}));
    EXPECT_EQ(device.GetValue(kLeftBumper), 1.0f);
    EXPECT_TRUE(device.WasPressed(kLeftBumper));
    EXPECT_EQ(device.GetValue(301005), 1.0f);

    // A held trigger is heard of every frame; a released button goes up.
    host.scripts.clear();
    library.pressed.clear();
    library.released[{0, input::MotionButton::Bumper}] = true;
    Update();
    // The trigger, still at 200, runs KeyInput again, while the bumper release runs nothing.
    EXPECT_EQ(host.scripts, (Scripts{"KeyInput(300100)"}));
    EXPECT_EQ(device.GetValue(kLeftBumper), 0.0f);
    EXPECT_TRUE(device.WasReleased(kLeftBumper));
    // Controller 1 has no trigger in the fake, so the right trigger reads 0.
    EXPECT_EQ(device.GetValue(kMotionRightTrigger), 0.0f);
}

TEST_F(DirectInputMotionTest, ThumbsAndTriggersAtTheirEnds)
{
    Init();
    const struct
    {
        uint8_t x, y;
        float left, right, up, down;
    } cases[] = {
        {0, 127, 1.0f, 0.0f, 0.0f, 0.0f},   {255, 127, 0.0f, 1.0f, 0.0f, 0.0f},
        {127, 127, 0.0f, 0.0f, 0.0f, 0.0f}, {127, 255, 0.0f, 0.0f, 1.0f, 0.0f},
        {127, 0, 0.0f, 0.0f, 0.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        // No update runs in this loop: thumb values are read from the library at query time.
        library.thumbX = c.x;
        library.thumbY = c.y;
        EXPECT_EQ(device.GetValue(300101), c.left);
        EXPECT_EQ(device.GetValue(300102), c.right);
        EXPECT_EQ(device.GetValue(300103), c.up);
        EXPECT_EQ(device.GetValue(300104), c.down);
        // WasPressed follows whether the left value is over 0.5, while WasReleased stays false
        // even as left falls from 1 to 0.
        EXPECT_EQ(device.WasPressed(300101), c.left > 0.5f);
        EXPECT_FALSE(device.WasReleased(300101));
    }
    library.thumbX = 0;
    // A failed read answers 0 whatever the stored position.
    library.joystickRead = false;
    EXPECT_EQ(device.GetValue(300101), 0.0f);

    library.trigger = 255;
    // The trigger byte is divided by 256, so 255 reads just under 1.
    EXPECT_EQ(device.GetValue(kMotionLeftTrigger), 255.0f / 256.0f);
    library.triggerRead = false;
    EXPECT_EQ(device.GetValue(kMotionLeftTrigger), 0.0f);
}

TEST_F(DirectInputMotionTest, TurningTheRightControllerSteers)
{
    Init();
    const struct
    {
        double degrees;
        float left, right;
    } cases[] = {
        {25.0, 0.0f, 0.25f}, {-25.0, 0.25f, 0.0f}, {45.0, 0.0f, 1.0f},
        {60.0, 0.0f, 1.0f},  {4.9, 0.0f, 0.0f},    {-5.0, 0.0f, 0.0f},
    };
    // With the defaults the values fit ((angle - 5) / 40) raised to sensitivity times power: 25
    // degrees gives (20 / 40)^2 = 0.25, 45 and 60 give 1, under 5 gives 0, and the sign picks left
    // or right.
    for (const auto& c : cases)
    {
        library.Turn(c.degrees);
        Update();
        EXPECT_NEAR(device.GetValue(kRotationLeft), c.left, 1e-4) << c.degrees;
        EXPECT_NEAR(device.GetValue(kRotationRight), c.right, 1e-4) << c.degrees;
    }
    // Controller numbers are not looked at.
    EXPECT_EQ(device.GetValue(300200), device.GetValue(kRotationLeft));
}

TEST_F(DirectInputMotionTest, PressedAndReleasedAreCrossingsOfHalfWay)
{
    SetVariable(u"SteeringSensitivity", u"1");
    Init();
    // 5 + 0.4 x 40 degrees, then 5 + 0.6 x 40, then back under half way.
    const struct
    {
        double degrees;
        // With sensitivity 1 the value is linear: 21 degrees gives 0.4, 29 gives 0.6 and 24 gives
        // 0.475.
        bool pressed, released;
    } steps[] = {{21.0, false, false}, {29.0, true, false}, {29.0, false, false}, {24.0, false, true}};
    for (const auto& step : steps)
    {
        library.Turn(step.degrees);
        Update();
        // Only the update that crosses 0.5 upward is pressed and only the one crossing back down
        // is released; staying at 0.6 is neither.
        EXPECT_EQ(device.WasPressed(kRotationRight), step.pressed) << step.degrees;
        EXPECT_EQ(device.WasReleased(kRotationRight), step.released) << step.degrees;
    }
}

TEST_F(DirectInputMotionTest, SettingsShapeTheSteering)
{
    // Without a sensitivity every angle steers fully, straight ahead to the left.
    SetVariable(u"SteeringSensitivity", u"");
    Init();
    Update();
    // The rotation is still the identity, straight ahead, yet the left code reads full.
    EXPECT_EQ(device.GetValue(kRotationLeft), 1.0f);
    EXPECT_EQ(device.GetValue(kRotationRight), 0.0f);

    // A maximum of 0 or less steers nothing, and never gives NaN.
    SetVariable(u"SteeringSensitivity", u"2");
    // Each maximum is set before Init, then the controller turns 30 degrees.
    for (const char16_t* maximum : {u"0", u"-10"})
    {
        SetVariable(u"SixenseSteerMaxAngle", maximum);
        Init();
        library.Turn(30.0);
        Update();
        EXPECT_EQ(device.GetValue(kRotationRight), 0.0f);
    }

    // The power multiplies the sensitivity.
    SetVariable(u"SixenseSteerMaxAngle", u"40");
    SetVariable(u"SixenseSteerPowf", u"0.5");
    Init();
    library.Turn(25.0);
    Update();
    // The exponent is 2 x 0.5 = 1, so 25 degrees gives 20 / 40 = 0.5.
    EXPECT_NEAR(device.GetValue(kRotationRight), 0.5f, 1e-4);
}

TEST_F(DirectInputMotionTest, CalibrationPointsStraightAheadWhereTheControllerPoints)
{
    const struct
    {
        input::MotionLibrary::RotationMatrix pointing; // of the right controller when calibrating
        input::MotionLibrary::RotationMatrix then;
    } cases[] = {
        // Its forward column (3, 9, 4) gives the direction (0.6, 0, 0.8).
        {{0, 0, 3, 0, 0, 9, 0, 0, 4}, {0.8f, 0, 0.6f, 0, 1, 0, -0.6f, 0, 0.8f}},
        // No direction at all: (0, 0, -1).
        {{}, {-1, 0, 0, 0, 1, 0, 0, 0, -1}},
    };
    // Before any calibration, straight ahead is (0, 0, 1): the first pose steers.
    Init();
    library.rotation = cases[0].then;
    Update();
    // Its forward column (0.6, 0, 0.8) is about 37 degrees off (0, 0, 1), which with the defaults
    // gives ((37 - 5) / 40)^2, about 0.63.
    EXPECT_GT(device.GetValue(kRotationLeft) + device.GetValue(kRotationRight), 0.5f);

    // Each pose after calibrating has the calibrated direction as its forward column, so both
    // codes read exactly 0.
    for (const auto& c : cases)
    {
        library.rotation = c.pointing;
        device.CalibrateMotionControllers();
        library.rotation = c.then;
        Update();
        EXPECT_EQ(device.GetValue(kRotationLeft), 0.0f) << "straight ahead after calibrating";
        EXPECT_EQ(device.GetValue(kRotationRight), 0.0f);
    }
}

} // namespace
