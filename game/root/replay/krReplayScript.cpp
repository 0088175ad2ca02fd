#include "game/root/replay/krReplayScript.h"

#include "engine/app/lua/krLuaHost.h"
#include "game/root/context/krGameContext.h"
#include "game/root/replay/krReplay.h"

namespace
{
int Seek(lua_State* state)
{
    const float time = float(lua_tonumber(state, 1));
    if (krGameContext* context = GetReplayScriptContext())
        if (context->replayPlayer) context->replayPlayer->SeekTo(time);
    return 0;
}
} // namespace

void RegisterReplayScript(krLuaHost& host)
{
    host.Register(&Seek, "seek");
}
