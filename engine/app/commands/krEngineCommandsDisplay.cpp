#include "engine/app/commands/krEngineCommandsList.h"

#include <cmath>

namespace
{

// A number (or numeric text) truncated to 0 switches off, 1 on, any other
// value toggles; no number at all toggles.
bool Switched(lua_State* state, int index, bool on)
{
    if (!lua_isnumber(state, index)) return !on;
    const double value = std::trunc(lua_tonumber(state, index));
    if (value == 0.0) return false;
    if (value == 1.0) return true;
    return !on;
}

} // namespace

namespace krEngineCommand
{

int SwitchEngineFlag(lua_State* state, krEngineFlag flag)
{
    krEngine& engine = krEngine::Global();
    engine.SetFlag(flag, Switched(state, 1, engine.HasFlag(flag)));
    return 0;
}

int Wireframe(lua_State* state)
{
    // Without a video device there is nothing to draw in wireframe.
    if (krVideo* video = krEngine::Global().GetVideo())
        video->Wireframe = Switched(state, 1, video->Wireframe);
    return 0;
}

int TimeScalar(lua_State* state)
{
    const float scale = float(luaL_checknumber(state, 1));
    // Written so that NaN also takes the floor: a frame scaled by it would never end.
    krEngine::Global().SetTimeScale(scale >= 0.01f ? scale : 0.01f);
    return 0;
}

int SleepTime(lua_State* state)
{
    krEngine::Global().SetSleepTime(float(luaL_checknumber(state, 1)));
    return 0;
}

} // namespace krEngineCommand
