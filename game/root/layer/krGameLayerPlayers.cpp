/*
 * Looks up player slots for the game layer. Slots are indices into PlayerSlots; car and driver are
 * entity ids resolved through Scene, and the camera is a stored pointer. Out-of-range slots give
 * null or -1. Thin wrappers also reach the context's scripted camera and the world's step index.
 */
#include "engine/net/krNetScene.h"
#include "game/base/krRunningGame.h"
#include "game/camera/krEntityCamera.h"
#include "game/root/layer/krGameLayer.h"
#include "game/root/layer/krLayerSession.h"

#include <cmath>

namespace
{
const krPlayerSlot* SlotAt(const std::vector<krPlayerSlot>& slots, int32_t index)
{
    // Negative and too-large indices both give null.
    if (index < 0 || size_t(index) >= slots.size()) return nullptr;
    return &slots[size_t(index)];
}
} // namespace

bool krGameLayer::IsPlayerCar(int32_t entityId) const
{
    return FindPlayerByCar(entityId) >= 0;
}

bool krGameLayer::IsPlayerCarEntity(const krMessageReceiver* entity) const
{
    return entity && IsPlayerCar(entity->GetEntityId());
}

bool krGameLayer::IsPlayerCamera(const krEntityCamera* camera) const
{
    return FindPlayerByCamera(camera) >= 0;
}

krMessageReceiver* krGameLayer::GetPlayerCar(int32_t slot) const
{
    const krPlayerSlot* found = SlotAt(PlayerSlots, slot);
    return found ? krScene::GetEntity(Scene, found->car) : nullptr;
}

krMessageReceiver* krGameLayer::GetPlayerDriver(int32_t slot) const
{
    const krPlayerSlot* found = SlotAt(PlayerSlots, slot);
    return found ? krScene::GetEntity(Scene, found->driver) : nullptr;
}

krEntityCamera* krGameLayer::GetPlayerCamera(int32_t slot) const
{
    const krPlayerSlot* found = SlotAt(PlayerSlots, slot);
    return found ? found->camera : nullptr;
}

// Linear search: the lowest matching slot wins, and -1 means none.
int32_t krGameLayer::FindPlayerByCar(int32_t entityId) const
{
    for (size_t i = 0; i < PlayerSlots.size(); ++i)
        if (PlayerSlots[i].car == entityId) return int32_t(i);
    return -1;
}

int32_t krGameLayer::FindPlayerByCamera(const krEntityCamera* camera) const
{
    // A null camera matches the first slot that has no camera.
    for (size_t i = 0; i < PlayerSlots.size(); ++i)
        if (PlayerSlots[i].camera == camera) return int32_t(i);
    return -1;
}

int32_t krGameLayer::GetPlayerSeat(int32_t slot) const
{
    const krPlayerSlot* found = SlotAt(PlayerSlots, slot);
    return found ? found->seat : -1;
}

float krGameLayer::DistanceToNearestPlayerCamera(const krVertex& point) const
{
    // Compares squared distances and takes one square root at the end. With no cameras, the result
    // is the root of kNoCameraDistanceSquared.
    float nearest = kNoCameraDistanceSquared;
    for (const krPlayerSlot& slot : PlayerSlots)
    {
        if (!slot.camera) continue;
        nearest = std::min(nearest, DistanceSquared(slot.camera->position, point));
    }
    return std::sqrt(nearest);
}

int32_t krGameLayer::GetWorldStepCount() const
{
    return World ? World->stepIndex : 0;
}

void krGameLayer::PlacePlayerCamera(int32_t slot, const krVertex& position, const krQuaternion& orientation,
                                    float fieldOfView)
{
    // Does nothing for a slot without a camera.
    krEntityCamera* camera = GetPlayerCamera(slot);
    if (!camera) return;
    camera->position = position;
    camera->orientation = orientation;
    camera->SetFov(fieldOfView);
}

const void* krGameLayer::GetScriptedCamera() const
{
    return Context ? Context->GetActiveScriptCamera() : nullptr;
}

void krGameLayer::SetScriptedCamera(const void* node)
{
    if (Context) Context->SetActiveScriptCamera(node);
}

bool krGameLayer::HasActiveScriptCamera() const
{
    return Context && Context->HasActiveScriptCamera();
}

bool krGameLayer::IsCameraEditOn() const
{
    return CameraEditMode;
}
