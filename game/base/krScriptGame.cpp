/*
 * Binds a running game to a script state and finds it again. When no game is bound, the no-game
 * object is used.
 */
#include "game/base/krScriptGame.h"

#include "game/base/krRunningGame.h"
#include "game/base/krScriptBinding.h"

namespace
{
// The registry key is this address.
constexpr char kScriptGameKey = 0;
} // namespace

void BindScriptGame(lua_State* state, krRunningGame* game)
{
    BindScriptPointer(state, &kScriptGameKey, game);
}

krRunningGame& ScriptGame(lua_State* state)
{
    auto* game = static_cast<krRunningGame*>(ScriptPointer(state, &kScriptGameKey));
    // An unbound state gets the no-game answers instead of a null game.
    return game ? *game : NoRunningGame();
}
