/*
 * Gives the figure's update, launch, weapon and input calls their only outside effect: calling the
 * watcher set for that kind, if any. Each watcher is one function-local static shared by every
 * figure. Launch, extra jump, seating and reposition change only the figure's own fields.
 */
#include "game/characters/krAnimatedDriverStandIn.h"

#include "game/camera/krCameraSettingsFile.h"

#include <utility>

namespace
{
// One watcher of each kind, empty until a test sets it.
template <class Watcher> Watcher& WatcherOf()
{
    // Made on first use and shared by all figures until a setter replaces it.
    static Watcher watcher;
    return watcher;
}
} // namespace

void krAnimatedDriver::PostUpdate(const krStepData& step)
{
    if (WatcherOf<krDriverPostUpdateWatcher>()) WatcherOf<krDriverPostUpdateWatcher>()(*this, step);
}

void krAnimatedDriver::Launch(const krMatrix34& transform)
{
    launched = true;
    this->transform = transform;
    if (WatcherOf<krDriverLaunchWatcher>()) WatcherOf<krDriverLaunchWatcher>()(*this, transform);
}

void krAnimatedDriver::ExtraJump()
{
    // Launch does not check launched, so a jump during a flight relaunches from seatTransform.
    jumping = true;
    Launch(seatTransform);
}

void krAnimatedDriver::PlayWeaponAnimation(int32_t index)
{
    if (WatcherOf<krDriverWeaponWatcher>()) WatcherOf<krDriverWeaponWatcher>()(*this, index);
}

void krAnimatedDriver::OnHumanInput(krHumanInputData* input)
{
    if (WatcherOf<krDriverInputWatcher>()) WatcherOf<krDriverInputWatcher>()(*this, *input);
}

void krAnimatedDriver::ReturnToSeat()
{
    // seatings counts every call, including calls made while the figure is already seated.
    launched = false;
    ++seatings;
}

void krAnimatedDriver::Reposition(const krVertex& position, const krMatrix33& rotation)
{
    standing = krMatrix34::FromRotation(rotation, position);
}

void krAnimatedDriver::SaveCamera()
{
    if (!cameraFileName.IsEmpty()) WriteCameraSettingsFile(cameraFileName, cameraSettings);
}

void SetDriverPostUpdateWatcher(krDriverPostUpdateWatcher watcher)
{
    // Applies to every figure at once. Passing an empty function turns the watcher off.
    WatcherOf<krDriverPostUpdateWatcher>() = std::move(watcher);
}

void SetDriverLaunchWatcher(krDriverLaunchWatcher watcher)
{
    WatcherOf<krDriverLaunchWatcher>() = std::move(watcher);
}

void SetDriverWeaponWatcher(krDriverWeaponWatcher watcher)
{
    WatcherOf<krDriverWeaponWatcher>() = std::move(watcher);
}

void SetDriverInputWatcher(krDriverInputWatcher watcher)
{
    WatcherOf<krDriverInputWatcher>() = std::move(watcher);
}
