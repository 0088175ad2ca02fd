/*
 * Turns SDL mouse events into records while the device is acquired. It keeps its own button
 * states, so a repeated down or up gives no extra record. Acquired exclusively, it asks SDL for
 * relative mode; releasing or destroying it turns that mode off only if SDL granted it.
 */
#include "platform/input/SdlMouse.h"

#include "platform/input/SdlMapping.h"

namespace input
{

SdlMouse::~SdlMouse()
{
    if (relative_) SDL_SetRelativeMouseMode(SDL_FALSE);
}

void SdlMouse::Translate(const SDL_Event& event)
{
    if (!IsAcquired()) return;
    switch (event.type)
    {
    case SDL_MOUSEMOTION:
        // Motion records carry SDL's relative deltas, a negative one as its uint32_t bit pattern;
        // a zero delta gives no record.
        if (event.motion.xrel != 0)
            Offer(MouseOffset::X, uint32_t(event.motion.xrel), event.motion.timestamp);
        if (event.motion.yrel != 0)
            Offer(MouseOffset::Y, uint32_t(event.motion.yrel), event.motion.timestamp);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        const int32_t button = MouseButtonFromSdl(event.button.button);
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (button < 0 || down_[size_t(button)] == down) break;
        down_[size_t(button)] = down;
        Offer(MouseOffset::Button0 + uint32_t(button), down ? kRecordDown : 0, event.button.timestamp);
        break;
    }
    case SDL_MOUSEWHEEL:
        // Only vertical wheel steps are reported; horizontal ones are dropped.
        if (event.wheel.y != 0)
            Offer(MouseOffset::Wheel,
                  uint32_t(WheelDataFromSdl(event.wheel.y, event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)),
                  event.wheel.timestamp);
        break;
    default:
        break;
    }
}

void SdlMouse::OnAcquired()
{
    // Where no driver supports it, the pointer stays free and motion still counts.
    if (IsExclusive()) relative_ = SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
}

void SdlMouse::OnReleased()
{
    down_.fill(false);
    if (relative_) SDL_SetRelativeMouseMode(SDL_FALSE);
    relative_ = false;
}

} // namespace input
