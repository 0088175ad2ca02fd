// How SDL's events become window messages.
#include "platform/os/TextCodec.h"
#include "platform/window/SdlKeys.h"
#include "platform/window/SdlWindowSystem.h"
#include "platform/window/WindowConstants.h"

#include <SDL.h>

#include <algorithm>

namespace os
{

// Routes each SDL event to its translator by type, and any other event type is dropped without a
// message.
void SdlWindowSystem::Translate(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event);
        break;
    case SDL_TEXTINPUT:
        TranslateText(event);
        break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        TranslateMouse(event);
        break;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE:
        TranslateDrop(event);
        break;
    default:
        break;
    }
}

void SdlWindowSystem::TranslateWindowEvent(const SDL_Event& event)
{
    // Events for a window ID that FindWindow does not know post nothing.
    SdlWindow* window = FindWindow(event.window.windowID);
    if (!window) return;
    // data1 and data2 carry the new position for MOVED and the new size for SIZE_CHANGED, each
    // packed into one lParam.
    const int32_t data1 = event.window.data1;
    const int32_t data2 = event.window.data2;
    switch (event.window.event)
    {
    case SDL_WINDOWEVENT_MOVED:
        PostMessage(window, kMsgMove, 0, PackPoint(data1, data2));
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        PostMessage(window, kMsgSize, kSizeRestored, PackPoint(data1, data2));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        PostMessage(window, kMsgSize, kSizeMinimized, 0);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
    {
        // A maximize event carries no size, so the window's current size is read for the message.
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window->GetSdlWindow(), &width, &height);
        PostMessage(window, kMsgSize, kSizeMaximized, PackPoint(width, height));
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // When focus is tracked from events, a loss clears the assumed focus only if that window
        // held it: if B gains focus before A's loss arrives, B stays assumed.
        if (focusFromEvents_) assumedFocus_ = window->GetSdlId();
        PostMessage(window, kMsgActivate, kActivateActive, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (focusFromEvents_ && assumedFocus_ == window->GetSdlId()) assumedFocus_ = 0;
        PostMessage(window, kMsgActivate, kActivateInactive, 0);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        PostMessage(window, kMsgClose, 0, 0);
        break;
    default:
        break;
    }
}

void SdlWindowSystem::TranslateKey(const SDL_Event& event)
{
    SdlWindow* window = FindWindow(event.key.windowID);
    const uintptr_t key = VirtualKeyFromSdl(event.key.keysym.sym);
    // Keys that VirtualKeyFromSdl maps to 0 are dropped, as are events for unknown windows.
    if (!window || key == 0) return;
    intptr_t flags = 1; // repeat count
    if (event.key.repeat) flags |= kKeyRepeatBit;
    if (event.type == SDL_KEYUP)
    {
        // A key-up always carries kKeyRepeatBit and kKeyReleasedBit on top of the count of 1,
        // whether or not SDL marked it a repeat.
        PostMessage(window, kMsgKeyUp, key, flags | kKeyRepeatBit | kKeyReleasedBit);
        return;
    }
    PostMessage(window, kMsgKeyDown, key, flags);
    // Keys without text still type a control character (text fields erase with it).
    if (const char16_t c = ControlCharacterOfKey(key)) PostMessage(window, kMsgChar, c, flags);
}

namespace
{

// The buttons held and the modifier keys, as mouse messages carry them.
uintptr_t MouseKeys(uint32_t buttons)
{
    // Modifiers come from SDL_GetModState at translation time, not from the event, and only Shift
    // and Control are reported.
    uintptr_t keys = 0;
    if (buttons & SDL_BUTTON_LMASK) keys |= kMkLButton;
    if (buttons & SDL_BUTTON_RMASK) keys |= kMkRButton;
    if (buttons & SDL_BUTTON_MMASK) keys |= kMkMButton;
    const SDL_Keymod mods = SDL_GetModState();
    if (mods & KMOD_SHIFT) keys |= kMkShift;
    if (mods & KMOD_CTRL) keys |= kMkControl;
    return keys;
}

uint32_t ButtonMessage(uint8_t button, bool down, uint8_t clicks)
{
    switch (button)
    {
    case SDL_BUTTON_LEFT:
        // Only a click count of exactly 2 makes a double-click, so a third quick press arrives as
        // a plain down. Buttons other than left, right and middle give 0 and are dropped.
        return down ? (clicks == 2 ? kMsgLButtonDblClk : kMsgLButtonDown) : kMsgLButtonUp;
    case SDL_BUTTON_RIGHT:
        return down ? kMsgRButtonDown : kMsgRButtonUp;
    case SDL_BUTTON_MIDDLE:
        return down ? kMsgMButtonDown : kMsgMButtonUp;
    default:
        return 0;
    }
}

} // namespace

void SdlWindowSystem::TranslateMouse(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_MOUSEMOTION:
        if (SdlWindow* window = FindWindow(event.motion.windowID))
            PostMessage(window, kMsgMouseMove, MouseKeys(event.motion.state),
                        PackPoint(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        SdlWindow* window = FindWindow(event.button.windowID);
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        const uint32_t message = ButtonMessage(event.button.button, down, event.button.clicks);
        if (window && message != 0)
            PostMessage(window, message, MouseKeys(SDL_GetMouseState(nullptr, nullptr)),
                        PackPoint(event.button.x, event.button.y));
        break;
    }
    case SDL_MOUSEWHEEL:
        if (SdlWindow* window = FindWindow(event.wheel.windowID))
        {
            int x = 0;
            int y = 0;
            // Wheel events carry no pointer position, so the current one is read along with the
            // buttons.
            const uint32_t buttons = SDL_GetMouseState(&x, &y);
            // A flipped wheel negates y. The high word of wParam holds delta * kWheelDelta cut to
            // signed 16 bits, so one notch with y = -1 stores -kWheelDelta in two's complement
            // above the key flags.
            const int32_t delta = (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1) * event.wheel.y;
            const uintptr_t wParam = MouseKeys(buttons) | uintptr_t(uint16_t(int16_t(delta * kWheelDelta)))
                                                              << 16;
            PostMessage(window, kMsgMouseWheel, wParam, PackPoint(x, y));
        }
        break;
    default:
        break;
    }
}

void SdlWindowSystem::TranslateText(const SDL_Event& event)
{
    SdlWindow* window = FindWindow(event.text.windowID);
    if (!window) return;
    // Each UTF-16 unit is posted as its own message, so a character outside the Basic Multilingual
    // Plane arrives as two surrogate messages.
    for (const char16_t unit : Utf8ToUtf16(event.text.text))
        PostMessage(window, kMsgChar, unit, 1);
}

void SdlWindowSystem::TranslateDrop(const SDL_Event& event)
{
    const uint32_t id = event.drop.windowID;
    // SDL hands over the text of file and text drops; it is ours to free.
    std::string path;
    // The string is taken and freed before the switch for every drop event that carries one,
    // including text drops, which are otherwise ignored.
    if (event.drop.file)
    {
        path = event.drop.file;
        SDL_free(event.drop.file);
    }
    // The begin check below keeps at most one gathering drop per window; pending is that window's
    // drop, if any.
    auto pending = std::find_if(pendingDrops_.begin(), pendingDrops_.end(),
                                [id](const PendingDrop& drop) { return drop.windowId == id; });
    switch (event.type)
    {
    case SDL_DROPBEGIN:
        // A second begin for a window that is already gathering is ignored.
        if (pending == pendingDrops_.end()) pendingDrops_.push_back({id, {}});
        break;
    case SDL_DROPFILE:
        // Files between begin and complete are gathered, and a file with no begin before it is
        // posted at once as a set of one.
        if (pending != pendingDrops_.end())
            pending->paths.push_back(std::move(path));
        else
            PostDroppedFiles(FindWindow(id), {std::move(path)});
        break;
    case SDL_DROPCOMPLETE:
        // Complete posts the gathered set and ends the gathering; the set may be empty when only
        // text was dropped, and a complete without a begin does nothing.
        if (pending != pendingDrops_.end())
        {
            PostDroppedFiles(FindWindow(id), std::move(pending->paths));
            pendingDrops_.erase(pending);
        }
        break;
    default:
        break;
    }
}

} // namespace os
