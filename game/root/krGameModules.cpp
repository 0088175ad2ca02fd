/*
 * Connects the game to the engine in one call. RegisterGameModules hands over script registrars,
 * which are functions taking a krLuaHost, for the HUD, cars, replays and the finish start, and
 * hooks the start commands into the house. The remaining calls register mode triggers, world
 * makers, effect parts, containers and key bindings right away, and set the video mode applier.
 */
#include "game/root/krGameModules.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/app/lua/krScriptRegistrars.h"
#include "engine/app/program/krGameStartupHooks.h"
#include "engine/app/scripttypes/krSteamAvatarScript.h"
#include "engine/net/krSteamScriptFunctions.h"
#include "game/car/script/krCarScriptTypes.h"
#include "game/fx/environment/krEnvironmentRendererMakers.h"
#include "game/forcefields/krFieldEffectParts.h"
#include "game/fx/krFxWorldMakers.h"
#include "game/fx/mesh/krFileContainerParts.h"
#include "game/fx/mesh/krMeshEffectParts.h"
#include "game/fx/particles/krParticleEffectParts.h"
#include "game/fx/sound/krSoundEffectParts.h"
#include "game/hud/krHudScriptType.h"
#include "game/hud/krHudWorldMakers.h"
#include "game/hud/krRacingHudFunctionsStandIn.h"
#include "game/menus/krGameKeyBindings.h"
#include "game/menus/krOptionScript.h"
#include "game/menus/krVideoOptions.h"
#include "game/missions/events/krActionTrigger.h"
#include "game/modes/krFinish.h"
#include "game/modes/krModeTriggerClasses.h"
#include "game/root/context/krGameHouse.h"
#include "game/root/replay/krReplayScript.h"
#include "game/root/start/krGameStartCommands.h"

namespace
{
void RegisterCarScriptTypes(krLuaHost& host)
{
    // A host without a Lua state gets none of these. The Steam functions take the raw state, while
    // the car and character types take the host.
    if (lua_State* state = host.GetState())
    {
        RegisterCarScriptType(host);
        RegisterCharacterScriptType(host);
        // SteamSmallFriendAvatar is passed to the Steam script functions as a function pointer.
        RegisterSteamScriptFunctions(state, &SteamSmallFriendAvatar);
    }
}
} // namespace

void RegisterGameModules(krGameHouse& house)
{
    AddScriptRegistrar(&RegisterHudType);
    AddScriptRegistrar(&RegisterCarScriptTypes);
    AddScriptRegistrar(&RegisterReplayScript);
    AddScriptRegistrar(&krFinish::RegisterFinishStart);
    house.Hook(&RegisterGameStartCommands);
    // The racing HUD functions are handed over as a loader and are not registered at this point.
    SetRacingHudFunctionsLoader(&RegisterRacingHudFunctions);
    RegisterModeTriggerClasses();
    RegisterHudWorldMakers();
    RegisterFxWorldMakers();
    RegisterEnvironmentRendererMakers();
    RegisterParticleEffectParts();
    RegisterSoundEffectParts();
    RegisterTextureAndShaderContainers();
    RegisterMeshEffectParts();
    RegisterFieldEffectParts();
    RegisterActionTriggerElement();
    SetVideoModeApplier(&ApplyVideoMode);
    RegisterGameKeyBindings();
}
