/*
 * Registers the game-start Lua commands and the script types and kinds they rely on. Each command
 * finds the game house or root from the Lua state, prints a console line when there is none, and
 * pushes no results. Mission loads are only requested from the root's mission context, not run on
 * the spot.
 */
#include "game/root/start/krGameStartCommands.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/app/lua/krScriptCommand.h"
#include "engine/app/program/krEngineServices.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krPackedFileSystem.h"
#include "engine/devices/audio/krAudio.h"
#include "engine/devices/audio/krVolumeGroup.h"
#include "engine/movie/krMoviePlayer.h"
#include "engine/runtime/krEngine.h"
#include "game/carattach/krLuaGarageScript.h"
#include "game/carattach/krMeshObjectKinds.h"
#include "game/menus/krMenuScriptFunctions.h"
#include "game/root/context/krGameHouse.h"
#include "game/root/context/krGameRoot.h"
#include "game/root/context/krSinglePlayerGame.h"
#include "game/root/layer/krGameLayer.h"

#include <memory>

namespace
{

krString StringArgument(lua_State* state, int index)
{
    // A nil, table or other argument that is neither string nor number raises a Lua error here.
    return krString::FromUtf8(luaL_checkstring(state, index));
}

krGameRoot* RootFor(lua_State* state, const char* command)
{
    krGameRoot* root = krGameHouse::RootOf(state);
    if (!root) krConsoleHub::PrintfLevel1("^1%S: no game has been created^7", command);
    return root;
}

// A name with ':' or a leading '/' is a full path; otherwise it lies in the
// folder Scripts, the extension added when it is missing.
krString MissionPath(const krString& name)
{
    // FindChar gives the length when ':' is absent. "C:\m" and "/m" stay as they are; "race1"
    // becomes "Scripts\race1.krScript".
    if (name.FindChar(u':') < name.Length() || name.StartsWithW(u"/")) return name;
    if (name.EndsWithW(u".krScript")) return krString::Format(u"Scripts\\%ls", name);
    return krString::Format(u"Scripts\\%ls.krScript", name);
}

void ScheduleLoad(krGameRoot& root, const krString& path)
{
    root.MissionContext().RequestMission(path);
}

int LoadScript(lua_State* state)
{
    const krString path = MissionPath(StringArgument(state, 1));
    if (krGameRoot* root = RootFor(state, "loadscript")) ScheduleLoad(*root, path);
    return 0;
}

int ReloadScript(lua_State* state)
{
    krGameRoot* root = RootFor(state, "reloadscript");
    if (!root) return 0;
    if (!root->gameLayer || root->gameLayer->LoadedMissions.empty())
    {
        krConsoleHub::PrintfLevel1("^1reloadscript: no mission is loaded^7");
        return 0;
    }
    // Reloads the first of the loaded missions by requesting it again.
    ScheduleLoad(*root, root->gameLayer->LoadedMissions.front());
    return 0;
}

int PushClientScript(lua_State* state)
{
    // A counter, so pushes and pops nest.
    if (krGameRoot* root = RootFor(state, "PushClientScript")) ++root->clientScriptDepth;
    return 0;
}

int PopClientScript(lua_State* state)
{
    if (krGameRoot* root = RootFor(state, "PopClientScript")) --root->clientScriptDepth;
    return 0;
}

int VisMap(lua_State* state)
{
    // Only checks that the argument is a number.
    luaL_checknumber(state, 1);
    return 0;
}

int CreateSPGame(lua_State* state)
{
    // Unlike loadscript, the folder and extension are always added: "race1" gives
    // "Scripts\race1.krScript".
    const krString path = krString::Format(u"Scripts\\%ls.krScript", StringArgument(state, 1));
    if (krGameHouse* house = krGameHouse::Of(state)) CreateSinglePlayerGame(*house, path);
    return 0;
}

int PrintAudioStats(lua_State*)
{
    if (krAudio* audio = ProgramServices().Engine().GetAudio()) audio->PrintStats();
    return 0;
}

int PreloadFiles(lua_State*)
{
    return 0;
}

krString ArchivePath(lua_State* state)
{
    // "level1" gives "KRD\level1.KRX".
    return krString::Format(u"KRD\\%ls.KRX", StringArgument(state, 1));
}

// closekrx takes out only the archives openkrx mounted.
int OpenKrx(lua_State* state)
{
    const krString path = ArchivePath(state);
    krGameHouse* house = krGameHouse::Of(state);
    // A missing house or file does nothing and prints nothing.
    if (!house || !FileExists(path)) return 0;
    std::unique_ptr<krFastTableFS> archive = krFastTableFS::Open(path);
    if (!archive) return 0;
    // The archive is mounted through its raw pointer while the house's map takes ownership, so the
    // map entry keeps it alive for the mount.
    krFileSystem::MountFirst(archive.get());
    // The same archive opened again replaces its earlier mount.
    house->OpenArchives()[path] = std::move(archive);
    return 0;
}

int CloseKrx(lua_State* state)
{
    const krString path = ArchivePath(state);
    krGameHouse* house = krGameHouse::Of(state);
    // erase returns 0 when openkrx never stored this path.
    if (!house || house->OpenArchives().erase(path) == 0)
        krConsoleHub::PrintfLevel1("^1closekrx: %ls was not opened by openkrx^7", path);
    return 0;
}

// The script goes on when the movie is over; the player ends with the command.
int PlayMovie(lua_State* state)
{
    krMoviePlayer player(StringArgument(state, 1));
    player.Enter();
    return 0;
}

// loadmap is another name for loadscript.
constexpr krScriptCommand kGameStartCommands[] = {
    {"loadscript", &LoadScript},
    {"reloadscript", &ReloadScript},
    {"StartSPGame", &StartSPGame},
    {"StartMPGame", &StartMPGame},
    {"PushClientScript", &PushClientScript},
    {"PopClientScript", &PopClientScript},
    {"loadmap", &LoadScript},
    {"vismap", &VisMap},
    {"printwiilight", &PrintWiiLight},
    {"viscams", &VisCams},
    {"createspgame", &CreateSPGame},
    {"printaudiostats", &PrintAudioStats},
    {"preloadfiles", &PreloadFiles},
    {"openkrx", &OpenKrx},
    {"closekrx", &CloseKrx},
    {"PlayMovie", &PlayMovie},
};

} // namespace

void RegisterGameStartCommands(krLuaHost& host, krGameHouse& house)
{
    // The house is bound first so the Lua state leads back to it before any command or script type
    // is registered.
    house.BindScripts(host);
    RegisterScriptCommands(host, kGameStartCommands);
    // Mesh object kinds are registered only when the engine has video, so a windowless start skips
    // them.
    if (ProgramServices().Engine().GetVideo()) RegisterMeshObjectKinds();
    WireGlobalVolumeGroups();
    RegisterMenuScriptFunctions(host);
    RegisterGarageScriptType(host.GetState(), house.Game());
}
