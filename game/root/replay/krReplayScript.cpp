#include "game/root/replay/krReplayScript.h"

#include "engine/app/lua/krLuaHost.h"
#include "game/root/replay/krReplay.h"
#include "game/root/replay/krReplaySession.h"

namespace
{
int Seek(lua_State* state)
{
    const float time = float(lua_tonumber(state, 1));
    if (krReplaySession* context = GetReplayScriptContext())
        if (krReplay* player = context->GetReplayPlayer()) player->SeekTo(time);
    return 0;
}
} // namespace

void RegisterReplayScript(krLuaHost& host)
{
    host.Register(&Seek, "seek");
}
