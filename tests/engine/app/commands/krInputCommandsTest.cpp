// The input device's script functions, on the engine's device over the scripted
// input system.
#include "engine/app/commands/krLuaInputHost.h"
#include "tests/engine/app/lua/krLuaHostTestFixture.h"
#include "tests/support/krScriptedInput.h"

#include "engine/runtime/krEngine.h"

namespace
{

// The device registers its functions with the host when it is set up.
class InputCommandsTest : public LuaHostTest
{
protected:
    // The two joysticks are added to the scripted system before device.Init, so they exist when
    // the device is set up.
    InputCommandsTest()
    {
        krEngine::Global().Init(nullptr, nullptr, &device);
        system.AddJoystick({"Stick 0", "", ""});
        system.AddJoystick({"Stick 1", "", ""});
        device.Init(&window, false);
        host.RunUtf8(0, "function KeyInput(code) end");
    }
    // Clears the global engine's device, which is a member of this fixture and is freed with it.
    ~InputCommandsTest() override { krEngine::Global().Init(nullptr, nullptr, nullptr); }

    // Evaluates a script expression by assigning it to a global, reading that global and popping
    // it to leave the stack as it was. A value that is not a number reads as 0.
    double Number(const char* line)
    {
        host.Runf(0, "result__ = %s", line);
        lua_getglobal(host.GetState(), "result__");
        const double value = lua_tonumber(host.GetState(), -1);
        lua_pop(host.GetState(), 1);
        return value;
    }

    krLuaInputHost inputHost{host, krEngine::Global()};
    input::ScriptedInputSystem system;
    TestInputWindow window;
    krDirectInputDevice device{system, &inputHost};
};

TEST_F(InputCommandsTest, GetpressureAnswersTheValueOfAnyKeyCode)
{
    system.GetKeyboard().Push(30, input::kRecordDown);
    system.GetKeyboard().Push(2, input::kRecordDown);
    device.Update(0.1f);
    EXPECT_EQ(Number("getpressure(30)"), 1.0);
    EXPECT_EQ(Number("GetPressure(30)"), 1.0);
    EXPECT_EQ(Number("getpressure(31)"), 0.0);
    // Cut to an integer: 2.9 is code 2; codes beyond the integers read nothing.
    EXPECT_EQ(Number("getpressure(2.9)"), 1.0);
    EXPECT_EQ(Number("getpressure('30')"), 1.0) << "numeric text is a number";
    // 1e20, -1e20 and NaN have no integer key code, so each reads 0.
    EXPECT_EQ(Number("getpressure(1e20)"), 0.0);
    EXPECT_EQ(Number("getpressure(-1e20)"), 0.0);
    EXPECT_EQ(Number("getpressure(0/0)"), 0.0);
    EXPECT_TRUE(TakeLines().empty());

    host.RunUtf8(0, "getpressure('A')");
    host.RunUtf8(0, "getpressure()");
    // Both bad calls print two lines each, which gives 4.
    EXPECT_EQ(TakeLines().size(), 4u) << "an argument error, and the line, each time";
}

TEST_F(InputCommandsTest, SetActivejoystickPicksTheJoystickTheCodesRead)
{
    system.GetJoystick(1).Push(input::JoystickOffset::Button0, input::kRecordDown);
    device.Update(0.1f);
    // Joystick 1's button is down, but the code reads 0 until 1.5 is cut to 1 and selects it.
    EXPECT_EQ(Number("getpressure(200100)"), 0.0);
    host.RunUtf8(0, "set_activejoystick(1.5)");
    EXPECT_EQ(Number("getpressure(200100)"), 1.0);
    host.RunUtf8(0, "set_activejoystick(1e20)");
    EXPECT_EQ(Number("getpressure(200100)"), 0.0) << "no joystick has that number";
    host.RunUtf8(0, "set_activejoystick({})");
    // Only the table argument reports an error, as two lines; 1e20 was taken without a report.
    EXPECT_EQ(TakeLines().size(), 2u);
    // CalibrateSixense is there, and without a motion library does nothing.
    host.RunUtf8(0, "CalibrateSixense()");
    EXPECT_TRUE(TakeLines().empty());
}

} // namespace
