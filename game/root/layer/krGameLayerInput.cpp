/*
 * Handles each frame's input for the game layer. It reports the menu keys to the Lua host, lets an
 * enabled menu process input and sends krUserInput to listeners, then stops if paused. In debug
 * mode it runs the sun, selection and camera-mode tools, then edits the first car's settings for
 * the current camera mode, then flies the free camera. It also defines ChangeFovByKeys, which the
 * free camera shares.
 */
#include "engine/app/commands/krAppSettings.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/devices/input/krInput.h"
#include "engine/menu/krMenu.h"
#include "engine/runtime/krEngine.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/camera/krCameraModeKeys.h"
#include "game/camera/krEntityCamera.h"
#include "game/menus/krKeyBindingTable.h"
#include "game/root/layer/krGameLayer.h"
#include "game/root/layer/krGameLayerControls.h"

namespace
{
// The two mouse-look modes: they are edited outside camera edit mode, and their rotation is held
// back by the tilt check.
constexpr int32_t kMouseLookModes[] = {10, 11};
// F1 to F10 choose this mode instead of 0 to 9 when the camera has no target.
constexpr int32_t kNoTargetMode = 13;
// A tenth of kMouseTurn, for finer turning in camera edit mode.
constexpr float kEditModeMouseTurn = 0.00175f;
constexpr float kOffsetSpeed = 10.0f;
// Radians per second; holding a key for one second changes the fov by about 28.6°.
constexpr float kFovSpeed = 0.5f;
// Below this height of the rotated Z axis the mouse-look camera may not tilt.
constexpr float kMinForwardHeight = -0.1f;

bool IsMouseLookMode(int32_t mode)
{
    return mode == kMouseLookModes[0] || mode == kMouseLookModes[1];
}

const char* ScriptBool(bool value)
{
    return value ? "true" : "false";
}

// Sends MenuKeyDown(index, pressed, down) for each menu key, then MenuInput with dt divided by the
// time factor; dt 0.01 at factor 0.5 gives 0.02. Does nothing without a host.
void ReportMenuKeys(krLuaHost* host, float dt, float timeFactor)
{
    if (!host) return;
    for (int32_t i = 0; i < kMenuKeyCount; ++i)
    {
        const krKeyBinding& key = MenuKey(i);
        host->Runf(0, "MenuKeyDown(%d, %s, %s)", i, ScriptBool(key.WasPressed()), ScriptBool(key.IsDown()));
    }
    host->Runf(0, "MenuInput(%f)", double(dt / timeFactor));
}

// The camera modes of the function keys: F1 to F10 choose 0 to 9, or the
// no-target mode for a camera without a target.
void ChooseCameraMode(krInput& input, krEntityCamera& camera)
{
    // Every held key calls SetMode, so with several held the highest n wins.
    for (int32_t n = 0; n < kCameraModeKeys; ++n)
        if (input.IsDown(CameraModeKey(n))) camera.SetMode(camera.targetId != 0 ? n : kNoTargetMode);
}
} // namespace

// The field of view keys of the camera tools; each change is reported.
void ChangeFovByKeys(krInput& input, krEntityCamera& camera, float dt)
{
    // The codes are looked up once, on the first call.
    static const int32_t narrow = GameKeyCode(u"KRK_KPPLUS");
    static const int32_t widen = GameKeyCode(u"KRK_KPMINUS");
    // Keypad plus narrows and minus widens; with both held the changes cancel but two lines are
    // printed.
    for (const auto& [key, sign] : {std::pair{narrow, -1.0f}, std::pair{widen, 1.0f}})
    {
        if (!input.IsDown(key)) continue;
        camera.SetFov(camera.fov + sign * kFovSpeed * dt);
        krConsoleHub::Printf("FOV = %.2f", double(camera.fov * kRadiansToDegrees));
    }
}

void krGameLayer::Input(float dt)
{
    ReportMenuKeys(Services().ScriptHost(), dt, engine_.GetTimeFactor());
    krMenu* menu = krAppSettings::Global().currentMenu.get();
    if (menu && menu->enabled) menu->ProcessInput();

    // The second field is the frame rate, for example 50 at dt 0.02.
    krUserInputData userInput{dt, 1.0f / dt, 1};
    InputListeners.Send<krUserInput>(userInput);
    // Listeners get input even while paused; the camera tools do not.
    if (Paused) return;

    krInput* input = engine_.GetInput();
    krEntityCamera* camera = FirstCamera();
    if (!input || !camera) return;
    const bool debug = krAppSettings::Global().debugMode;
    if (debug)
    {
        if (LensFlareEditMode) TurnSun(dt);
        if (MissionEditorMode) PlaceSelection(dt);
        ChooseCameraMode(*input, *camera);
    }
    // Runs outside debug mode too, for mouse turning; debug gates only its offset keys.
    EditCameraSettings(dt, debug);
    if (debug && camera->mode == krEntityCamera::kFreeCameraMode) FlyFreeCamera(dt);
}

void krGameLayer::EditCameraSettings(float dt, bool debug)
{
    krEntityCamera& camera = *FirstCamera();
    const int32_t mode = camera.mode;
    // In camera edit mode any mode up to 11 is edited. Otherwise only the mouse-look modes are
    // edited.
    if (CameraEditMode ? mode > 11 : !IsMouseLookMode(mode)) return;
    krMessageReceiver* car = FirstCar();
    if (!car) return;
    krCamEditData edit{mode, nullptr};
    // The first car hands out the settings of this mode through krCamEdit; a zero result or null
    // settings means there is nothing to edit.
    if (krSendMessage<krCamEdit>(*car, edit) == 0 || !edit.settings) return;
    krCamMode& settings = *edit.settings;
    krInput& input = *engine_.GetInput();

    const float k = CameraEditMode ? kEditModeMouseTurn : kMouseTurn;
    const krVertex mouse = input.GetMouseDelta(0);
    const krQuaternion before = settings.rotation;
    // Turns multiply on the left, yaw first then pitch, unlike the free camera's right-hand turns.
    krQuaternion q = AxisTurn(krAxis::Y, mouse.x * k) * before;
    q = AxisTurn(krAxis::X, -mouse.y * k) * q;
    const krMatrix33 r = q.ToMatrix();
    // In mouse-look modes the turn is rejected, keeping the old rotation, when entry [1][1] is
    // below 0 or [1][2] is below kMinForwardHeight.
    const bool tooSteep = IsMouseLookMode(mode) && (r.m[1][1] < 0.0f || r.m[1][2] < kMinForwardHeight);
    settings.rotation = tooSteep ? before : q;

    if (!debug) return;
    static const int32_t leftShift = GameKeyCode(u"KRK_LSHIFT");
    static const int32_t rightShift = GameKeyCode(u"KRK_RSHIFT");
    // Holding either Shift edits lookOffset instead of offset.
    krVertex& edited =
        input.IsDown(leftShift) || input.IsDown(rightShift) ? settings.lookOffset : settings.offset;
    float* offset[3] = {&edited.x, &edited.y, &edited.z};
    const float s = kOffsetSpeed * dt;
    struct OffsetKey
    {
        int32_t code;
        int axis;
        float change;
    };
    // Built once. Each entry gives a key, an axis index into offset and a sign; opposite keys
    // cancel.
    static const OffsetKey keys[] = {
        {GameKeyCode(u"KRK_KP4"), 0, -1.0f},   {GameKeyCode(u"KRK_KP6"), 0, 1.0f},
        {GameKeyCode(u"KRK_PAGEUP"), 1, 1.0f}, {GameKeyCode(u"KRK_PAGEDOWN"), 1, -1.0f},
        {GameKeyCode(u"KRK_KP8"), 2, 1.0f},    {GameKeyCode(u"KRK_KP2"), 2, -1.0f},
    };
    for (const OffsetKey& key : keys)
        if (input.IsDown(key.code)) *offset[key.axis] += key.change * s;
    static const int32_t zeroKey = GameKeyCode(u"KRK_0");
    // Runs after the key moves, so key 0 wins over Page Up and Page Down on y.
    if (input.IsDown(zeroKey)) edited.y = 0.0f;
    // Changes the camera entity's fov, not the mode settings.
    ChangeFovByKeys(input, camera, dt);
}
