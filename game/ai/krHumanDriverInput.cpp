// The human driver's input step: the camera keys, the look-back key and the
// step handed to the car.
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/core/config/krVariables.h"
#include "engine/devices/input/krInput.h"
#include "game/ai/krHumanDriver.h"
#include "game/base/controls/krKeyControl.h"
#include "game/camera/krEntityCamera.h"

#include <lua5.1/lua.hpp>

namespace
{

constexpr int32_t kFirstFunctionKey = 59; // KRK_F1; KRK_F10 is 68
constexpr int32_t kFunctionKeys = 10;
constexpr int32_t kDefaultCameraModes = 3;

// A script menu is open: keys belong to it.
bool ScriptMenuOpen()
{
    if (!scriptHost) return false;
    lua_State* state = scriptHost->GetState();
    const int top = lua_gettop(state);
    scriptHost->Runf(1, "return ActiveMenu ~= nil");
    const bool open = lua_gettop(state) > top && lua_toboolean(state, -1) != 0;
    lua_settop(state, top);
    return open;
}

// The player's binding of the action, null when it is not registered.
const krKeyBinding* PlayerBinding(const char16_t* action, int32_t player)
{
    return krKeyControl::Find(krString::Format(u"%ls[%d]", action, player));
}

void TellCameraChanged(int32_t mode)
{
    if (scriptHost) scriptHost->Runf(0, "HUD_CameraChanged(%d)", mode);
}

} // namespace

void krHumanDriver::OnUserInput(krUserInputData* input)
{
    if (ScriptMenuOpen()) return;
    if (krInput* device = game_.GetInput())
        for (int32_t i = 0; i < kFunctionKeys; ++i)
            if (device->IsDown(kFirstFunctionKey + i) && camera)
            {
                camera->mode = i;
                TellCameraChanged(i);
            }
    const krKeyBinding* change = PlayerBinding(u"ChangeCameraKey", playerIndex);
    if (change && change->WasPressed() && camera)
    {
        int32_t modes = krVariables.Get(u"NumCameraModes").GetInt(kDefaultCameraModes);
        // Dividing by 0 or cycling through negative modes helps nobody.
        if (modes <= 0) modes = kDefaultCameraModes;
        camera->mode = int32_t((int64_t(camera->mode) + 1) % modes);
        TellCameraChanged(camera->mode);
    }
    const krKeyBinding* lookBack = PlayerBinding(u"LookBackKey", playerIndex);
    if (camera) camera->lookBack = lookBack && lookBack->IsDown();
    krMessageReceiver* car = GetCar();
    if (!car) return;
    EnterMessageNameOnce<krHumanInput>();
    krHumanInputData step{input, enabled, seatIndex};
    krSendMessage<krHumanInput>(*car, step);
}
