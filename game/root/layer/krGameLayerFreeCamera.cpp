/*
 * Developer controls for the first camera slot. FlyFreeCamera turns and moves the camera's
 * freeOrientation and freePosition with mouse, gamepad and keys, then applies the field-of-view
 * keys and syncs the camera. PlaceSelection drops, puts, fetches and nudges the editor's selected
 * entities by sending trigger records that carry the free pose with its orientation conjugated.
 * Receivers write answers back into the same records. TurnSun rotates the sky's flare direction
 * with keypad keys. krGameLayer::Input calls all three, and only in debug mode.
 */
#include "editor/krEditorGame.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krMathOrientation.h"
#include "engine/core/scene/krScene.h"
#include "engine/devices/input/krInput.h"
#include "engine/runtime/krEngine.h"
#include "engine/viewray/krViewRay.h"
#include "game/camera/krEntityCamera.h"
#include "game/fx/environment/krSky.h"
#include "game/missions/krTriggerMessages.h"
#include "game/root/layer/krGameLayer.h"
#include "game/root/layer/krGameLayerControls.h"

#include <algorithm>

// Defined in krGameLayerInput.cpp; its keypad plus and minus keys change the camera's fov after
// each free-camera move.
void ChangeFovByKeys(krInput& input, krEntityCamera& camera, float dt);

namespace
{
// A field of view of 75 degrees turns at the base speed.
constexpr float kBaseFov = 1.3089969f;
// The mouse wheel (mouse.z) rolls at 1/25 of the mouse-look turn rate.
constexpr float kWheelRollDivisor = 25.0f;
// The default free-camera speed in units per second, since FlyFreeCamera scales the speed by dt.
constexpr float kSlowSpeed = 75.0f;
// When CAMERA_SPEED2 is unset, the fast speed is this times the slow one, for example 25 × 75 =
// 1875.
constexpr float kBoostFactor = 25.0f;
// The furthest distance below the camera at which a Backspace drop looks for ground.
constexpr float kDropLength = 50000.0f;
// Nudge units per second; at dt 0.02 a held key moves an entity 0.2.
constexpr float kNudgeSpeed = 10.0f;
// The sun turns a third of a radian per second.
constexpr float kSunTurnDivisor = 3.0f;

// An analog value in the positive direction minus the negative one; both fully pressed give 0.
float Axis(krInput& input, const char16_t* positive, const char16_t* negative)
{
    return input.GetValue(GameKeyCode(positive)) - input.GetValue(GameKeyCode(negative));
}

// Digital 1 or 0, so differences of two keys give -1, 0 or 1.
float Held(krInput& input, const char16_t* key)
{
    return input.IsDown(GameKeyCode(key)) ? 1.0f : 0.0f;
}

// Sends the message to every entity the editor selected, in the scene it selected them in.
template <class M> void SendToSelection(typename M::Payload& record)
{
    const krEditorPublished& selected = PublishedEditorSelection();
    // Ids with no entity in the selected scene are skipped.
    for (const int32_t id : selected.ids)
        if (krMessageReceiver* entity = krScene::GetEntity(selected.scene, id))
            krSendMessage<M>(*entity, record);
}

// The record is passed by reference so a receiver can write into it; PlaceSelection reads the pose
// back after sending.
template <class M> void SendToEntity(const krScene* scene, int32_t id, typename M::Payload& record)
{
    if (krMessageReceiver* entity = krScene::GetEntity(scene, id)) krSendMessage<M>(*entity, record);
}
} // namespace

void krGameLayer::FlyFreeCamera(float dt)
{
    krInput& input = *engine_.GetInput();
    krEntityCamera& camera = *FirstCamera();
    krQuaternion& q = camera.freeOrientation;
    // Mouse turn shrinks with the field of view: at 75° s is 0.0175 rad per unit, and at 37.5° it
    // is half that.
    const float s = camera.fov / kBaseFov * kMouseTurn;
    // Turning happens only while the MOUSELOCK setting reads 0.
    if (GetSettings().Get(u"MOUSELOCK").GetInt(0) == 0)
    {
        const krVertex mouse = input.GetMouseDelta(0);
        // Each turn multiplies q on the right, so it is about the camera's current axes, applied
        // as yaw, then pitch, then roll.
        q = q * AxisTurn(krAxis::Y, -mouse.x * s);
        q = q * AxisTurn(krAxis::X, mouse.y * s);
        q = q * AxisTurn(krAxis::Z, -mouse.z * s / kWheelRollDivisor);
        const float px = Axis(input, u"KRK_XBOX0_RTHUMB_RIGHT", u"KRK_XBOX0_RTHUMB_LEFT");
        const float py = Axis(input, u"KRK_XBOX0_RTHUMB_DOWN", u"KRK_XBOX0_RTHUMB_UP");
        // The right trigger slows the stick turn: released gives 4, fully pressed gives 1, half
        // pressed gives 2.5.
        const float f = 4.0f - 3.0f * input.GetValue(GameKeyCode(u"KRK_XBOX0_RIGHTTRIGGER"));
        q = q * AxisTurn(krAxis::Y, -px * f * s);
        q = q * AxisTurn(krAxis::X, py * f * s);
    }

    const float slow = GetSettings().Get(u"CAMERA_SPEED1").GetFloat(kSlowSpeed);
    const float fast = GetSettings().Get(u"CAMERA_SPEED2").GetFloat(kBoostFactor * slow);
    // Shift or the left trigger, whichever is stronger, blends from slow to fast; with 75 and 1875
    // and boost 0.5 the step is 975 × dt.
    const float boost = std::clamp(std::max(input.GetValue(GameKeyCode(u"KRK_LSHIFT")),
                                            input.GetValue(GameKeyCode(u"KRK_XBOX0_LEFTTRIGGER"))),
                                   0.0f, 1.0f);
    const float d = (slow + (fast - slow) * boost) * dt;
    // Rows 0 and 2 of the rotation serve as side and back directions; W gives alongBack -1 and so
    // moves against the back row.
    const krVertex side = RotationRow(q, 0);
    const krVertex back = RotationRow(q, 2);
    krVertex& p = camera.freePosition;
    const float alongBack = Held(input, u"KRK_S") - Held(input, u"KRK_W");
    const float alongSide = Held(input, u"KRK_A") - Held(input, u"KRK_D");
    const float sx = Axis(input, u"KRK_XBOX0_LTHUMB_LEFT", u"KRK_XBOX0_LTHUMB_RIGHT");
    const float sy = Axis(input, u"KRK_XBOX0_LTHUMB_DOWN", u"KRK_XBOX0_LTHUMB_UP");
    // Keyboard and stick add without normalising, so W and D together move √2 × d and key plus
    // stick can reach 2 × d.
    const krVertex move = back * (alongBack + sy) + side * (alongSide + sx);
    p.x += move.x * d;
    // Keypad 1 and 0 move straight along world y, whatever the orientation.
    p.y += move.y * d + (Held(input, u"KRK_KP1") - Held(input, u"KRK_KP0")) * d;
    p.z += move.z * d;

    ChangeFovByKeys(input, camera, dt);
    // Called last, after every change this frame to freePosition, freeOrientation and fov.
    camera.SyncFreeCamera();
}

void krGameLayer::PlaceSelection(float dt)
{
    krInput& input = *engine_.GetInput();
    krEntityCamera& camera = *FirstCamera();
    const krVertex p = camera.freePosition;
    // All records carry the conjugate of the free orientation; the Home/End fetch conjugates the
    // answer back.
    const krQuaternion qc = camera.freeOrientation.Conjugate();
    // Holding Insert sets this flag in every record sent this frame.
    const uint8_t insert = input.IsDown(GameKeyCode(u"KRK_INSERT")) ? 1 : 0;

    // The checks use IsDown, so each action is sent every frame while its key is held.
    if (input.IsDown(GameKeyCode(u"KRK_BACKSPACE")))
    {
        // Without a ViewRay or a hit, the drop uses the camera's own pose.
        krTriggerSendOrientationData drop{p, qc, camera.fov, insert};
        if (ViewRay)
        {
            ViewRay->Set(p, krVertex{0.0f, -1.0f, 0.0f, 0.0f});
            ViewRay->targetGeometry = nullptr;
            if (ViewRay->Cast(kDropLength))
            {
                // On a hit within kDropLength straight down, the entity goes to the hit point. Its
                // orientation is built from the camera's back row and the surface normal.
                drop.position = ViewRay->hitPosition;
                const krMatrix33 m =
                    OrientationFromTwoVectors(RotationRow(camera.freeOrientation, 2), ViewRay->hitNormal);
                drop.orientation.FromMatrix(m);
            }
        }
        SendToSelection<krTriggerSendOrientation>(drop);
    }
    if (input.IsDown(GameKeyCode(u"KRK_EQUALS")))
    {
        krTriggerSendOrientationData put{p, qc, camera.fov, insert};
        SendToSelection<krTriggerSendOrientation>(put);
    }
    // Home sends flag 0 and End sends flag 1. The record starts as the camera pose, so if no
    // entity answers, the camera ends where it was.
    const bool home = input.IsDown(GameKeyCode(u"KRK_HOME"));
    if (home || input.IsDown(GameKeyCode(u"KRK_END")))
    {
        krTriggerOrientationData fetch{p, qc, uint8_t(home ? 0 : 1)};
        // With several selected entities, each one writes into the same record, so the last one in
        // ids decides the camera pose.
        SendToSelection<krTriggerOrientation>(fetch);
        camera.SetFreePose(fetch.position, fetch.orientation.Conjugate());
    }

    // Keypad keys nudge along world x and z; y moves only while right Control is held.
    const float dx = Held(input, u"KRK_KP6") - Held(input, u"KRK_KP4");
    const float dz = Held(input, u"KRK_KP8") - Held(input, u"KRK_KP2");
    const float dy = input.IsDown(GameKeyCode(u"KRK_RCONTROL"))
                         ? Held(input, u"KRK_KPMINUS") - Held(input, u"KRK_KPPLUS")
                         : 0.0f;
    const float step = kNudgeSpeed * dt;
    const krEditorPublished& selected = PublishedEditorSelection();
    if ((dx == 0.0f && dy == 0.0f && dz == 0.0f) || selected.ids.empty()) return;
    const krScene* scene = selected.scene;
    for (const int32_t id : selected.ids)
    {
        // Each entity is first asked for its pose. That pose is moved by step and sent back with
        // the camera's fov.
        krTriggerOrientationData pose{p, qc, insert};
        SendToEntity<krTriggerOrientation>(scene, id, pose);
        krVertex moved = pose.position;
        moved.x += dx * step;
        moved.y += dy * step;
        moved.z += dz * step;
        krTriggerSendOrientationData nudge{moved, pose.orientation, camera.fov, insert};
        SendToEntity<krTriggerSendOrientation>(scene, id, nudge);
    }
}

void krGameLayer::TurnSun(float dt)
{
    krSky* sky = krSky::GetCurrent(Context->MissionContext());
    if (!sky) return;
    krInput& input = *engine_.GetInput();
    // The turn is dt/3 radians, for example 0.01 rad at dt 0.03.
    const float a = dt / kSunTurnDivisor;
    const struct
    {
        const char16_t* key;
        krAxis axis;
        float angle;
    } turns[] = {{u"KRK_KP4", krAxis::Y, -a},
                 {u"KRK_KP6", krAxis::Y, a},
                 {u"KRK_KP8", krAxis::Z, a},
                 {u"KRK_KP2", krAxis::Z, -a}};
    for (const auto& turn : turns)
    {
        // Keys apply in table order; opposite keys held together undo each other's turn.
        if (!input.IsDown(GameKeyCode(turn.key))) continue;
        const krMatrix33 r = AxisTurn(turn.axis, turn.angle).ToMatrix();
        const krVertex v = sky->flareDirection;
        // Multiplies the flare direction by the turn matrix row by row, with w set to 0.
        sky->flareDirection = {r.m[0][0] * v.x + r.m[0][1] * v.y + r.m[0][2] * v.z,
                               r.m[1][0] * v.x + r.m[1][1] * v.y + r.m[1][2] * v.z,
                               r.m[2][0] * v.x + r.m[2][1] * v.y + r.m[2][2] * v.z, 0.0f};
    }
}
