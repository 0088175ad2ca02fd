// The driver's frame: its player's keys steer the flying ragdoll and give it
// extra jumps, a camera sees it or not, and the seated character takes its
// pose from the sit, boost and one-shot animations.
#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/mesh/krAnimation.h"
#include "engine/mesh/krSkeleton.h"
#include "game/base/krRunningGame.h"
#include "game/camera/krEntityCamera.h"
#include "game/car/krNewCar.h"
#include "game/characters/krAnimatedDriver.h"

#include <cmath>

namespace
{
// Seated characters farther from a camera than this are not drawn for it.
constexpr float kSeatedDrawRangeSquared = 250000.0f;
// A jump needs the driver to have flown this long since it was made.
constexpr float kJumpAfterFlight = 0.1f;

float CharacterKey(const krPlayerKeys& keys, int32_t action)
{
    return keys.GetValue(krPlayerKey(int32_t(krPlayerKey::Character0) + action));
}

// The box of a mesh placed by a transform: its centre moved, its half extents
// grown to hold the turned box.
krBox PlacedBox(const krBox& box, const krMatrix34& transform)
{
    krBox placed;
    placed.center = transform.TransformPoint(box.center);
    const float e[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
    float out[3] = {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out[i] += std::fabs(transform.m[i][j]) * e[j];
    placed.halfExtents = {out[0], out[1], out[2], 0.0f};
    return placed;
}

krAnimationInstance& AddLayer(std::vector<krAnimationInstance>& layers, krAnimation* animation, float weight,
                              float startTime)
{
    krAnimationInstance& layer = layers.emplace_back();
    layer.animation = animation;
    layer.weight = weight;
    layer.startTime = startTime;
    layer.loops = 1;
    layer.fadeInTime = 0.0f;
    return layer;
}
} // namespace

void krAnimatedDriver::OnHumanInput(const krHumanInputData&)
{
    const krPlayerKeys& keys = playerKeys_.Of(playerIndex);
    steerInput.x = CharacterKey(keys, 0) - CharacterKey(keys, 1);
    steerInput.z = CharacterKey(keys, 3) - CharacterKey(keys, 2);
    if (steerInput.x != sentSteerInput.x || steerInput.y != sentSteerInput.y ||
        steerInput.z != sentSteerInput.z)
    {
        sentSteerInput = steerInput;
        EnterMessageNameOnce<krSteerMessage>();
        SendInput(krSteerMessage::ClassId, EncodeSteer(steerInput));
    }
    if (totalFlightTime > kJumpAfterFlight && keys.WasPressed(krPlayerKey::CarJump) &&
        definition.extraLaunchCount > 0)
    {
        EnterMessageNameOnce<krExtraJump>();
        const uint8_t zero[kExtraJumpWireSize] = {};
        SendInput(krExtraJump::ClassId, zero);
    }
}

void krAnimatedDriver::OnVisTest(krVisTest& test)
{
    if (hidden)
    {
        test.visible = 1;
        return;
    }
    const krCamera* camera = test.camera;
    const auto* following = dynamic_cast<const krEntityCamera*>(camera);
    const bool playerCamera = following && game.FindPlayerByCamera(following) >= 0;
    const krNewCar* car = Car();
    if (playerCamera && !following->entityVisible && following->targetId == carId && !launched)
    {
        test.visible = 0;
        return;
    }
    if (!launched && car && car->Condition().Health() == 0.0f) return;
    const krMeshInterface* mesh = skeleton ? skeleton->GetMesh() : nullptr;
    const krBox bounds = mesh ? mesh->GetBounds() : krBox{};
    const krMatrix34 seat = GetSeatTransform();
    const krVertex point = launched ? flightFrame.GetTranslation() : seat.TransformPoint(bounds.center);
    bool inRange = camera && DistanceSquared(point, camera->position) < kSeatedDrawRangeSquared;
    if (!playerCamera) inRange = inRange && game.GetPlayerSlotCount() >= 1;
    if (!inRange || launched)
    {
        test.visible = launched ? 1 : 0;
        return;
    }
    test.visible = camera->IsBoxVisible(PlacedBox(bounds, seat)) ? 1 : 0;
}

void krAnimatedDriver::OnPreRender(const krRenderPhaseData&)
{
    if (launched || !skeleton) return;
    const float sitLength = sitAnimation ? sitAnimation->GetLength(false) : 0.0f;
    const float t = (1.0f + steerPose) * 0.5f * sitLength;
    skeleton->ClearInstances();
    animationLayers.clear();
    AddLayer(animationLayers, sitAnimation.get(), 0.0f, t);
    AddLayer(animationLayers, boostAnimation.get(), boostBlend, t);
    if (oneShotTime > 0.0f && oneShotAnimation)
        AddLayer(animationLayers, oneShotAnimation, 1.0f, oneShotAnimation->GetLength(false) - oneShotTime);
    skeleton->AdoptInstances(animationLayers);
    skeleton->Update(0.0f);
    PoseFeetOnPedals();
}
