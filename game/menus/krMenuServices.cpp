/*
 * Thin wrappers route the menu code's requests through ProgramServices to the engine, the settings
 * and the script host, and also reach the app-wide settings and the online platform layer. Each
 * call fetches afresh and keeps no state, so a device re-created or removed between calls shows up
 * at once as the new pointer or as null.
 */
#include "game/menus/krMenuServices.h"

#include "engine/app/commands/krAppSettings.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/app/program/krEngineServices.h"
#include "engine/net/krSteamLayer.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krRunningGame.h"
#include "game/base/krScriptGame.h"

krInput* MenuInput()
{
    return ProgramServices().Engine().GetInput();
}

krVideo* MenuVideo()
{
    return ProgramServices().Engine().GetVideo();
}

krAudio* MenuAudio()
{
    return ProgramServices().Engine().GetAudio();
}

krEngineWindow* MenuWindow()
{
    return ProgramServices().Engine().GetWindow();
}

bool MenuHasVideoDevice()
{
    return MenuVideo() != nullptr;
}

krPropertyTable& MenuVariables()
{
    return ProgramServices().Settings();
}

krLuaHost* MenuScriptHost()
{
    return ProgramServices().ScriptHost();
}

void RestartMenuFrameTimer()
{
    ProgramServices().Engine().RestartFrameTimer();
}

const krString& LoadedLanguageName()
{
    return ProgramServices().Engine().GetLanguageTable().GetLanguageName();
}

void LoadMenuLanguage(const krString& name)
{
    ProgramServices().Engine().LoadLanguage(name);
}

bool MenuDebugMode()
{
    return krAppSettings::Global().debugMode;
}

float MenuEngineTime()
{
    return ProgramServices().Engine().GetTime();
}

void EndMainLoop()
{
    ProgramServices().Engine().SetRunning(false);
}

void AddMenuFrameListener(krFrameListener* listener)
{
    ProgramServices().Engine().AddFrameListener(listener);
}

krVolumeGroup& MenuSoundGroup()
{
    return ProgramServices().Engine().GetVolumeGroup();
}

krRunningGame& MenuGame()
{
    krLuaHost* host = MenuScriptHost();
    // Reaching the script's game needs both a host and a live Lua state; otherwise the fallback
    // game is returned, so callers always get a usable reference.
    return host != nullptr && host->GetState() != nullptr ? ScriptGame(host->GetState()) : NoRunningGame();
}

void SetMenusShown(bool shown)
{
    // A null current menu is skipped; otherwise only the menu's enabled flag changes and its stack
    // stays as it is.
    if (const std::unique_ptr<krMenu>& menu = krAppSettings::Global().currentMenu) menu->enabled = shown;
}

std::optional<krString> PlatformGameLanguage()
{
    if (activeSteamLayer == nullptr || activeSteamLayer->GetPlatform() == nullptr) return std::nullopt;
    // The platform reports UTF-8 text, which is converted to the engine's strings.
    return krString::FromUtf8(activeSteamLayer->GetPlatform()->GetCurrentGameLanguage().c_str());
}

krTexture* LoadMenuTexture(const krString& name)
{
    krVideo* video = MenuVideo();
    return video != nullptr ? video->LoadTexture(name) : nullptr;
}
