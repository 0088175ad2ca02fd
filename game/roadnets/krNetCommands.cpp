/*
 * Script commands that flip debug-view switches on the game bound with the Lua state, plus one
 * that paints the AI net's track image. The two register functions install the car-net pair or the
 * road-graph set on a host. Switch changes take effect on the next render, when krCarNet and
 * krRoadGraph read them. Every handler returns 0, so no values go back to Lua.
 */
#include "game/roadnets/krNetCommands.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/app/lua/krScriptCommand.h"
#include "game/base/krGameLookups.h"
#include "game/base/krGameWorldAccess.h"
#include "game/base/krRunningGame.h"
#include "game/base/krScriptGame.h"
#include "game/roadnets/krCarNet.h"
#include "game/roadnets/krLevelNets.h"

namespace
{
// The switches of the game bound with the script state; null without one.
krDebugViewSwitches* BoundSwitches(lua_State* state)
{
    krGameLookups* lookups = ScriptGame(state).GetLookups();
    return lookups ? &lookups->debugViews : nullptr;
}

void Toggle(lua_State* state, bool krDebugViewSwitches::*switchOf)
{
    // A pointer to member lets one helper flip any bool switch. Without lookups nothing changes.
    if (krDebugViewSwitches* switches = BoundSwitches(state)) switches->*switchOf = !(switches->*switchOf);
}

int ShowNodesCommand(lua_State* state)
{
    Toggle(state, &krDebugViewSwitches::carNetNodes);
    return 0;
}

// The AI net of the game bound with the script state; without a game, a
// level or a net there is nothing to paint.
int PaintNodesCommand(lua_State* state)
{
    // Argument 1 is used only if lua_isstring accepts it, which numbers also pass. An absent or
    // empty name falls back to TrackImage.TGA.
    const char* given = lua_isstring(state, 1) ? lua_tostring(state, 1) : nullptr;
    const krString name = given && *given ? krString::FromUtf8(given) : krString(u"TrackImage.TGA");
    const krLevelNets* nets = ScriptGame(state).GetLevelNets();
    // Only the AI net is painted, never the traffic net.
    if (nets && nets->CarNet) nets->CarNet->PaintNodes(name);
    return 0;
}

int ShowRoadCommand(lua_State* state)
{
    Toggle(state, &krDebugViewSwitches::road);
    return 0;
}

int AnimateGrowCommand(lua_State* state)
{
    Toggle(state, &krDebugViewSwitches::roadGrow);
    return 0;
}

// Also "calcpath": the graph computes no path.
int AnimateWeightCommand(lua_State* state)
{
    Toggle(state, &krDebugViewSwitches::roadWeight);
    // Each call also inverts the sweep direction. For example, weight off and falling false become
    // weight on and falling true, so the sweep starts moving down.
    Toggle(state, &krDebugViewSwitches::roadWeightFalling);
    return 0;
}

constexpr krScriptCommand kCarNetCommands[] = {{"shownodes", &ShowNodesCommand},
                                               {"paintnodes", &PaintNodesCommand}};
constexpr krScriptCommand kRoadGraphCommands[] = {{"showroad", &ShowRoadCommand},
                                                  {"animategrow", &AnimateGrowCommand},
                                                  {"animateweight", &AnimateWeightCommand},
                                                  {"calcpath", &AnimateWeightCommand}};
} // namespace

void krRegisterCarNetCommands(krLuaHost* host)
{
    // A null host registers nothing.
    if (host) RegisterScriptCommands(*host, kCarNetCommands);
}

void krRegisterRoadGraphCommands(krLuaHost* host)
{
    if (host) RegisterScriptCommands(*host, kRoadGraphCommands);
}
