#include "game/characters/krAnimatedDriverStandIn.h"

#include <utility>

namespace
{
krDriverPostUpdateWatcher& PostUpdateWatcher()
{
    static krDriverPostUpdateWatcher watcher;
    return watcher;
}

krDriverLaunchWatcher& LaunchWatcher()
{
    static krDriverLaunchWatcher watcher;
    return watcher;
}

krDriverWeaponWatcher& WeaponWatcher()
{
    static krDriverWeaponWatcher watcher;
    return watcher;
}

krDriverInputWatcher& InputWatcher()
{
    static krDriverInputWatcher watcher;
    return watcher;
}
} // namespace

void krAnimatedDriver::PostUpdate(const krStepData& step)
{
    if (PostUpdateWatcher()) PostUpdateWatcher()(*this, step);
}

void krAnimatedDriver::Launch(const krMatrix34& transform)
{
    launched = true;
    if (LaunchWatcher()) LaunchWatcher()(*this, transform);
}

void krAnimatedDriver::ExtraJump()
{
    jumping = true;
    Launch(seatTransform);
}

void krAnimatedDriver::PlayWeaponAnimation(int32_t index)
{
    if (WeaponWatcher()) WeaponWatcher()(*this, index);
}

void krAnimatedDriver::OnHumanInput(krHumanInputData* input)
{
    if (InputWatcher()) InputWatcher()(*this, *input);
}

void SetDriverPostUpdateWatcher(krDriverPostUpdateWatcher watcher)
{
    PostUpdateWatcher() = std::move(watcher);
}

void SetDriverLaunchWatcher(krDriverLaunchWatcher watcher)
{
    LaunchWatcher() = std::move(watcher);
}

void SetDriverWeaponWatcher(krDriverWeaponWatcher watcher)
{
    WeaponWatcher() = std::move(watcher);
}

void SetDriverInputWatcher(krDriverInputWatcher watcher)
{
    InputWatcher() = std::move(watcher);
}
