// The helicopter's controls: the local player's mouse and keys turned into a
// krChopperInput that the helicopter sends itself when it changes, and the
// handler that keeps the input and fires weapon groups 2 and 4 through the
// turrets.
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/scene/krScene.h"
#include "engine/devices/input/krInput.h"
#include "game/base/krRunningGame.h"
#include "game/base/messages/krTurretMessages.h"
#include "game/camera/krEntityCamera.h"
#include "game/helicopter/krChopper.h"

#include <cstring>

namespace
{
// The mouse's movement in a frame, times this, gives turn and pitch: a move of 10 to the right
// gives a turn of 2.55025.
constexpr float kChopperMouseScale = 0.255025f;
// The camera mode in which the keypad does not climb or descend.
constexpr int32_t kChopperKeypadCameraMode = 13;
// Raw device codes, read through IsDown and WasReleased rather than through the player's bindings.
constexpr int32_t kChopperKeypad1 = 0x4F;
constexpr int32_t kChopperKeypad0 = 0x52;
constexpr int32_t kChopperMouse0 = 0x100;
constexpr int32_t kChopperMouse1 = 0x101;
constexpr int32_t kChopperMouse2 = 0x102;

// The 1 or 0 form that the movement fields of the input take.
float ChopperFlag(bool down)
{
    return down ? 1.0f : 0.0f;
}
} // namespace

krVertex ChopperVirtualScreen(const krPropertyTable& settings)
{
    return {float(settings.Get(u"VirtualRTx").GetInt(800)), float(settings.Get(u"VirtualRTy").GetInt(600)),
            0.0f, 0.0f};
}

void krChopper::OnHumanInput()
{
    if (health == 0.0f) return;
    krInput* device = gameLayer ? gameLayer->GetInput() : nullptr;
    // Without a game or an input device nothing is sent, and input keeps its last value.
    if (!device) return;
    const krVertex mouse = device->GetMouseDelta(0);
    krChopperInputData next;
    // While the right or middle mouse button is held, the mouse does not steer and the cursor is
    // not recentred. turn and pitch keep next's defaults.
    if (!device->IsDown(kChopperMouse1) && !device->IsDown(kChopperMouse2))
    {
        next.turn = mouse.x * kChopperMouseScale;
        // Pitch takes the opposite sign of the vertical mouse movement.
        next.pitch = 0.0f - mouse.y * kChopperMouseScale;
        const krVertex screen = ChopperVirtualScreen(gameLayer->GetSettings());
        // The cursor goes back to the middle of the virtual screen: (400, 300) at the default 800
        // by 600.
        aimCursor[0] = screen.x * 0.5f;
        aimCursor[1] = screen.y * 0.5f;
    }
    // The first local player's bindings.
    const krPlayerKeys& keys = playerKeys_.Of(0);
    next.forward = ChopperFlag(keys.IsDown(krPlayerKey::Forward));
    next.reverse = ChopperFlag(keys.IsDown(krPlayerKey::Reverse));
    next.left = ChopperFlag(keys.IsDown(krPlayerKey::Left));
    next.right = ChopperFlag(keys.IsDown(krPlayerKey::Right));
    // Without a player camera the mode is not the keypad's.
    const krEntityCamera* camera = gameLayer->GetPlayerCamera(0);
    // In camera mode 13, climb and descend keep their defaults whatever the keypad does.
    if (!camera || camera->mode != kChopperKeypadCameraMode)
    {
        next.climb = ChopperFlag(device->IsDown(kChopperKeypad1));
        next.descend = ChopperFlag(device->IsDown(kChopperKeypad0));
    }
    // The gun fires while its button is held. The group shots fire only in the frame their button
    // is released, so holding the button does not repeat a shot.
    next.buttons = uint8_t((device->IsDown(kChopperMouse0) ? krChopperInputData::kGun : 0) |
                           (device->WasReleased(kChopperMouse1) ? krChopperInputData::kGroup2Shot : 0) |
                           (device->WasReleased(kChopperMouse2) ? krChopperInputData::kGroup4Shot : 0) |
                           (keys.IsDown(krPlayerKey::Boost) ? krChopperInputData::kBoost : 0));
    // Nothing is sent when the new input equals the last one byte for byte.
    if (std::memcmp(&next, &input, sizeof(next)) == 0) return;
    // input is set before the send, so a pause that drops the message still stops the same input
    // from being sent again.
    input = next;
    krSendMessage<krChopperInput>(*this, next);
}

void krChopper::OnChopperInput(const krChopperInputData& next)
{
    // While paused the whole message is dropped, shots included.
    if (Game().GetSettings().Get(u"INTPause").GetInt(0) != 0) return;
    input = next;
    // Ammunition goes down only when a turret reports that it fired. A count of 0 stops the group
    // from firing.
    if ((input.buttons & krChopperInputData::kGroup2Shot) && ammo[1] != 0 && FireGroup(2)) --ammo[1];
    if ((input.buttons & krChopperInputData::kGroup4Shot) && ammo[2] != 0 && FireGroup(4)) --ammo[2];
}

bool krChopper::FireGroup(int32_t group)
{
    // entityId starts at 0, so if no turret writes its id, nothing fires.
    krTurretFindData find{group, 0, -1.0f};
    for (krMessageReceiver* turret : turrets)
        turret->HandleMessage(krTurretFind::ClassId, &find, int32_t(sizeof(find)), 0, 0);
    krTurretFireData fire;
    fire.mask = group;
    // The answering turret is looked up by id in the helicopter's own scene. An id not found there
    // means no shot.
    krMessageReceiver* best =
        find.entityId != 0 ? krScene::GetEntity(GetOwnerScene(), find.entityId) : nullptr;
    if (!best) return false;
    best->HandleMessage(krTurretFire::ClassId, &fire, int32_t(sizeof(fire)), 0, 0);
    // The result is only what the chosen turret wrote into fired.
    return fire.fired != 0;
}
