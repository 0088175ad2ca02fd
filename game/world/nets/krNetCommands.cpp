/*
 * Provides console script commands for the nets. Most of them flip static debug switches on
 * krCarNet or krRoadGraph, and "paintnodes" paints the current game's AI net into an image file.
 * Each command returns 0, so it leaves no results on the Lua stack. The two register functions add
 * their constant tables to the script host and do nothing while no host exists.
 */
#include "game/world/nets/krNetCommands.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/app/lua/krScriptCommand.h"
#include "game/base/krGameWorldAccess.h"
#include "game/world/nets/krCarNet.h"
#include "game/world/nets/krLevelNets.h"
#include "game/world/nets/krRoadGraph.h"

namespace
{
int ShowNodesCommand(lua_State*)
{
    krCarNet::ShowNodes = !krCarNet::ShowNodes;
    return 0;
}

// Always the current game's AI net, whichever net registered the command;
// without a game, a layer or a net there is nothing to paint.
int PaintNodesCommand(lua_State* state)
{
    const char* given = lua_isstring(state, 1) ? lua_tostring(state, 1) : nullptr;
    // A missing, non-string or empty first argument falls back to "TrackImage.TGA".
    const krString name = given && *given ? krString::FromUtf8(given) : krString(u"TrackImage.TGA");
    // The net is looked up at call time, so a command registered for an earlier game still reaches
    // the current one.
    const krLevelNets* nets = GameWorld().GetLevelNets();
    if (nets && nets->CarNet) nets->CarNet->PaintNodes(name);
    return 0;
}

int ShowRoadCommand(lua_State*)
{
    krRoadGraph::ShowRoad = !krRoadGraph::ShowRoad;
    return 0;
}

int AnimateGrowCommand(lua_State*)
{
    krRoadGraph::AnimateGrow = !krRoadGraph::AnimateGrow;
    return 0;
}

// Also "calcpath": the graph computes no path.
int AnimateWeightCommand(lua_State*)
{
    krRoadGraph::AnimateWeight = !krRoadGraph::AnimateWeight;
    // Both switches flip together, so they keep the relation they had before the call.
    krRoadGraph::WeightFalling = !krRoadGraph::WeightFalling;
    return 0;
}

constexpr krScriptCommand kCarNetCommands[] = {{"shownodes", &ShowNodesCommand},
                                               {"paintnodes", &PaintNodesCommand}};
// "calcpath" is bound to the same function as "animateweight", so either name toggles the same
// pair of switches.
constexpr krScriptCommand kRoadGraphCommands[] = {{"showroad", &ShowRoadCommand},
                                                  {"animategrow", &AnimateGrowCommand},
                                                  {"animateweight", &AnimateWeightCommand},
                                                  {"calcpath", &AnimateWeightCommand}};
} // namespace

void krRegisterCarNetCommands()
{
    // A null host skips registration silently, and no later call retries it.
    if (scriptHost) RegisterScriptCommands(*scriptHost, kCarNetCommands);
}

void krRegisterRoadGraphCommands()
{
    if (scriptHost) RegisterScriptCommands(*scriptHost, kRoadGraphCommands);
}
