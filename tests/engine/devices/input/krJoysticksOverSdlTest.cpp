// Joysticks and pads of the input device on SDL: SDL's virtual joysticks and
// game controllers, a window of SDL's dummy video driver, the window layer's
// pump.
#include "platform/input/SdlInputSystem.h"
#include "platform/window/WindowConstants.h"
#include "tests/support/SdlVirtualJoystick.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krScriptedInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

using Scripts = std::vector<std::string>;

// Gives the device the SDL window that the fixture creates, through the handle it stores.
class SdlTestWindow : public TestInputWindow
{
public:
    os::Window* GetHandle() const override { return handle; }
    os::Window* handle = nullptr;
};

class JoysticksOverSdlTest : public ::testing::Test
{
protected:
    // Window procedure for the registered class; it returns 0 for every message.
    static intptr_t Procedure(os::Window*, uint32_t, uintptr_t, intptr_t) { return 0; }

    void SetUp() override
    {
        // Selects SDL's dummy video driver so the window can be made without a display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The dummy driver gives no window the focus by events.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // Virtual devices need the joysticks started before the device starts them.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        // Registers a window class, then creates, shows and hands over a 640 by 480 popup window.
        // The copied rect keeps the test window's size equal to the platform window's.
        ASSERT_TRUE(windows.RegisterWindowClass({"Joysticks", 0, Procedure}));
        os::WindowCreateInfo info;
        info.className = "Joysticks";
        info.style = os::kStylePopup;
        info.rect = {0, 0, 640, 480};
        platformWindow = windows.CreateWindow(info);
        ASSERT_NE(platformWindow, nullptr) << windows.GetError();
        platformWindow->Show();
        window.handle = platformWindow.get();
        window.rect = info.rect;
    }
    void TearDown() override
    {
        // The device lets go of its joysticks before the joystick subsystems are shut down.
        device.ReleaseDevices();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    }

    // The main loop's order: the pump, then the device's update.
    void Frame()
    {
        // Drains every pending window message before the update, as the main loop does, so changes
        // pumped through the window layer are seen in the same frame.
        os::WindowMessage message;
        while (windows.TakeMessage(message))
            windows.DispatchMessage(message);
        device.Update(0.1f);
    }

    int32_t FindJoystick(const char16_t* name)
    {
        // Searches the device's joysticks one by one by name and returns -1 when none matches.
        for (int32_t i = 0; i < device.GetJoystickCount(); ++i)
        {
            krJoystickInfo info;
            if (device.GetJoystickInfo(i, info) && info.name.EqualsW(name)) return i;
        }
        return -1;
    }

    // Members are built in this order: the window system before the SDL input system that takes
    // it, and the input system before the device built on it and on the recording host. The device
    // is therefore destroyed first.
    os::SdlWindowSystem windows;
    std::unique_ptr<os::Window> platformWindow;
    SdlTestWindow window;
    input::SdlInputSystem sdl{windows};
    RecordingInputHost host;
    krDirectInputDevice device{sdl, &host};
};

TEST_F(JoysticksOverSdlTest, AxesHatsButtonsAndIdentifiersOfAJoystick)
{
    VirtualDevice wheel(SDL_JOYSTICK_TYPE_WHEEL, "Engine wheel", 8, 8, 1);
    VirtualDevice pad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "Engine pad", 6, 15, 0);
    ASSERT_TRUE(wheel.IsAttached() && pad.IsAttached()) << SDL_GetError();
    device.Init(&window, false);
    // Both virtual devices are counted, the game controller included.
    ASSERT_EQ(device.GetJoystickCount(), 2) << "game controllers are joysticks too";
    const int32_t index = FindJoystick(u"Engine wheel");
    ASSERT_GE(index, 0);
    krJoystickInfo wheelInfo;
    krJoystickInfo padInfo;
    ASSERT_TRUE(device.GetJoystickInfo(index, wheelInfo));
    ASSERT_TRUE(device.GetJoystickInfo(FindJoystick(u"Engine pad"), padInfo));
    // The product identifier is a 38-character string, and the instance identifiers tell the two
    // devices apart.
    EXPECT_EQ(wheelInfo.productId.Length(), 38);
    EXPECT_EQ(wheelInfo.productId.View().substr(10, 4), u"1234") << "the vendor's place in SDL's identifier";
    EXPECT_NE(wheelInfo.instanceId.ToUtf8(), padInfo.instanceId.ToUtf8());

    // After the wheel is chosen, one frame settles its starting state and the script log is
    // emptied, so only the changes below are heard.
    device.SetActiveJoystick(index);
    Frame();
    host.scripts.clear();
    // Axis 0 fully negative reads 1 on 200000 and 0 on 200001. Axis 7 at its top reads on 200015,
    // the up-right hat sets 200016 and 200019, and button 3 reads on 200103.
    wheel.Axis(0, -32768);
    wheel.Axis(7, 32767);
    wheel.Hat(0, SDL_HAT_RIGHTUP);
    wheel.Button(3, true);
    Frame();
    EXPECT_EQ(device.GetValue(200000), 1.0f);
    EXPECT_EQ(device.GetValue(200001), 0.0f);
    EXPECT_EQ(device.GetValue(200015), 1.0f) << "the eighth axis is slider 1";
    EXPECT_EQ(device.GetValue(200016), 1.0f);
    EXPECT_EQ(device.GetValue(200019), 1.0f);
    EXPECT_EQ(device.GetValue(200103), 1.0f);
    EXPECT_TRUE(device.WasPressed(200103));
    const auto heard = [&](const char* line)
    { return std::find(host.scripts.begin(), host.scripts.end(), line) != host.scripts.end(); };
    EXPECT_TRUE(heard("KeyInput(200000)"));
    EXPECT_TRUE(heard("KeyInput(200014)") || heard("KeyInput(200015)")) << "slider 1 past half way";
    EXPECT_TRUE(heard("KeyInput(200103)"));

    // Moving the hat to the left clears 200016 and sets 200018, and letting go of button 3 gives a
    // release. Only the newly set hat code runs a script, so releases and held codes add no line.
    wheel.Hat(0, SDL_HAT_LEFT);
    wheel.Button(3, false);
    host.scripts.clear();
    Frame();
    EXPECT_EQ(device.GetValue(200016), 0.0f);
    EXPECT_EQ(device.GetValue(200018), 1.0f);
    EXPECT_TRUE(device.WasReleased(200103));
    EXPECT_EQ(host.scripts, Scripts{"KeyInput(200018)"});
}

TEST_F(JoysticksOverSdlTest, AGameControllerIsPadZero)
{
    VirtualDevice pad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "Engine pad", 6, 15, 0);
    ASSERT_TRUE(pad.IsAttached()) << SDL_GetError();
    // A recording sink at level 3 catches the device's set-up messages. It is removed right after
    // Init so that later output is not added to it.
    RecordingSink console;
    krConsoleHub::Global()->AddSink(&console);
    console.SetLevel(3);
    device.Init(&window, false);
    krConsoleHub::Global()->RemoveSink(&console);
    EXPECT_EQ(console.lines,
              (std::vector<std::u16string>{u"ENGINE: Keyboard inited", u"ENGINE: Mouse inited",
                                           u"ENGINE: Setting up joystick 0", u"ENGINE: Joystick 0 set up"}));
    // A frame runs before the pad is asked about, and the left trigger starts at 0.
    Frame();
    EXPECT_TRUE(device.IsPadConnected(0));
    EXPECT_EQ(device.GetValue(100108), 0.0f);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    // SDL's left Y fully negative reads as up on the pad codes, and the trigger's top value,
    // 32767, reads as 1.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768); // pushed away from the user
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    Frame();
    EXPECT_TRUE(device.WasPressed(100011));
    EXPECT_EQ(device.GetValue(100102), 1.0f) << "up";
    EXPECT_EQ(device.GetValue(100103), 0.0f);
    EXPECT_EQ(device.GetValue(100108), 1.0f);
    // The next frame leaves A held: down but not newly pressed.
    Frame();
    EXPECT_FALSE(device.WasPressed(100011));
    EXPECT_TRUE(device.IsDown(100011));
    EXPECT_FALSE(device.IsPadConnected(1)) << "an empty slot";
}

} // namespace
