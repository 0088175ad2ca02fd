// The human driver's input step: the camera keys, the look-back key and the
// car's controls (a vehicle that is no car is handed the step).
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/devices/input/krInput.h"
#include "game/ai/krHumanDriver.h"
#include "game/base/krScriptMenus.h"
#include "game/camera/krCameraModeKeys.h"
#include "game/camera/krEntityCamera.h"
#include "game/car/krNewCar.h"

namespace
{

void TellCameraChanged(krLuaHost* host, int32_t mode)
{
    if (host) host->Runf(0, "HUD_CameraChanged(%d)", mode);
}

} // namespace

void krHumanDriver::OnUserInput(krUserInputData& input)
{
    // A script menu that is open owns the keys.
    if (IsScriptMenuOpen(game_.GetScriptHost())) return;
    if (krInput* device = game_.GetInput())
        for (int32_t i = 0; i < kCameraModeKeys; ++i)
            if (device->IsDown(CameraModeKey(i)) && camera)
            {
                camera->SetMode(i);
                TellCameraChanged(game_.GetScriptHost(), i);
            }
    const krPlayerKeys& keys = playerKeys_.Of(playerIndex);
    if (keys.WasPressed(krPlayerKey::ChangeCamera) && camera)
    {
        const int32_t modes = drivingOptions_.Get(game_.GetSettings()).cameraModes;
        camera->SetMode(int32_t((int64_t(camera->mode) + 1) % modes));
        TellCameraChanged(game_.GetScriptHost(), camera->mode);
    }
    if (camera) camera->SetLookBack(keys.IsDown(krPlayerKey::LookBack));
    krMessageReceiver* car = GetCar();
    if (!car) return;
    EnterMessageNameOnce<krHumanInput>();
    krHumanInputData step{&input, enabled, seatIndex};
    if (krNewCar* newCar = GetNewCar())
        DriveCar(*newCar, step);
    else
        krSendMessage<krHumanInput>(*car, step);
}
