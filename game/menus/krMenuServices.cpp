#include "game/menus/krMenuServices.h"

#include "engine/app/commands/krAppSettings.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/config/krVariables.h"
#include "engine/runtime/krEngine.h"

krInput* MenuInput()
{
    return krEngine::Global().GetInput();
}

krVideo* MenuVideo()
{
    return krEngine::Global().GetVideo();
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
