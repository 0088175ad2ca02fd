// Whether a viewer sees the car: one flag for the body and one for each
// damage object flying free of it, which the render of the same viewer reads.
// A ghost blinks, and a player looking from inside the car does not see its
// body; damage objects that fly off stay visible either way.
#include "engine/mesh/krAdvancedMesh.h"
#include "game/base/krGamePlayers.h"
#include "game/camera/krEntityCamera.h"
#include "game/car/krNewCar.h"

#include <algorithm>

namespace
{
// Without a camera nothing is culled.
uint8_t InView(const krCamera* camera, const krBox& box)
{
    return !camera || camera->IsBoxVisible(box) ? 1 : 0;
}

// A local player's following camera on this car whose settings hide the car.
bool IsOwnCockpitView(const krGamePlayers& players, const krCamera* camera, int32_t carId)
{
    auto* following = dynamic_cast<const krEntityCamera*>(camera);
    return following && players.FindPlayerByCamera(following) >= 0 && !following->entityVisible &&
           following->targetId == carId;
}
} // namespace

void krNewCar::VisTest(krVisTest& test)
{
    looks.ownCamera = 0;
    std::vector<uint8_t>& flags = test.partFlags;
    const size_t first = flags.size();
    uint8_t body = 0;
    if (IsGhostBlinkHidden())
        body = 0;
    else if (IsOwnCockpitView(Game(), test.camera, GetEntityId()))
        looks.ownCamera = 1;
    else
        body = model ? InView(test.camera, model->GetWorldBox()) : 0;
    flags.push_back(body);
    for (const krDamageObjectState& part : damageObjects)
        if (part.geometry && part.IsFlying())
            flags.push_back(InView(test.camera, part.geometry->GetBoundingBox()));
    const bool any =
        std::any_of(flags.begin() + std::ptrdiff_t(first), flags.end(), [](uint8_t flag) { return flag; });
    test.visible = any ? 1 : 0;
    if (!any) flags.resize(first);
}
