#include "platform/input/SdlInputSystem.h"

#include "platform/input/Guid.h"
#include "platform/input/SdlJoystick.h"
#include "platform/input/SdlKeyboard.h"
#include "platform/input/SdlMouse.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace input
{

namespace
{

constexpr Uint32 kSubsystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;

// Where a window's client area starts on the desktop; false without the window.
bool ClientOrigin(uint32_t windowId, CursorPoint& origin)
{
    SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!window) return false;
    SDL_GetWindowPosition(window, &origin.x, &origin.y);
    return true;
}

// A pointer that leaves the window gives no positions until it comes back; it
// is taken to be just past the nearest edge, which is where it went out.
CursorPoint JustOutside(uint32_t windowId, CursorPoint screen)
{
    CursorPoint origin;
    SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!window || !ClientOrigin(windowId, origin)) return screen;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const int32_t x = screen.x - origin.x;
    const int32_t y = screen.y - origin.y;
    if (x < 0 || y < 0 || x >= width || y >= height) return screen;
    const int32_t left = x;
    const int32_t right = width - 1 - x;
    const int32_t top = y;
    const int32_t bottom = height - 1 - y;
    const int32_t nearest = std::min({left, right, top, bottom});
    if (nearest == left) return {origin.x - 1, screen.y};
    if (nearest == right) return {origin.x + width, screen.y};
    if (nearest == top) return {screen.x, origin.y - 1};
    return {screen.x, origin.y + height};
}

} // namespace

SdlInputSystem::SdlInputSystem(os::SdlWindowSystem& pump) : pump_(pump)
{
    pump_.AddEventObserver(this);
}

SdlInputSystem::~SdlInputSystem()
{
    Stop();
    pump_.RemoveEventObserver(this);
}

bool SdlInputSystem::Start()
{
    if (started_) return true;
    // The program handles its own stop signals; SDL must not turn them into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Whether the window is in front is the devices' business (their cooperative
    // level); pads read like the pad API, in front or not.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(kSubsystems) != 0)
    {
        error_ = SDL_GetError();
        return false;
    }
    hapticsStarted_ = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    started_ = true;
    return true;
}

void SdlInputSystem::Stop()
{
    if (!started_) return;
    pads_.Close();
    for (os::SdlEventObserver* device : devices_)
        if (auto* joystick = dynamic_cast<SdlJoystick*>(device)) joystick->Close();
    if (hapticsStarted_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    SDL_QuitSubSystem(kSubsystems);
    hapticsStarted_ = false;
    started_ = false;
}

std::unique_ptr<Keyboard> SdlInputSystem::CreateKeyboard()
{
    if (!started_) return nullptr;
    return std::make_unique<SdlKeyboard>(*this);
}

std::unique_ptr<Device> SdlInputSystem::CreateMouse()
{
    if (!started_) return nullptr;
    return std::make_unique<SdlMouse>(*this);
}

std::vector<JoystickInstance> SdlInputSystem::ListJoysticks()
{
    std::vector<JoystickInstance> found;
    if (!started_) return found;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i)
    {
        JoystickInstance instance;
        instance.key = SDL_JoystickGetDeviceInstanceID(i);
        if (instance.key < 0) continue;
        const char* name = SDL_JoystickNameForIndex(i);
        instance.info.name = name ? name : "";
        const SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(i);
        GuidBytes product;
        std::copy(std::begin(guid.data), std::end(guid.data), product.begin());
        instance.info.productId = FormatGuid(product);
        // Stable while the device stays in its port, and apart for two alike.
        const char* path = SDL_JoystickPathForIndex(i);
        instance.info.instanceId =
            FormatGuid(HashToGuid(std::string(path ? path : "") + '\n' + std::to_string(i)));
        found.push_back(std::move(instance));
    }
    return found;
}

std::unique_ptr<Joystick> SdlInputSystem::CreateJoystick(const JoystickInstance& instance)
{
    if (!started_) return nullptr;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i)
    {
        if (SDL_JoystickGetDeviceInstanceID(i) != instance.key) continue;
        SDL_Joystick* joystick = SDL_JoystickOpen(i);
        if (!joystick) return nullptr;
        return std::make_unique<SdlJoystick>(*this, joystick, instance.info);
    }
    return nullptr;
}

bool SdlInputSystem::GetPadState(uint32_t pad, PadState& state)
{
    return started_ && pads_.GetState(pad, state);
}

void SdlInputSystem::SetCursorPosition(CursorPoint position)
{
    cursor_ = position;
    pendingWarp_ = position;
    if (SDL_WarpMouseGlobal(position.x, position.y) == 0) return;
    // Drivers without a desktop warp only within a window.
    CursorPoint origin;
    if (ClientOrigin(cursorWindow_, origin))
        SDL_WarpMouseInWindow(SDL_GetWindowFromID(cursorWindow_), position.x - origin.x,
                              position.y - origin.y);
}

bool SdlInputSystem::FollowCursor(const SDL_Event& event)
{
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_LEAVE &&
        event.window.windowID == cursorWindow_)
    {
        cursor_ = JustOutside(cursorWindow_, cursor_);
        return true;
    }
    if (event.type != SDL_MOUSEMOTION) return true;
    CursorPoint origin;
    if (!ClientOrigin(event.motion.windowID, origin)) return true;
    const CursorPoint screen{origin.x + event.motion.x, origin.y + event.motion.y};
    const bool warped = pendingWarp_ && *pendingWarp_ == screen;
    pendingWarp_.reset();
    cursor_ = screen;
    cursorWindow_ = event.motion.windowID;
    return !warped;
}

void SdlInputSystem::OnSdlEvent(const SDL_Event& event)
{
    if (!FollowCursor(event)) return;
    // By index: a device may be made or let go while the events go round.
    for (size_t i = 0; i < devices_.size(); ++i)
        devices_[i]->OnSdlEvent(event);
}

void SdlInputSystem::AddDevice(os::SdlEventObserver* device)
{
    devices_.push_back(device);
}

void SdlInputSystem::RemoveDevice(os::SdlEventObserver* device)
{
    std::erase(devices_, device);
}

} // namespace input
