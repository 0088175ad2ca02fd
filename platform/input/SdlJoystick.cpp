/*
 * Reads one SDL joystick in two ways. Translate turns this joystick's own axis, hat and button
 * events, picked out by instance id, into records at fixed offsets. GetState queries SDL for the
 * current values instead. Axes pass through ScaleAxis into the range SetAxisRange set, and hats
 * through PovFromSdlHat. A haptic handle is opened on the first spring effect and shared with the
 * effects; Close shuts it before the joystick.
 */
#include "platform/input/SdlJoystick.h"

#include "platform/input/SdlMapping.h"

#include <algorithm>

namespace input
{

// The instance id is read once here; Translate compares each event's which against it, so events
// from other joysticks on the shared pump are ignored.
SdlJoystick::SdlJoystick(SdlInputSystem& system, SDL_Joystick* joystick, JoystickInfo info)
    : SdlDevice(system), joystick_(joystick), id_(SDL_JoystickInstanceID(joystick)), info_(std::move(info))
{
}

SdlJoystick::~SdlJoystick()
{
    Close();
}

void SdlJoystick::Close()
{
    // The haptic device goes before the joystick it was opened from.
    if (haptic_) haptic_->Close();
    // Both pointers end null, so a second Close, such as the destructor's after an explicit one,
    // does nothing.
    haptic_.reset();
    if (joystick_) SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
}

bool SdlJoystick::IsPresent() const
{
    return joystick_ && SDL_JoystickGetAttached(joystick_);
}

bool SdlJoystick::SetAxisRange(int32_t min, int32_t max)
{
    // Rejecting min >= max keeps ScaleAxis's span positive; on failure the old range stays.
    if (min >= max) return false;
    rangeMin_ = min;
    rangeMax_ = max;
    return true;
}

void SdlJoystick::Translate(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_JOYAXISMOTION:
        // Each axis and hat takes a 4-byte slot and each button a 1-byte one: axis 2 lands at
        // Axis0 + 8, button 5 at Button0 + 5. A negative scaled axis is passed as its uint32_t bit
        // pattern.
        if (event.jaxis.which == id_ && event.jaxis.axis < kJoystickAxisCount)
            Offer(JoystickOffset::Axis0 + 4u * event.jaxis.axis,
                  uint32_t(ScaleAxis(event.jaxis.value, rangeMin_, rangeMax_)), event.jaxis.timestamp);
        break;
    case SDL_JOYHATMOTION:
        if (event.jhat.which == id_ && event.jhat.hat < kJoystickPovCount)
            Offer(JoystickOffset::Pov0 + 4u * event.jhat.hat, PovFromSdlHat(event.jhat.value),
                  event.jhat.timestamp);
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        if (event.jbutton.which == id_ && event.jbutton.button < kJoystickButtonCount)
            Offer(JoystickOffset::Button0 + event.jbutton.button,
                  event.type == SDL_JOYBUTTONDOWN ? kRecordDown : 0, event.jbutton.timestamp);
        break;
    default:
        break;
    }
}

Result SdlJoystick::Poll()
{
    // SDL's pump brings the data; only the acquisition is left to tell.
    return CheckStatus();
}

Result SdlJoystick::GetState(JoystickState& state)
{
    const Result status = CheckStatus();
    if (status != Result::Ok) return status;
    state = JoystickState{};
    // Counts are capped at the state's arrays; a negative count from SDL runs no loop, leaving the
    // defaults set just above.
    const int axes = std::min<int>(SDL_JoystickNumAxes(joystick_), int(kJoystickAxisCount));
    for (int a = 0; a < axes; ++a)
        state.axes[size_t(a)] = ScaleAxis(SDL_JoystickGetAxis(joystick_, a), rangeMin_, rangeMax_);
    const int hats = std::min<int>(SDL_JoystickNumHats(joystick_), int(kJoystickPovCount));
    for (int h = 0; h < hats; ++h)
        state.povs[size_t(h)] = PovFromSdlHat(SDL_JoystickGetHat(joystick_, h));
    const int buttons = std::min<int>(SDL_JoystickNumButtons(joystick_), int(kJoystickButtonCount));
    for (int b = 0; b < buttons; ++b)
        state.buttons[size_t(b)] = SDL_JoystickGetButton(joystick_, b) ? kRecordDown : 0;
    return Result::Ok;
}

bool SdlJoystick::GetInfo(JoystickInfo& info) const
{
    if (!IsPresent()) return false;
    info = info_;
    return true;
}

std::unique_ptr<ForceEffect> SdlJoystick::CreateSpringEffect(const EffectParameters& parameters)
{
    if (!IsPresent() || !GetSystem().HasHaptics()) return nullptr;
    if (!haptic_)
    {
        // SDL_JoystickIsHaptic gives a negative value on error, so only a positive one goes on; a
        // failed open is tried again on the next call.
        if (SDL_JoystickIsHaptic(joystick_) <= 0) return nullptr;
        SDL_Haptic* haptic = SDL_HapticOpenFromJoystick(joystick_);
        if (!haptic) return nullptr;
        haptic_ = std::make_shared<SdlHaptic>(haptic);
    }
    return SdlSpringEffect::Create(haptic_, parameters);
}

} // namespace input
