/*
 * Keeps up to kPadCount open SDL game controllers in slots. Each GetState first runs Refresh,
 * which matches every slot against the current controller order and reopens only the slots whose
 * device changed. It then reads all buttons and axes and converts them with PadStateFromSdl.
 * Finally it bumps the slot's packet number when the state differs from the last read.
 */
#include "platform/input/SdlPads.h"

#include "platform/input/SdlMapping.h"

#include <SDL.h>

#include <vector>

namespace input
{

void SdlPads::Refresh()
{
    std::vector<SDL_JoystickID> present;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count && present.size() < kPadCount; ++i)
        if (SDL_IsGameController(i)) present.push_back(SDL_JoystickGetDeviceInstanceID(i));

    for (uint32_t s = 0; s < kPadCount; ++s)
    {
        Slot& slot = slots_[s];
        const SDL_JoystickID wanted = s < present.size() ? present[s] : -1;
        // An unchanged slot keeps its handle open. A slot whose open failed holds -1, so it is
        // tried again on the next read.
        if (slot.instanceId == wanted) continue;
        if (slot.controller) SDL_GameControllerClose(slot.controller);
        slot.controller = nullptr;
        // Opening takes the device index.
        for (int i = 0; wanted >= 0 && i < count && !slot.controller; ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == wanted) slot.controller = SDL_GameControllerOpen(i);
        slot.instanceId = slot.controller ? wanted : -1;
    }
}

bool SdlPads::GetState(uint32_t pad, PadState& state)
{
    if (pad >= kPadCount) return false;
    Refresh();
    Slot& slot = slots_[pad];
    if (!slot.controller || !SDL_GameControllerGetAttached(slot.controller)) return false;

    ControllerReading reading;
    for (size_t b = 0; b < reading.buttons.size(); ++b)
        reading.buttons[b] = SDL_GameControllerGetButton(slot.controller, SDL_GameControllerButton(b)) != 0;
    for (size_t a = 0; a < reading.axes.size(); ++a)
        reading.axes[a] = SDL_GameControllerGetAxis(slot.controller, SDL_GameControllerAxis(a));
    PadState now = PadStateFromSdl(reading);
    now.packetNumber = slot.last.packetNumber;
    // The copied number makes the comparison see only the readings: an idle pad keeps its number,
    // and any change adds one.
    if (now != slot.last) ++now.packetNumber;
    slot.last = now;
    state = now;
    return true;
}

void SdlPads::Close()
{
    for (Slot& slot : slots_)
    {
        if (slot.controller) SDL_GameControllerClose(slot.controller);
        slot = Slot{};
    }
}

} // namespace input
