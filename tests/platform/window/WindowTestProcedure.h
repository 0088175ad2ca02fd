#pragma once
// A window procedure for the layer's tests that keeps every message it gets.
#include "platform/window/WindowSystem.h"

#include <vector>

struct ReceivedMessage
{
    os::Window* window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    bool operator==(const ReceivedMessage&) const = default;
};

inline std::vector<ReceivedMessage>& ReceivedMessages()
{
    static std::vector<ReceivedMessage> received;
    return received;
}

inline intptr_t RecordingProcedure(os::Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    ReceivedMessages().push_back({window, message, wParam, lParam});
    return intptr_t(message) + 1;
}

// Dispatches every waiting message; returns what the procedure got.
inline std::vector<ReceivedMessage> PumpAll(os::WindowSystem& system)
{
    ReceivedMessages().clear();
    os::WindowMessage message;
    while (system.TakeMessage(message))
        system.DispatchMessage(message);
    std::vector<ReceivedMessage> received;
    received.swap(ReceivedMessages());
    return received;
}
