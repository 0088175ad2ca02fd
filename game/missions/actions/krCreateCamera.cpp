/*
 * Runs a scripted shot. A firing claims the game's scripted-camera slot and may re-mode the
 * players' cameras, then places the cameras at once with a zero step. Each later krUpdate checks
 * that the node still holds the slot, advances elapsed and poses every player camera in the
 * target's frame. When the track finishes, the node gives up the slot and fires its links under
 * the script depth it was fired at. Reset and the destructor, through ClearGameState, remove any
 * pointers the node left in the game and the world.
 */
#include "game/missions/actions/krCreateCamera.h"

#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/core/math/krColor.h"
#include "engine/core/scene/krHeldScene.h"
#include "engine/core/scene/krScene.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "game/base/krRunningGame.h"
#include "game/camera/krCameraMessages.h"
#include "game/camera/krEntityCamera.h"
#include "game/missions/actions/krNodeTargets.h"
#include "game/world/krWorldStepper.h"

namespace
{
constexpr float kAxisLength = 10.0f;

// Player slots are counted by the game; each answers its camera or none.
template <class Visit> void ForEachPlayerCamera(const krRunningGame* game, Visit&& visit)
{
    if (!game) return;
    const int32_t slots = game->GetPlayerSlotCount();
    for (int32_t slot = 0; slot < slots; ++slot)
        if (krEntityCamera* camera = game->GetPlayerCamera(slot)) visit(*camera);
}

// The last entity the node of that id stands for, 0 when it names none.
int32_t LastTarget(krScene* scene, int32_t id)
{
    const krTriggerTargets ids = TriggerTargetsOf(scene, id);
    return ids.empty() ? 0 : ids.back();
}

krVertex Column(const krMatrix33& m, int32_t column)
{
    // Column c of the rotation matrix is the direction of the frame's c-th axis, returned with w
    // set to 0.
    return {m.m[0][column], m.m[1][column], m.m[2][column], 0.0f};
}

void DrawAxes(krVideo& video, const krCameraPose& pose)
{
    const krMatrix33 r = pose.orientation.ToMatrix();
    const krVertex& at = pose.position;
    video.DrawLine(at, at + Column(r, 2) * kAxisLength, krColor{1.0f, 0.0f, 0.0f, 1.0f});
    video.DrawLine(at, at + Column(r, 1) * kAxisLength, krColor{0.0f, 1.0f, 0.0f, 1.0f});
    video.DrawLine(at, at + Column(r, 0) * kAxisLength, krColor{0.0f, 0.0f, 1.0f, 1.0f});
}

// Sets the game's client-script depth for as long as it lives; nothing
// without a game.
class ScriptDepthScope
{
public:
    // The depth in force when the scope is built is saved before the new depth is set, so nested
    // scopes restore their depths in reverse order.
    ScriptDepthScope(krRunningGame* game, int32_t depth) : game_(game), saved_(ClientScriptDepth(game))
    {
        if (game_) game_->SetClientScriptDepth(depth);
    }
    ~ScriptDepthScope()
    {
        if (game_) game_->SetClientScriptDepth(saved_);
    }
    ScriptDepthScope(const ScriptDepthScope&) = delete;
    ScriptDepthScope& operator=(const ScriptDepthScope&) = delete;

private:
    krRunningGame* game_;
    int32_t saved_;
};
} // namespace

void krCreateCamera::DeclareMessages(krMessageDeclarer<krCreateCamera>& messages)
{
    messages.Handle<krTriggerReset, &krCreateCamera::Reset>();
    messages.Handle<krTriggerDestroy, &krCreateCamera::OnDestroy>();
    messages.Handle<krTriggerMessage, &krCreateCamera::OnTriggerMessage>();
    messages.Handle<krUpdate, &krCreateCamera::OnUpdate>();
    messages.Handle<krTriggerOrientation, &krCreateCamera::GetOrientation>();
    messages.Handle<krTriggerRender, &krCreateCamera::OnRender>();
}

krCreateCamera::krCreateCamera() = default;

krCreateCamera::~krCreateCamera()
{
    // This uses firedIn_, the game in which the node kept the scripted-camera slot, and not
    // context.
    ClearGameState(firedIn_);
}

void krCreateCamera::ClearGameState(krRunningGame* game)
{
    if (!game) return;
    // Each pointer is cleared only while it still refers to this node, so a newer scripted camera
    // or another node's samples stay in place.
    if (game->GetScriptedCamera() == this) game->SetScriptedCamera(nullptr);
    krWorldStepper* world = game->GetWorld();
    if (world && world->activeVisNode == &samples) world->activeVisNode = nullptr;
}

void krCreateCamera::Destroy(void* data)
{
    // Clears only the scripted-camera slot; the world's visibility override is cleared later by
    // the destructor through firedIn_.
    if (context && context->GetScriptedCamera() == this) context->SetScriptedCamera(nullptr);
    active = 0;
    krTrigger::Destroy(data);
}

void krCreateCamera::Reset()
{
    active = 0;
    ClearGameState(context);
}

void krCreateCamera::OnTriggerMessage(int32_t instigator)
{
    if (!enabled) return;
    // A shot that ends at once fires its links, which may delete the node.
    krScene* scene = GetOwnerScene();
    const krHeldScene held(scene);
    activationScriptDepth = ClientScriptDepth(context);
    // A firing at script depth 0 or below is replicated to peers; one reached at a positive depth
    // is not.
    if (activationScriptDepth <= 0) ReplicateTriggerFire(GetEntityId(), instigator);
    elapsed = 0.0f;
    EnterMessageNameOnce<krGetTriggerTarget>();
    EnterMessageNameOnce<krUpdate>();
    if (mode != kKeepModes)
    {
        krTriggerTargets ids;
        // The target node is asked first, and the instigator only if the target does not answer;
        // the last id answered is followed, or 0 when there is none.
        if (!AskTriggerTargets(scene, target, ids)) AskTriggerTargets(scene, instigator, ids);
        const int32_t followed = ids.empty() ? 0 : ids.back();
        ForEachPlayerCamera(context,
                            [this, followed](krEntityCamera& camera)
                            {
                                camera.SetCameraMode(mode);
                                camera.SetTarget(followed);
                            });
    }
    if (context)
    {
        context->SetScriptedCamera(this);
        // Only a game that keeps the camera is told again when the node goes.
        if (context->GetScriptedCamera() == this) firedIn_ = context;
        if (krWorldStepper* world = context->GetWorld())
            world->activeVisNode = samples.entries.empty() ? nullptr : &samples;
    }
    active = 1;
    // A still first pose: no time passes, and the inverse of the zero step is
    // given as 0 rather than infinity, which a camera would multiply by.
    krUpdateData still{};
    still.stepTime = 0.0f;
    still.stepsPerSecond = 0.0f;
    still.speedMultiplier = 1;
    still.stepCounter = 0;
    // The node places the cameras at time 0 first; if another scripted camera kept the slot, this
    // update only clears active.
    OnUpdate(still);
    ForEachPlayerCamera(context,
                        [this, &still](krEntityCamera& camera)
                        {
                            // Cameras in kKeepModes are skipped. Each other camera gets the zero
                            // step first, and the node then writes its pose again over whatever
                            // that update set.
                            if (camera.mode == kKeepModes) return;
                            krSendMessage<krUpdate>(camera, still);
                            OnUpdate(still);
                        });
}

void krCreateCamera::ReferenceFrame(krVertex& position, krQuaternion& orientation) const
{
    krScene* scene = GetOwnerScene();
    krOrientationData frame{};
    frame.orientation = krQuaternion::Identity;
    krMessageReceiver* entity = krScene::GetEntity(scene, target);
    // The target entity's own orientation answer is tried first; if it gives none, the last entity
    // the target node stands for is asked with a fresh identity frame.
    bool answered = entity && krSendMessage<krOrientation>(*entity, frame);
    if (!answered && entity)
        if (krMessageReceiver* followed = krScene::GetEntity(scene, LastTarget(scene, target)))
        {
            frame = krOrientationData{};
            frame.orientation = krQuaternion::Identity;
            answered = krSendMessage<krOrientation>(*followed, frame);
        }
    // When neither answers, the frame is the world origin with no turn.
    if (!answered)
    {
        frame.position = {0.0f, 0.0f, 0.0f, 0.0f};
        frame.orientation = krQuaternion::Identity;
    }
    position = frame.position;
    orientation = frame.orientation;
}

void krCreateCamera::OnUpdate(const krUpdateData& step)
{
    if (!active) return;
    // Losing the slot ends the shot without firing the links.
    if (!context || context->GetScriptedCamera() != this)
    {
        active = 0;
        return;
    }
    elapsed += step.stepTime;
    const krCameraTrack::Sample local = EvaluateTrack(elapsed);

    krVertex framePosition;
    krQuaternion frameOrientation;
    ReferenceFrame(framePosition, frameOrientation);
    const krMatrix33 r = frameOrientation.ToMatrix();
    // The local offset is turned by the frame and added to the frame's origin: a frame at (10, 0,
    // 0) with no turn and a local (0, 2, 0) gives (10, 2, 0).
    const krVertex moved = r * local.pose.position;
    const krVertex position{framePosition.x + moved.x, framePosition.y + moved.y, framePosition.z + moved.z,
                            0.0f};
    krQuaternion frameTurn;
    frameTurn.FromMatrix(r);
    // The frame's turn is applied before the local orientation, so the track's turns are relative
    // to the frame.
    const krQuaternion orientation = frameTurn * local.pose.orientation;

    ForEachPlayerCamera(context,
                        [&](krEntityCamera& camera)
                        {
                            camera.position = position;
                            // Spectator cameras keep their own orientation and take only the
                            // position and the field of view.
                            if (camera.mode != krEntityCamera::kSpectatorMode)
                                camera.orientation = orientation;
                            camera.SetFov(local.pose.fov);
                        });
    if (!local.finished) return;
    // Only the slot is released here; the world's visibility override stays until Reset or the
    // destructor.
    if (context->GetScriptedCamera() == this) context->SetScriptedCamera(nullptr);
    // The links fire at the script depth the shot started at, and the depth in force before is
    // restored when the scope ends after Fire.
    const ScriptDepthScope depth(context, activationScriptDepth);
    active = 0;
    Fire(false);
}

void krCreateCamera::GetOrientation(krTriggerOrientationData& pose)
{
    // Selector 0 gives the start pose and any other value the end pose; the orientation is
    // returned conjugated.
    const krCameraPose& key = pose.selector == 0 ? track.start : track.end;
    pose.position = key.position;
    pose.orientation = key.orientation.Conjugate();
}

void krCreateCamera::OnTriggerRender()
{
    krVideo* video = Game().GetVideo();
    if (!video) return;
    // Both key poses show their axes, and a white line joins the start position to the end
    // position.
    DrawAxes(*video, track.start);
    DrawAxes(*video, track.end);
    video->DrawLine(track.start.position, track.end.position, krColor{1.0f, 1.0f, 1.0f, 1.0f});
}

void krCreateCamera::OnDestroy()
{
    Destroy(nullptr);
}

void krCreateCamera::OnRender()
{
    OnTriggerRender();
}
