#pragma once
// Pads over SDL's game controllers: the first four in SDL's device order fill
// slots 0 to 3, looked at again on every read, so pads come and go as they are
// plugged in.
#include "platform/input/InputTypes.h"

#include <SDL_gamecontroller.h>

#include <array>
#include <cstdint>

namespace input
{

class SdlPads
{
public:
    SdlPads() = default;
    ~SdlPads() { Close(); }
    SdlPads(const SdlPads&) = delete;
    SdlPads& operator=(const SdlPads&) = delete;

    // False for an empty slot.
    bool GetState(uint32_t pad, PadState& state);
    void Close();

private:
    struct Slot
    {
        int32_t instanceId = -1;
        SDL_GameController* controller = nullptr;
        PadState last;
    };

    void Refresh();

    std::array<Slot, kPadCount> slots_;
};

} // namespace input
