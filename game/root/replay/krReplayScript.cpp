/*
 * Exposes replay seeking to Lua. The registered function takes its first argument as seconds and
 * seeks the replay player of the script's game, returning no values.
 */
#include "game/root/replay/krReplayScript.h"

#include "engine/app/lua/krLuaHost.h"
#include "game/base/krRunningGame.h"
#include "game/base/krScriptGame.h"
#include "game/root/replay/krReplay.h"

namespace
{
int Seek(lua_State* state)
{
    // lua_tonumber gives 0 for an argument that is not a number, which seeks to the start.
    const float time = float(lua_tonumber(state, 1));
    if (krReplay* player = ScriptGame(state).GetReplayPlayer()) player->SeekTo(time);
    return 0;
}
} // namespace

void RegisterReplayScript(krLuaHost& host)
{
    host.Register(&Seek, "seek");
}
