#include "game/root/krGameStartCommandsStandIn.h"

#include "engine/app/lua/krScriptCommand.h"
#include "engine/video/movie/krMoviePlayer.h"

namespace
{

// The script goes on when the movie is over; the player ends with the command.
int PlayMovie(lua_State* state)
{
    const krString name = krString::FromUtf8(luaL_checkstring(state, 1));
    krMoviePlayer player(name);
    player.Enter();
    return 0;
}

constexpr krScriptCommand kGameStartCommands[] = {
    {"PlayMovie", &PlayMovie},
};

} // namespace

void RegisterGameStartCommands(krLuaHost& host)
{
    RegisterScriptCommands(host, kGameStartCommands);
}
