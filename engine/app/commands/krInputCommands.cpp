/*
 * Script functions that act on the engine's input device, registered as one table by
 * RegisterInputCommands. Each looks up the device on every call and does nothing without one,
 * except GetPressure, which then returns 0.
 */
#include "engine/app/commands/krInputCommands.h"

#include "engine/app/lua/krScriptCommand.h"
#include "engine/app/scripttypes/krScriptType.h"
#include "engine/devices/input/krDirectInputDevice.h"
#include "engine/runtime/krEngine.h"

namespace
{

int SetActiveJoystick(lua_State* state)
{
    const int32_t joystick = CheckScriptInt(state, 1);
    if (krInput* input = krEngine::Global().GetInput()) input->SetActiveJoystick(joystick);
    return 0;
}

int GetPressure(lua_State* state)
{
    const int32_t code = CheckScriptInt(state, 1);
    krInput* input = krEngine::Global().GetInput();
    // Exactly one number is always pushed, so the script gets 0.0 when there is no input device.
    lua_pushnumber(state, input ? input->GetValue(code) : 0.0f);
    return 1;
}

int CalibrateSixense(lua_State*)
{
    // Only a DirectInput device can calibrate; other device kinds, or none, ignore the call.
    if (auto* device = dynamic_cast<krDirectInputDevice*>(krEngine::Global().GetInput()))
        device->CalibrateMotionControllers();
    return 0;
}

// GetPressure is listed under two names so scripts may use either spelling.
constexpr krScriptCommand kInputCommands[] = {
    {"set_activejoystick", &SetActiveJoystick},
    {"getpressure", &GetPressure},
    {"GetPressure", &GetPressure},
    {"CalibrateSixense", &CalibrateSixense},
};

} // namespace

void RegisterInputCommands(krLuaHost& host)
{
    RegisterScriptCommands(host, kInputCommands);
}
