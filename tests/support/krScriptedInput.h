#pragma once
// The engine's input device over the scripted input system, for tests: keys and
// buttons pressed and released here reach the device's next Update; the host
// records the script calls the device makes and names texts "<key>".
#include "engine/devices/input/krDirectInputDevice.h"
#include "engine/devices/input/krInputHost.h"
#include "engine/devices/input/krInputWindow.h"
#include "engine/devices/input/krTextInputListener.h"
#include "tests/support/doubles/ScriptedInputSystem.h"

#include <string>
#include <utility>
#include <vector>

// The engine's key number of the first mouse button.
constexpr int32_t kMouse0 = 256;

class RecordingInputHost : public krInputHost
{
public:
    void RunScript(const krString& line) override { scripts.push_back(line.ToUtf8()); }
    void CallScript(const char* function, const krString& argument) override
    {
        calls.emplace_back(function, std::u16string(argument.View()));
    }
    void RegisterScriptFunctions() override { ++registrations; }
    krString GetLanguageText(const krString& key) override { return krString::Format(u"<%ls>", key); }
    bool HasVideoDevice() const override { return video; }

    std::vector<std::string> scripts;
    std::vector<std::pair<std::string, std::u16string>> calls;
    int registrations = 0;
    bool video = false;
};

// A window of 1280 by 720 pixels, client area and all, at the desktop's corner.
class TestInputWindow : public krInputWindow
{
public:
    os::Window* GetHandle() const override { return nullptr; }
    const os::WindowRect& GetWindowRect() const override { return rect; }
    const os::WindowRect& GetBorderOffsets() const override { return insets; }
    bool IsFullscreen() const override { return fullscreen; }

    os::WindowRect rect{0, 0, 1280, 720};
    os::WindowRect insets;
    bool fullscreen = false;
};

struct ScriptedInput
{
    // Set up, windowed, on the test window.
    ScriptedInput() { device.Init(&window, false); }

    // A keyboard key (0-255) or mouse button (256-263) goes down or up before
    // the next Update.
    void Press(int32_t code) { Push(code, input::kRecordDown); }
    void Release(int32_t code) { Push(code, 0); }
    void Push(int32_t code, uint32_t data)
    {
        if (code < 256)
            system.GetKeyboard().Push(uint32_t(code), data);
        else
            system.GetMouse().Push(input::MouseOffset::Button0 + uint32_t(code - 256), data);
    }
    void Update() { device.Update(0.1f); }

    input::ScriptedInputSystem system;
    RecordingInputHost host;
    TestInputWindow window;
    krDirectInputDevice device{system, &host};
};
