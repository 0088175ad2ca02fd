/*
 * Script functions over a level's visibility data: each reads its optional argument, looks the
 * scene up through the game's lookups, then calls the placement, compile, merge, save or clear
 * routine. With no live scene, each prints a message naming the command and changes nothing. Every
 * function returns 0, so none leaves results for the script. RegisterVisCommands records the
 * scene's handle for these lookups and, only when a script host exists and debug mode is on,
 * installs the table of names.
 */
#include "viscompiler/krVisCommands.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/app/lua/krScriptCommand.h"
#include "engine/app/commands/krAppSettings.h"
#include "engine/core/console/krConsoleHub.h"
#include "game/base/krGameLookups.h"
#include "game/base/krRunningGame.h"
#include "game/base/krScriptGame.h"
#include "game/world/krRacingScene.h"
#include "viscompiler/krVisCompile.h"
#include "viscompiler/krVisPlacement.h"

// Each function reads its arguments before the work, which raises no script
// error (see krLua.h).
namespace
{
// The merge scales its reach by 2.1 once more; both stay, since the node sets
// of existing levels were merged that way.
constexpr float kMergeScale = 2.1f;

// The scene a command works on is the one its game registered last, looked up
// by handle so that it never dangles.
krRacingScene* SceneFor(lua_State* state, const char* command)
{
    // A game without lookups has no scene, which gives the same refusal as a stale handle.
    const krGameLookups* lookups = ScriptGame(state).GetLookups();
    krRacingScene* scene = lookups ? krRacingScene::FromHandle(lookups->visCommandScene) : nullptr;
    if (!scene) krConsoleHub::Printf("%hs: no level is loaded", command);
    return scene;
}

// Only stack slot 1 is read, and Lua counts a numeric string as a number; anything else, or no
// argument at all, gives the fallback.
float NumberOr(lua_State* state, float fallback)
{
    return lua_isnumber(state, 1) ? float(lua_tonumber(state, 1)) : fallback;
}

int TrafficVis(lua_State* state)
{
    const float spacing = NumberOr(state, 50.0f);
    if (krRacingScene* scene = SceneFor(state, "trafficvis")) GenerateTrafficVisNodes(*scene, spacing);
    return 0;
}

int GridVis(lua_State* state)
{
    const float spacing = NumberOr(state, 250.0f);
    if (krRacingScene* scene = SceneFor(state, "gridvis")) GenerateGridVisNodes(*scene, spacing);
    return 0;
}

int CamVis(lua_State* state)
{
    if (krRacingScene* scene = SceneFor(state, "camvis")) AddCameraVisNode(*scene);
    return 0;
}

int VisEnable(lua_State* state)
{
    // A number sets the switch, nonzero meaning on; without one the command toggles it, so
    // "visenable 0" turns it off and a bare "visenable" flips it.
    const bool given = lua_isnumber(state, 1);
    const bool on = given && lua_tonumber(state, 1) != 0.0;
    if (krRacingScene* scene = SceneFor(state, "visenable"))
        scene->visibilityEnabled = uint8_t(given ? on : !scene->visibilityEnabled);
    return 0;
}

int VisSplit(lua_State* state)
{
    const float distance = NumberOr(state, 50.0f);
    if (krRacingScene* scene = SceneFor(state, "vissplit")) SplitVisNodes(*scene, distance);
    return 0;
}

int VisCompile(lua_State* state)
{
    // true includes the level objects' tests, while nodeviscompile passes false to leave them out.
    if (krRacingScene* scene = SceneFor(state, "viscompile")) CompileVisData(*scene, true);
    return 0;
}

int NodeVisCompile(lua_State* state)
{
    if (krRacingScene* scene = SceneFor(state, "nodeviscompile")) CompileVisData(*scene, false);
    return 0;
}

int VisMerge(lua_State* state)
{
    const float distance = NumberOr(state, 50.0f);
    // The distance is scaled before the merge, so the default 50 reaches the merge as 105.
    if (krRacingScene* scene = SceneFor(state, "vismerge")) MergeVisNodes(*scene, distance * kMergeScale);
    return 0;
}

// A null name saves to Maps\World.KRV; the refusal message always says vissave.
void SaveAs(lua_State* state, const char* name)
{
    if (krRacingScene* scene = SceneFor(state, "vissave"))
        WriteVisData(*scene, name ? krString::FromUtf8(name) : krString(u"Maps\\World.KRV"));
}

int VisSave(lua_State* state)
{
    // Only a real string names the file; a number argument falls back to the default path rather
    // than being converted.
    SaveAs(state, lua_type(state, 1) == LUA_TSTRING ? lua_tostring(state, 1) : nullptr);
    return 0;
}

int ShowVisNodes(lua_State* state)
{
    // No argument is read; each call flips the display.
    if (krRacingScene* scene = SceneFor(state, "showvisnodes")) scene->showVisNodes = !scene->showVisNodes;
    return 0;
}

int VisClear(lua_State* state)
{
    if (krRacingScene* scene = SceneFor(state, "visclear")) ClearVisNodes(*scene);
    return 0;
}

// Script name to function; RegisterScriptCommands receives the whole table at once.
constexpr krScriptCommand kVisCommands[] = {
    {"trafficvis", &TrafficVis},     {"gridvis", &GridVis},
    {"camvis", &CamVis},             {"visenable", &VisEnable},
    {"vissplit", &VisSplit},         {"viscompile", &VisCompile},
    {"nodeviscompile", &NodeVisCompile}, {"vismerge", &VisMerge},
    {"vissave", &VisSave},           {"showvisnodes", &ShowVisNodes},
    {"visclear", &VisClear},
};
} // namespace

void RegisterVisCommands(krRacingScene& scene, krRunningGame& game)
{
    // Commands a debug session registered for an earlier level work on this one.
    if (krGameLookups* lookups = game.GetLookups()) lookups->visCommandScene = scene.GetHandle();
    // The handle is recorded before this check, so it is updated even when debug mode is off and
    // the commands were registered for an earlier level.
    if (scriptHost && krAppSettings::Global().debugMode) RegisterScriptCommands(*scriptHost, kVisCommands);
}
