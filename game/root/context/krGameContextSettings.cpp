/*
 * Rebuilds the game settings for the current layer from XML files named after its world, its first
 * loaded mission and the current game type. ReadGameSettings first clears what an earlier read
 * left in the settings, in the world's shader replacements and in the renderer's plugin and
 * surface state. It then reads the three files in that order through one shared scope.
 */
#include "game/root/context/krGameContext.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/runtime/krEngine.h"
#include "game/base/records/krGameOptions.h"
#include "game/root/layer/krGameLayer.h"
#include "game/root/settings/krGameSettingsFile.h"
#include "game/world/objects/krWorldRender.h"

namespace
{
// "Maps\World.KRW" gives "GameSettings\Maps\World.xml"; a name without a dot
// gives "GameSettings\.xml".
krString SettingsFileOf(const krString& name)
{
    const std::u16string_view text = name.View();
    const size_t dot = text.rfind(u'.');
    const krString stem(dot == std::u16string_view::npos ? std::u16string_view() : text.substr(0, dot));
    return krString::Format(u"GameSettings\\%ls.xml", stem);
}
} // namespace

void krGameContext::ReadGameSettings()
{
    // Without a layer nothing is cleared and no file is read.
    if (!gameLayer) return;
    krGameLayer& layer = *gameLayer;
    gameSettings.Reset();
    layer.World->shaderReplacements.clear();
    krWorldRender* render = layer.World->worldRender;
    if (render)
    {
        render->enabledPluginConditions.clear();
        render->pluginChance = 1.0f;
        render->surfaceDefaults = {};
    }

    // A world without a renderer passes null for both the renderer and its surface defaults.
    krWorldSurfaceDefaults* surfaces = render ? &render->surfaceDefaults : nullptr;
    const krGameSettingsScope scope{&gameSettings, layer.World.get(),  layer.WorldParams,
                                    GetScene(),    engine_.GetVideo(), Services().ScriptHost(),
                                    render,        surfaces,           &MissionContext()};
    ReadGameSettingsFile(SettingsFileOf(layer.WorldFile), scope);
    if (!layer.LoadedMissions.empty())
        ReadGameSettingsFile(SettingsFileOf(layer.LoadedMissions.front()), scope);
    ReadGameSettingsFile(krString::Format(u"GameSettings\\GameTypes\\%ls.xml",
                                          GameTypeName(CurrentGameType(Services().Settings(), &gameOptions))),
                         scope);
}
