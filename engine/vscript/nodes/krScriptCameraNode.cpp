// The camera node: while active it puts every local player's camera where its
// Matrix says, looking as its rotation says, with its field of view, once a game
// step, and holds the game's scripted-camera slot.
#include "engine/core/math/krQuaternion.h"
#include "engine/vscript/framework/krScriptCameraHost.h"
#include "engine/vscript/framework/krScriptPendingEvent.h"
#include "engine/vscript/framework/krScriptStage.h"
#include "engine/vscript/nodes/krScriptNodeTypes.h"

#include <cstddef>

namespace
{

// Null when the scheduler has no stage, and every caller then skips the camera work.
krScriptCameraHost* CamerasOf(const krScheduler& scheduler)
{
    const krScriptStage* stage = krScriptStage::Of(scheduler);
    return stage ? stage->GetCameras() : nullptr;
}

struct krScriptCameraState
{
    krScriptCameraState()
    {
        matrix.SetDefault(krScriptValueType::Matrix34);
        fov.SetDefault(krScriptValueType::Float);
    }
    // Clears the scripted-camera slot only when this node holds it, so a camera that took the slot
    // later keeps it.
    void ReleaseSlot(krScheduler& scheduler)
    {
        krScriptCameraHost* cameras = CamerasOf(scheduler);
        if (cameras && cameras->GetScriptedCamera() == this) cameras->SetScriptedCamera(nullptr);
    }
    // Cancels the pending update before giving up the slot, so no queued CameraUpdate places the
    // player cameras after shutdown.
    void Shutdown(krScheduler& scheduler)
    {
        update.Cancel(scheduler);
        ReleaseSlot(scheduler);
    }

    krScriptDataLink matrix;
    krScriptDataLink fov;
    krScriptPendingEvent update;
};

void CameraApply(krScriptCameraState& camera, krScheduler& scheduler)
{
    const krMatrix34 matrix = camera.matrix.Read<krMatrix34>(scheduler);
    const float fieldOfView = camera.fov.Read<float>(scheduler);
    krScriptCameraHost* cameras = CamerasOf(scheduler);
    if (!cameras) return;
    krQuaternion rotation;
    // The rotation is taken from the matrix and the player cameras receive its conjugate; the
    // position is the matrix translation alone.
    rotation.FromMatrix(matrix);
    const krVertex position = matrix.GetTranslation();
    for (int32_t slot = 0; slot < cameras->GetPlayerCameraCount(); ++slot)
        cameras->PlacePlayerCamera(slot, position, rotation.Conjugate(), fieldOfView);
}

void CameraUpdate(void* node, krScheduler& scheduler)
{
    const krScriptRun run(scheduler, krScriptRun::Entry::Scheduler);
    auto* camera = static_cast<krScriptCameraState*>(node);
    // Marks the pending event as run, applies the camera, then queues itself again with 1, which
    // keeps the camera applied each game step until the event is cancelled.
    camera->update.Ran();
    CameraApply(*camera, scheduler);
    camera->update.Queue(scheduler, camera, &CameraUpdate, 1);
}

void CameraActivate(void* node, krScheduler& scheduler)
{
    auto* camera = static_cast<krScriptCameraState*>(node);
    // Cancelling first keeps a repeated Activate from leaving two updates queued. The first update
    // is queued with 0, not the 1 that later updates use.
    camera->update.Cancel(scheduler);
    if (krScriptCameraHost* cameras = CamerasOf(scheduler)) cameras->SetScriptedCamera(camera);
    camera->update.Queue(scheduler, camera, &CameraUpdate, 0);
}

// The cameras keep the last transform and field of view.
void CameraDeactivate(void* node, krScheduler& scheduler)
{
    auto* camera = static_cast<krScriptCameraState*>(node);
    // Gives up the slot and stops the updates, then applies once more so the cameras end at the
    // current Matrix and FOV.
    camera->ReleaseSlot(scheduler);
    camera->update.Cancel(scheduler);
    CameraApply(*camera, scheduler);
}

} // namespace

const krScriptNodeType& ScriptCameraType()
{
    static const krScriptCallPinIn callIns[] = {{"Activate", &CameraActivate},
                                                {"Deactivate", &CameraDeactivate}};
    // Data-ins are bound by offset into krScriptCameraState, so matrix and fov must stay
    // krScriptDataLink members of that struct.
    static const krScriptDataPinIn dataIns[] = {
        ScriptDataIn("Matrix", offsetof(krScriptCameraState, matrix), krScriptValueType::Matrix34),
        ScriptDataIn("FOV", offsetof(krScriptCameraState, fov), krScriptValueType::Float)};
    static const krScriptNodeType type =
        MakeScriptNodeType<krScriptCameraState>("krScriptCamera", callIns, {}, dataIns, {}, {});
    return type;
}
