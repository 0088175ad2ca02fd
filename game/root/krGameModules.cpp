#include "game/root/krGameModules.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/app/lua/krScriptRegistrars.h"
#include "engine/app/program/krGameStartupHooks.h"
#include "game/car/krCarScriptTypes.h"
#include "game/fx/krFxWorldMakers.h"
#include "game/hud/krHudScriptType.h"
#include "game/hud/krHudWorldMakers.h"
#include "game/menus/krVideoModeStandIn.h"
#include "game/root/context/krGameRoot.h"
#include "game/root/layer/krGameLayerAccess.h"
#include "game/root/replay/krReplayScript.h"
#include "game/root/start/krGameStartCommands.h"

namespace
{
void RegisterCarScriptTypes(krLuaHost& host)
{
    if (lua_State* state = host.GetState())
    {
        RegisterCarScriptType(state);
        RegisterCharacterScriptType(state);
    }
}
// Shutdown deletes the root through its receiver interface.
void DeleteGameRoot()
{
    krMessageReceiver* root = GameRoot;
    GameRoot = nullptr;
    delete root;
}
} // namespace

void RegisterGameModules()
{
    AddScriptRegistrar(&RegisterHudType);
    AddScriptRegistrar(&RegisterCarScriptTypes);
    AddScriptRegistrar(&RegisterReplayScript);
    AddScriptRegistrar(&RegisterGameStartCommands);
    SetGameAccess(&GameLayerAccess());
    SetRunningGame(&RootRunningGame());
    RegisterHudWorldMakers();
    RegisterFxWorldMakers();
    SetVideoModeApplier(&ApplyVideoMode);
    SetGameRemover(&DeleteGameRoot);
}
