// The scripted camera's key frames: the track walked in steps of 0.1 s, a
// visibility sample computed wherever the pose has moved, turned or zoomed
// far enough from the last key, and at the end.
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/scene/krScene.h"
#include "game/base/krRunningGame.h"
#include "game/missions/actions/krCreateCamera.h"
#include "game/world/krRacingScene.h"
#include "game/world/krWorldStepper.h"
#include "viscompiler/krVisPrecompute.h"

#include <cmath>

namespace
{
// Track time between tested poses; kMaxKeyFrameSteps steps of this size cover 10000 s.
constexpr float kKeyStep = 0.1f;
constexpr float kKeyDistance = 250.0f;
constexpr float kKeyAngle = 0.25f;
constexpr float kKeyFov = 0.1f;
constexpr float kKeyAspect = 4.0f / 3.0f;

// True when the pose has moved more than kKeyDistance from the last key, turned more than
// kKeyAngle relative to it, or changed its fov by more than kKeyFov. For example, a move of (200,
// 0, 160) has a length of about 256 and counts as far.
bool FarFrom(const krCameraPose& pose, const krCameraPose& last)
{
    const float dx = pose.position.x - last.position.x;
    const float dy = pose.position.y - last.position.y;
    const float dz = pose.position.z - last.position.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > kKeyDistance) return true;
    float axis[3];
    float angle = 0.0f;
    (last.orientation.Conjugate() * pose.orientation).ToAxisAngle(axis, angle);
    if (std::fabs(angle) > kKeyAngle) return true;
    return std::fabs(pose.fov - last.fov) > kKeyFov;
}
} // namespace

void krCreateCamera::ClearSamples()
{
    samples.entries.clear();
    samples.trafficNodes.clear();
    samples.trafficNet = nullptr;
    samples.linkedNodes.clear();
}

void krCreateCamera::WatchSamples()
{
    krScene* scene = GetOwnerScene();
    // The listener is added only when there are samples to watch and it is not already on this
    // scene.
    if (scene && !samples.entries.empty() && sampleWatch_.GetScene() != scene)
        scene->AddListener(&sampleWatch_);
}

void krCreateCamera::BuildKeyFrames()
{
    // The old samples are cleared first, so a level without a racing scene leaves them empty.
    ClearSamples();
    krWorldStepper* world = context ? context->GetWorld() : nullptr;
    krRacingScene* racing = world ? world->racingScene : nullptr;
    if (!racing) return;
    PrepareOcclusionRendering(*racing);
    // The first tested pose is measured against this starting key: the origin, no turn, and fov 0.
    krCameraPose last{{0.0f, 0.0f, 0.0f, 0.0f}, krQuaternion::Identity, 0.0f};
    float t = 0.0f;
    bool finished = false;
    for (int32_t step = 0; !finished; ++step, t += kKeyStep)
    {
        if (step == kMaxKeyFrameSteps)
        {
            krConsoleHub::Printf("^1BuildKeyFrames: the track of node %d does not end within %d steps^7",
                                 GetEntityId(), kMaxKeyFrameSteps);
            break;
        }
        const krCameraTrack::Sample key = EvaluateTrack(t);
        finished = key.finished;
        // A pose close to the last key is skipped unless it is the finishing one, which always
        // adds a sample.
        if (!finished && !FarFrom(key.pose, last)) continue;
        visStamp = racing->GetVisStamp();
        CollectVisibleObjects(*racing, &samples, true, key.pose.position, key.pose.orientation, key.pose.fov,
                              kKeyAspect, &racing->levelObjects);
        last = key.pose;
    }
    // This is reached both when the track finishes and when the step limit breaks the loop.
    RestoreOcclusionRenderState(*racing);
    WatchSamples();
}
