// The window-message listeners every run has, with the engine's input device
// over the scripted input system and a real script host.
#include "engine/app/window/krWindowListeners.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/app/commands/krLuaInputHost.h"
#include "engine/devices/input/krDirectInputDevice.h"
#include "engine/devices/input/krTextInputListener.h"
#include "engine/runtime/krEngine.h"
#include "tests/engine/app/window/krWindowTestFixture.h"
#include "tests/support/doubles/ScriptedInputSystem.h"

#include <string>

namespace
{

// ProcessChar keeps every character it gets, as its bytes.
constexpr const char* kProcessChar = R"(
typed = {}
function ProcessChar(c) typed[#typed + 1] = c end
)";

// A real script host with a ProcessChar that records each character, plus an input device over the
// scripted input system, made the engine's device. Listeners are registered before the window
// exists, and the device is bound to the window after it is made.
class WindowListenersTest : public WindowTest
{
protected:
    WindowListenersTest()
    {
        hub.AddSink(&scriptLines);
        krEngine::Global().Init(nullptr, nullptr, &device);
        RegisterWindowListeners();
        window = MakeWindow();
        device.Init(window.get(), false);
        host.RunUtf8(0, kProcessChar);
    }
    ~WindowListenersTest() override
    {
        krEngine::Global().Init(nullptr, nullptr, nullptr);
        // The close test stops the engine, so running is set back for later tests.
        krEngine::Global().SetRunning(true);
    }

    // Reads entries until the first nil, then pops that nil together with the table.
    std::vector<std::string> Typed()
    {
        lua_State* state = host.GetState();
        std::vector<std::string> typed;
        lua_getglobal(state, "typed");
        for (int i = 1;; ++i)
        {
            lua_rawgeti(state, -1, i);
            if (lua_isnil(state, -1))
            {
                lua_pop(state, 2);
                return typed;
            }
            size_t length = 0;
            const char* text = lua_tolstring(state, -1, &length);
            typed.emplace_back(text, length);
            lua_pop(state, 1);
        }
    }

    krConsoleHub hub;
    RecordingSink scriptLines;
    krLuaHost host{size_t(8) << 20, &hub};
    krLuaInputHost inputHost{host, krEngine::Global()};
    input::ScriptedInputSystem inputSystem;
    krDirectInputDevice device{inputSystem, &inputHost};
    std::unique_ptr<krWindow> window;
};

TEST_F(WindowListenersTest, ThreeListenersClaimTheirMessagesInOrder)
{
    const std::vector<krWindowListener*>& listeners = WindowListeners();
    // The order matters, because the first listener that claims a message takes it.
    ASSERT_EQ(listeners.size(), 3u);
    EXPECT_NE(dynamic_cast<krCharListener*>(listeners[0]), nullptr);
    EXPECT_NE(dynamic_cast<krMoveListener*>(listeners[1]), nullptr);
    EXPECT_NE(dynamic_cast<krCloseListener*>(listeners[2]), nullptr);
    EXPECT_EQ(listeners[0]->GetMessageIds(), std::vector<uint32_t>{os::kMsgChar});
    EXPECT_EQ(listeners[1]->GetMessageIds(), std::vector<uint32_t>{os::kMsgMove});
    EXPECT_EQ(listeners[2]->GetMessageIds(), std::vector<uint32_t>{os::kMsgClose});
}

TEST_F(WindowListenersTest, TypedCharactersReachTheScriptsIntactAndThenTheListener)
{
    krTextInputListener line;
    device.AddListener(&line);
    // Quotes, a backslash and a bracket would break script text if spliced into it. The last
    // character reaches the script as its two UTF-8 bytes.
    for (char16_t c : std::u16string(u"a'\\\"]\u00e9"))
        EXPECT_EQ(Send(*window, os::kMsgChar, c), 0);
    EXPECT_EQ(Typed(), (std::vector<std::string>{"a", "'", "\\", "\"", "]", "\xC3\xA9"}));
    EXPECT_EQ(line.text.View(), u"a'\\\"]\u00e9");
    EXPECT_TRUE(scriptLines.lines.empty());

    // Character 8 removes the listener's last character, and the script still receives it as "\b".
    Send(*window, os::kMsgChar, 8);
    EXPECT_EQ(line.text.View(), u"a'\\\"]");
    EXPECT_EQ(Typed().back(), "\b");
    device.RemoveListener(&line);
}

TEST_F(WindowListenersTest, ControlKeysAndTheConsoleKeysAreNotTyped)
{
    krTextInputListener line;
    device.AddListener(&line);
    for (char16_t c : {u'\t', u'\n', u'\r', u'\x1B', u'`', u'~'})
        EXPECT_EQ(Send(*window, os::kMsgChar, c), 0);
    // Tab, newline, carriage return, escape, backtick and tilde reach neither ProcessChar nor the
    // listener.
    EXPECT_TRUE(Typed().empty());
    EXPECT_TRUE(line.text.IsEmpty());
    device.RemoveListener(&line);
}

TEST_F(WindowListenersTest, AScriptErrorIsReportedAndTheListenerStillTypes)
{
    krTextInputListener line;
    device.AddListener(&line);
    // The redefined ProcessChar raises an error for every character.
    host.RunUtf8(0, "function ProcessChar(c) error('no ' .. c) end");
    Send(*window, os::kMsgChar, u'x');
    ASSERT_EQ(scriptLines.lines.size(), 1u);
    EXPECT_NE(scriptLines.lines[0].find(u"no x"), std::u16string::npos);
    // The script error is reported once, and the character still reaches the listener.
    EXPECT_EQ(line.text.View(), u"x");
    device.RemoveListener(&line);
}

TEST_F(WindowListenersTest, AMovedWindowReadsItsRectangleBack)
{
    const os::WindowRect moved{300, 200, 1324, 992};
    // Changing only the platform rectangle leaves krWindow's stored rectangle stale until a move
    // message arrives.
    system.GetLastWindow()->SetRect(moved); // the user moved it
    EXPECT_NE(window->GetWindowRect(), moved);
    EXPECT_EQ(Send(*window, os::kMsgMove), 0);
    EXPECT_EQ(window->GetWindowRect(), moved);
}

TEST_F(WindowListenersTest, ClosingTheWindowEndsTheMainLoopAndKeepsTheWindow)
{
    ASSERT_TRUE(krEngine::Global().IsRunning());
    system.ClearDefaultHandled();
    EXPECT_EQ(Send(*window, os::kMsgClose), 0);
    // The close stops the engine's main loop, while the platform window remains.
    EXPECT_FALSE(krEngine::Global().IsRunning());
    EXPECT_EQ(system.GetLastWindow(), window->GetHandle()) << "the window stays";
    EXPECT_TRUE(system.GetDefaultHandled().empty()) << "the window's own handling is skipped";
}

} // namespace
