/*
 * Provides a gtest fixture that runs the SDL input system against a shown popup window from the
 * window layer, under SDL's dummy video driver. SetUp selects the driver, lets joystick events
 * arrive while unfocused, registers a class whose procedure ignores every message, makes the
 * window at kClient and keeps its SDL id so tests can address window events to it. It then starts
 * input and drains pending messages. Tests push SDL events, call Pump to dispatch them, and read
 * devices after Prepare has applied cooperation, buffer size and acquisition in the engine's
 * order.
 */
#pragma once
// An SDL input system over a window of SDL's dummy video driver: events pushed
// into SDL's queue reach the devices through the window layer's pump.
#include "platform/input/SdlInputSystem.h"
#include "platform/window/WindowConstants.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

class SdlInputTest : public ::testing::Test
{
protected:
    static constexpr os::WindowRect kClient{100, 80, 740, 560};

    static intptr_t Procedure(os::Window*, uint32_t, uintptr_t, intptr_t) { return 0; }

    void SetUp() override
    {
        // SDL reads this variable when its video subsystem starts, so it must be set before the
        // first window is made.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_TRUE(windows.RegisterWindowClass({"Input", 0, Procedure}));
        os::WindowCreateInfo info;
        info.className = "Input";
        info.style = os::kStylePopup;
        info.rect = kClient;
        window = windows.CreateWindow(info);
        ASSERT_NE(window, nullptr) << windows.GetError();
        window->Show();
        // The SDL id is needed so that synthetic window events reach this particular window.
        windowId = static_cast<os::SdlWindow*>(window.get())->GetSdlId();
        ASSERT_TRUE(input.Start()) << input.GetError();
        // Drains the events that creating and showing the window produced, so tests start from an
        // empty queue.
        Pump();
    }

    void Pump()
    {
        os::WindowMessage message;
        while (windows.TakeMessage(message))
            windows.DispatchMessage(message);
    }

    // Set up as the engine sets up its devices, and acquired.
    void Prepare(input::Device& device, uint32_t flags, uint32_t bufferSize)
    {
        ASSERT_TRUE(device.SetCooperativeLevel(window.get(), flags));
        ASSERT_TRUE(device.SetBufferSize(bufferSize));
        ASSERT_EQ(device.Acquire(), input::Result::Ok);
    }

    struct Read
    {
        input::Result result;
        std::vector<input::Record> records;
    };
    static Read ReadAll(input::Device& device, size_t capacity = 64)
    {
        std::vector<input::Record> records(capacity);
        // Starts at a value no test expects, so a Read that leaves the count untouched shows up as
        // 99 records.
        uint32_t count = 99;
        const input::Result result = device.Read(records, count);
        records.resize(count);
        return {result, records};
    }

    // Offset and data of each record, for comparing.
    static std::vector<std::pair<uint32_t, int32_t>> OffsetsAndData(const std::vector<input::Record>& records)
    {
        std::vector<std::pair<uint32_t, int32_t>> values;
        for (const input::Record& record : records)
            values.emplace_back(record.offset, int32_t(record.data));
        return values;
    }

    // The event carries this window's SDL id, so the window layer routes it to the window under
    // test.
    void PushWindowEvent(uint8_t kind)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = windowId;
        event.window.event = kind;
        SDL_PushEvent(&event);
    }

    os::SdlWindowSystem windows;
    std::unique_ptr<os::Window> window;
    uint32_t windowId = 0;
    // Declared after windows, so it is constructed after the window system and destroyed before
    // it.
    input::SdlInputSystem input{windows};
};
