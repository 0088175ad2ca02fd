/*
 * Draws a frame for the game layer. It clears, sends pre-render to the command layer's listeners,
 * and draws the world through the first camera unless an enabled menu hides it. It then sends
 * post-render, draws the menu, and shows the camera position when VISUALDEBUG allows. RenderCamera
 * pushes camera constants, sets the viewport, collects and renders passes, and lets RenderWorld
 * finish the frame. RenderWorld also draws editor triggers and camera-edit lines before the
 * constants are popped.
 */
#include "editor/CRelationalEditorDoc.h"
#include "engine/app/commands/krAppSettings.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/base/krAssert.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"
#include "engine/menu/krDialog.h"
#include "engine/menu/krMenu.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/camera/krEntityCamera.h"
#include "game/missions/krTriggerMessages.h"
#include "game/root/layer/krGameLayer.h"
#include "game/world/krCameraConstants.h"

namespace
{
constexpr int32_t kClearAll = 7;
// RenderWorld gives each pass below this a one-bit mask, which fits in 32 bits.
constexpr int32_t kPassCount = 32;
constexpr float kPostHeight = 10.0f;

// Rotates the offset by the car's orientation and adds the car position.
krVertex Transform(const krMatrix33& r, const krVertex& p, const krVertex& offset)
{
    return p + r * offset;
}

krVertex Raised(krVertex p)
{
    p.y += kPostHeight;
    return p;
}
} // namespace

bool krGameLayer::IsCovered() const
{
    const krMenu* menu = krAppSettings::Global().currentMenu.get();
    return menu && menu->enabled && MenuStackHidesWorld(menu->stack);
}

void krGameLayer::Render()
{
    KR_ASSERT_MAIN_THREAD();
    krVideo* video = engine_.GetVideo();
    if (video)
    {
        const krColor black{0.0f, 0.0f, 0.0f, 0.0f};
        video->Clear(kClearAll, &black, 1.0f, 0);
    }
    const bool covered = IsCovered();
    // The phase messages go to the newest layer's listeners, as the commands see it.
    krLuaHost* host = Services().ScriptHost();
    krGameLayer* current = host ? CommandLayer(host->GetState()) : nullptr;
    // Falls back to this layer when there is no host or no command layer.
    if (!current) current = this;
    krRenderPhaseData phase{};
    current->RenderListeners.Send<krPreRender>(phase);
    if (!covered)
    {
        const int32_t passes[2] = {0, kPassCount};
        RenderCamera(FirstCamera(), passes);
    }
    krRenderPhaseData after{};
    current->RenderListeners.Send<krPostRender>(after);
    // A current menu is drawn whether or not it is enabled.
    if (krMenu* menu = krAppSettings::Global().currentMenu.get())
    {
        const float origin[2] = {0.0f, 0.0f};
        menu->Render(origin);
    }

    krEntityCamera* camera = FirstCamera();
    // The text shows unless VISUALDEBUG reads 0.
    if (GetSettings().Get(u"VISUALDEBUG").GetInt(1) == 0 || !camera) return;
    if (krSpriteRenderer* sprites = engine_.GetSpriteRenderer())
    {
        const krString text = krString::Format(u"CamPos = %.2f, %.2f, %.2f", double(camera->position.x),
                                               double(camera->position.y), double(camera->position.z));
        const float position[2] = {20.0f, 20.0f};
        sprites->DrawTextEx(text, engine_.GetDefaultFont(), 0x21, position, 9, &krColor::White,
                            GetSpriteAlphaShader());
    }
}

void krGameLayer::RenderCamera(krEntityCamera* camera, const int32_t passRange[2])
{
    if (!camera)
    {
        // Without a camera the passes still render, with no collect, constants or editor drawing.
        World->RenderPasses(nullptr, passRange, &World->mainVisibleSet);
        return;
    }
    krShaderParams& params = *WorldParams;
    PushCameraConstants(params, krCameraConstants::From(*camera));
    if (krVideo* video = engine_.GetVideo())
    {
        const float screen[4] = {0.0f, 0.0f, float(video->Width), float(video->Height)};
        video->SetViewport(WorldParams, screen, 0.0f, 1.0f);
    }
    World->Collect(camera);
    World->RenderPasses(camera, passRange, &World->mainVisibleSet);
    // Runs before the pop, so editor and edit-line drawing sees this camera's constants.
    RenderWorld(camera);
    PopCameraConstants(params);
}

void krGameLayer::RenderWorld(krEntityCamera* camera)
{
    World->FinishFrame(camera);
    krScene* edited = MissionEditorMode ? CurrentEditorScene() : nullptr;
    if (edited)
    {
        static const int32_t style = GetShaderStyleId(krString(u"RenderWorld"));
        for (int32_t pass = 0; pass < kPassCount; ++pass)
        {
            // Triggers are asked once per pass with that pass's bit, for example pass 3 with mask
            // 8.
            krTriggerRenderData record{FirstCamera(), pass, int32_t(1u << pass), style};
            edited->Broadcast<krTriggerRender>(record);
        }
    }
    if (CameraEditMode) DrawCameraEditLines(FirstCamera());
}

void krGameLayer::DrawCameraEditLines(krEntityCamera* camera)
{
    krVideo* video = engine_.GetVideo();
    // No lines in free-camera mode, without a video device or without a car.
    if (!camera || camera->mode == krEntityCamera::kFreeCameraMode || !video) return;
    krMessageReceiver* car = FirstCar();
    if (!car) return;
    krCamEditData edit{camera->mode, nullptr};
    if (krSendMessage<krCamEdit>(*car, edit) == 0 || !edit.settings) return;
    const krCamMode settings = *edit.settings;
    // If the car does not answer krOrientation, the pose stays value-initialised.
    krOrientationData pose{};
    krSendMessage<krOrientation>(*car, pose);
    const krMatrix33 r = pose.orientation.ToMatrix();
    const krVertex from = Transform(r, pose.position, settings.offset);
    const krVertex target = Transform(r, pose.position, settings.lookOffset);
    // A red post at the camera point, a white line to the look target, and a blue post at the
    // target.
    video->DrawLine(from, Raised(from), krColor{1.0f, 0.0f, 0.0f, 1.0f});
    video->DrawLine(from, target, krColor{1.0f, 1.0f, 1.0f, 1.0f});
    video->DrawLine(target, Raised(target), krColor{0.0f, 0.0f, 1.0f, 1.0f});
}
