// The engine's input device on SDL: an engine window of SDL's dummy video
// driver, events pushed into SDL's queue, the window's one pump, the device's
// next update.
#include "engine/app/lua/krLuaHost.h"
#include "engine/app/commands/krLuaInputHost.h"
#include "engine/app/window/krWindow.h"
#include "engine/app/window/krWindowListener.h"
#include "engine/app/window/krWindowListeners.h"
#include "engine/devices/input/krDirectInputDevice.h"
#include "engine/devices/input/krTextInputListener.h"
#include "engine/runtime/krEngine.h"
#include "platform/input/SdlInputSystem.h"
#include "platform/window/SdlWindowSystem.h"
#include "tests/support/krConsoleTestSink.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

// KeyInput appends each code it is handed and a space, and ProcessChar wraps each character in
// brackets, so the globals keys and typed show the order and number of calls the device made into
// the script.
constexpr const char* kRecorders = R"(
keys = ''
function KeyInput(code) keys = keys .. code .. ' ' end
typed = ''
function ProcessChar(c) typed = typed .. '[' .. c .. ']' end
)";

// Each test gets a fresh engine window on SDL's dummy video driver, with the window listeners and
// an input device bound to that window. The destructor undoes the setup in the reverse order, so
// the global engine and window system are left as they were found.
class InputOverSdlTest : public ::testing::Test
{
protected:
    InputOverSdlTest()
    {
        // SDL reads this variable when its video subsystem starts, so it is set before anything
        // here makes a window. With the dummy driver, windows need no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The returned system is kept so the destructor can put it back.
        previousSystem = os::SetWindowSystem(nullptr);
        hub.AddSink(&lines);
        // Makes this fixture's device the global engine's input device. The destructor clears it
        // again with nullptrs.
        krEngine::Global().Init(nullptr, nullptr, &device);
        RegisterWindowListeners();
        window = std::make_unique<krWindow>(krString(u"Input"), os::WindowRect{0, 0, 640, 480}, false, false);
        window->Show();
        // The device is bound to the window only after the window is shown.
        device.Init(window.get(), false);
        host.RunUtf8(0, kRecorders);
        // One frame runs before any test pushes events, so the first Frame in a test sees only the
        // events that test pushed.
        Frame();
    }
    ~InputOverSdlTest() override
    {
        // The devices are released while the window they were bound to still exists.
        device.ReleaseDevices();
        window.reset();
        // Empties the list that RegisterWindowListeners filled, so the next test's registration
        // starts from nothing.
        WindowListeners().clear();
        krEngine::Global().Init(nullptr, nullptr, nullptr);
        os::SetWindowSystem(previousSystem);
    }

    // The main loop's order: the pump at the end of one pass, the device at the
    // start of the next.
    void Frame()
    {
        // Pushed events reach the device only through this pump, so Update reads them in the same
        // frame.
        window->PumpMessages();
        device.Update(0.1f);
    }

    // SDL routes events by window ID, so every pushed event carries this window's ID.
    uint32_t WindowId() const { return static_cast<os::SdlWindow*>(window->GetHandle())->GetSdlId(); }

    void PushKey(SDL_Scancode code, SDL_Keycode key, bool down, bool repeat = false)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = WindowId();
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.scancode = code;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }

    void PushWheel(int32_t y, bool flipped)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = WindowId();
        event.wheel.y = y;
        event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        SDL_PushEvent(&event);
    }

    void PushText(const char* utf8)
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = WindowId();
        // SDL_strlcpy truncates to the fixed text buffer and always terminates it.
        SDL_strlcpy(event.text.text, utf8, sizeof(event.text.text));
        SDL_PushEvent(&event);
    }

    // Copies the global's string value and then pops it, leaving the Lua stack as it was before
    // the call.
    std::string Global(const char* name)
    {
        lua_getglobal(host.GetState(), name);
        std::string text = lua_tostring(host.GetState(), -1);
        lua_pop(host.GetState(), 1);
        return text;
    }

    os::WindowSystem* previousSystem = nullptr;
    krConsoleHub hub;
    RecordingSink lines;
    krLuaHost host{size_t(8) << 20, &hub};
    // Members are built in declaration order. inputHost needs host, and device needs sdlInput and
    // inputHost, so they must stay in this order.
    krLuaInputHost inputHost{host, krEngine::Global()};
    input::SdlInputSystem sdlInput{os::GetSdlWindowSystem()};
    krDirectInputDevice device{sdlInput, &inputHost};
    std::unique_ptr<krWindow> window;
};

TEST_F(InputOverSdlTest, ExtendedKeysHaveTheirScanCodesAndRepeatsAreDropped)
{
    // The last two Up presses are repeats. The script receives 200 only once, so repeats reach
    // neither KeyInput nor the key state.
    PushKey(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, true);
    PushKey(SDL_SCANCODE_RCTRL, SDLK_RCTRL, true);
    PushKey(SDL_SCANCODE_UP, SDLK_UP, true);
    PushKey(SDL_SCANCODE_UP, SDLK_UP, true, true);
    PushKey(SDL_SCANCODE_UP, SDLK_UP, true, true);
    Frame();
    EXPECT_EQ(Global("keys"), "156 157 200 ");
    EXPECT_TRUE(device.WasPressed(156));
    EXPECT_TRUE(device.IsDown(157));
    EXPECT_TRUE(device.IsDown(200));

    PushKey(SDL_SCANCODE_LEFT, SDLK_LEFT, true);
    // Releasing Up adds nothing to keys; only Left's press adds 203. The release shows up in
    // WasReleased(200) instead.
    PushKey(SDL_SCANCODE_UP, SDLK_UP, false);
    Frame();
    EXPECT_EQ(Global("keys"), "156 157 200 203 ");
    EXPECT_TRUE(device.WasReleased(200));
    EXPECT_FALSE(device.IsDown(200));
    // An empty console means no script call failed.
    EXPECT_TRUE(lines.lines.empty());
}

TEST_F(InputOverSdlTest, TheWheelTurnsAwayFromTheUserAsMinus120)
{
    // One notch in the normal direction gives a z delta of -120.
    PushWheel(1, false);
    Frame();
    EXPECT_EQ(device.GetMouseDelta(0).z, -120.0f);
    // With the flipped direction the sign turns: 1 + 2 notches give 3 * 120 = 360. That is this
    // frame's delta alone. A running total would read 240.
    PushWheel(1, true);
    PushWheel(2, true);
    Frame();
    EXPECT_EQ(device.GetMouseDelta(0).z, 360.0f);
}

TEST_F(InputOverSdlTest, CharactersAndBackspaceComeThroughTheWindowPump)
{
    krTextInputListener line;
    device.AddListener(&line);
    // Three characters, the second being two bytes of UTF-8. Then a backspace and its held repeat,
    // and then z.
    PushText("a\xC3\xA9'");
    PushKey(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, true);
    PushKey(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, true, true); // held: erases again
    PushText("z");
    // The two backspaces erase the last two typed characters, leaving "az" with the cursor at 2.
    // The script receives both backspaces as \b, but KeyInput receives the key's code 14 only
    // once.
    Frame();
    EXPECT_EQ(line.text.View(), u"az");
    EXPECT_EQ(line.cursor, 2);
    EXPECT_EQ(Global("typed"), "[a][\xC3\xA9]['][\b][\b][z]");
    EXPECT_EQ(Global("keys"), "14 ") << "the key itself went down once";
    EXPECT_TRUE(lines.lines.empty());
    device.RemoveListener(&line);
}

} // namespace
