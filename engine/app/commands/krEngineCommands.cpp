/*
 * Registers the engine's script and console commands on a host from one static table that maps
 * each script name to a handler. Most handlers live in krEngineCommand, and the overlay switches
 * are one template instantiated once per engine flag. exit is defined here and only clears the
 * engine's running flag, so the current frame finishes before the loop stops.
 */
#include "engine/app/commands/krEngineCommands.h"

#include "engine/app/commands/krEngineCommandsList.h"
#include "engine/app/lua/krScriptCommand.h"
#include "engine/runtime/krEngine.h"

namespace
{

// exit(): the main loop ends after the current frame.
int Exit(lua_State*)
{
    // No argument is read, so any arguments given are ignored.
    krEngine::Global().SetRunning(false);
    return 0;
}

} // namespace

void RegisterEngineCommands(krLuaHost& host)
{
    using namespace krEngineCommand;
    // In registration order: only names registered twice depend on it.
    static constexpr krScriptCommand kEngineCommands[] = {
        {"GetPerformanceIndex", &GetPerformanceIndex},
        {"memcheck", &MemCheck},
        {"exit", &Exit},
        {"fps", &SwitchOverlay<krEngineFlag::ShowFPS>},
        {"poly", &SwitchOverlay<krEngineFlag::ShowPoly>},
        {"vertex", &SwitchOverlay<krEngineFlag::ShowVertex>},
        {"rendercall", &SwitchOverlay<krEngineFlag::ShowRenderCalls>},
        {"shadervar", &SwitchOverlay<krEngineFlag::ShowShaderVars>},
        {"shadervarignore", &SwitchOverlay<krEngineFlag::ShowShaderVarsIgnored>},
        {"texswitch", &SwitchOverlay<krEngineFlag::ShowTexSwitches>},
        {"timescalar", &TimeScalar},
        {"printmlpstack", &PrintMLPStack},
        {"wireframe", &Wireframe},
        {"activateconsole", &ActivateConsole},
        {"memreport", &ReturnZero},
        {"ver", &Version},
        {"sleeptime", &SleepTime},
        {"screenshot", &Screenshot},
        {"texdump", &TexDump},
        {"console", &EnableConsole},
        {"rtfconsole", &RTFConsole},
        {"txtconsole", &TextConsole},
        {"addtexdir", &AddTextureFolder},
        {"deltexdir", &RemoveTextureFolder},
        {"AddShaderDir", &AddShaderFolder},
        {"DelShaderDir", &RemoveShaderFolder},
        {"languagerefresh", &LanguageRefresh},
        {"StartFPSCounting", &krEngineCommand::StartFPSCounting},
        {"StopFPSCounting", &krEngineCommand::StopFPSCounting},
    };
    // The table is static constexpr, so it outlives this call, whatever RegisterScriptCommands
    // keeps of it.
    RegisterScriptCommands(host, kEngineCommands);
}
