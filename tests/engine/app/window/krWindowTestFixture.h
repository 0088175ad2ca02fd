#pragma once
// Engine-window tests run on the scripted window system, installed for the
// test's length, with a sink on the program's console hub.
#include "engine/app/window/krWindow.h"
#include "engine/app/window/krWindowListener.h"
#include "platform/window/WindowConstants.h"
#include "tests/support/doubles/ScriptedWindowSystem.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class WindowTest : public ::testing::Test
{
protected:
    WindowTest()
    {
        previousSystem = os::SetWindowSystem(&system);
        krConsoleHub::Global()->AddSink(&sink);
        sink.SetLevel(3);
    }
    ~WindowTest() override
    {
        os::SetWindowSystem(previousSystem);
        WindowListeners().clear();
    }

    std::unique_ptr<krWindow> MakeWindow(bool fullscreen = false, bool frame = true,
                                         os::WindowRect client = {100, 50, 1124, 818})
    {
        return std::make_unique<krWindow>(krString(u"Test"), client, fullscreen, frame);
    }

    // Sends the message straight to the window procedure with the window served.
    intptr_t Send(krWindow& window, uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0)
    {
        system.PostMessage(window.GetHandle(), message, wParam, lParam);
        window.BindWindowProc();
        os::WindowMessage taken;
        intptr_t result = -1;
        if (system.TakeMessage(taken)) result = system.DispatchMessage(taken);
        window.UnbindWindowProc();
        return result;
    }

    os::ScriptedWindowSystem system;
    os::WindowSystem* previousSystem = nullptr;
    RecordingSink sink;
};

// Claims the ids it is given; records what it got and answers with its result.
struct RecordingWindowListener : krWindowListener
{
    RecordingWindowListener(std::initializer_list<uint32_t> ids, intptr_t answer)
        : krWindowListener(ids), result(answer)
    {
    }
    intptr_t OnWindowMessage(krWindow* window, uint32_t message, uintptr_t wParam, intptr_t) override
    {
        calls.push_back({window, message, wParam, krWindow::GetCurrentWindow()});
        return result;
    }
    struct Call
    {
        krWindow* window;
        uint32_t message;
        uintptr_t wParam;
        krWindow* current;
        bool operator==(const Call&) const = default;
    };
    intptr_t result;
    std::vector<Call> calls;
};
