#include "game/menus/krMenuServices.h"

#include "engine/app/commands/krAppSettings.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/config/krVariables.h"
#include "engine/net/krSteamLayer.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krRunningGame.h"
#include "game/base/krScriptGame.h"

krInput* MenuInput()
{
    return krEngine::Global().GetInput();
}

krVideo* MenuVideo()
{
    return krEngine::Global().GetVideo();
}

krAudio* MenuAudio()
{
    return krEngine::Global().GetAudio();
}

krEngineWindow* MenuWindow()
{
    return krEngine::Global().GetWindow();
}

bool MenuHasVideoDevice()
{
    return MenuVideo() != nullptr;
}

krPropertyTable& MenuVariables()
{
    return krVariables;
}

krLuaHost* MenuScriptHost()
{
    return scriptHost;
}

void RestartMenuFrameTimer()
{
    krEngine::Global().RestartFrameTimer();
}

const krString& LoadedLanguageName()
{
    return krEngine::Global().GetLanguageTable().GetLanguageName();
}

void LoadMenuLanguage(const krString& name)
{
    krEngine::Global().LoadLanguage(name);
}

bool MenuDebugMode()
{
    return krAppSettings::Global().debugMode;
}

float MenuEngineTime()
{
    return krEngine::Global().GetTime();
}

void EndMainLoop()
{
    krEngine::Global().SetRunning(false);
}

void AddMenuFrameListener(krFrameListener* listener)
{
    krEngine::Global().AddFrameListener(listener);
}

krVolumeGroup& MenuSoundGroup()
{
    return krEngine::Global().GetVolumeGroup();
}

krRunningGame& MenuGame()
{
    krLuaHost* host = MenuScriptHost();
    return host != nullptr && host->GetState() != nullptr ? ScriptGame(host->GetState()) : NoRunningGame();
}

void SetMenusShown(bool shown)
{
    if (const std::unique_ptr<krMenu>& menu = krAppSettings::Global().currentMenu) menu->enabled = shown;
}

std::optional<krString> PlatformGameLanguage()
{
    if (activeSteamLayer == nullptr || activeSteamLayer->GetPlatform() == nullptr) return std::nullopt;
    return krString::FromUtf8(activeSteamLayer->GetPlatform()->GetCurrentGameLanguage().c_str());
}

krTexture* LoadMenuTexture(const krString& name)
{
    krVideo* video = MenuVideo();
    return video != nullptr ? video->LoadTexture(name) : nullptr;
}
