/*
 * Joins the process arguments into one command line, which sets variables and switches and then
 * runs the program body. The body is start-up, engine frames while the running flag holds, and an
 * ordered shutdown. RequestProgramExit stores the status that RunProgram returns once the loop
 * ends. Shutdown asks the game's remover first, and only then removes whatever process is still
 * current, before the devices are released.
 */
#include "engine/app/program/krProgram.h"

#include "engine/app/program/krCommandLine.h"
#include "engine/app/program/krGameStartupHooks.h"
#include "engine/app/service/krService.h"
#include "engine/app/service/krServiceControl.h"
#include "engine/app/ui/krMFCApp.h"
#include "engine/app/window/krWindowBase.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/menu/krTextKey.h"
#include "engine/net/krSteamLayer.h"
#include "engine/runtime/krEngine.h"

#include <string>
#include <vector>

int krProgramMain(int argc, const char* const* argv)
{
    std::string line;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
    {
        // Arguments are joined with single spaces, so an argument that holds spaces becomes
        // several tokens when the line is split.
        if (i > 1) line += ' ';
        line += argv[i];
        arguments.emplace_back(argv[i]);
    }
    StoreProgramArguments(std::move(arguments));
    SetServiceDispatcher(&DispatchService);
    return RunCommandLine(krString::FromUtf8(line.c_str()));
}

int RunCommandLine(const krString& commandLine)
{
    const krStringArray tokens = SplitCommandLine(commandLine);
    SetCommandLineVariables(tokens);
    return HandleCommandLine(tokens) ? RunProgram() : 0;
}

namespace
{

int requestedExitStatus = 0;

// What the game owns goes with it; without a game, the process the scripts made
// current goes.
void RemoveGame(krEngine& engine)
{
    krMLP* current = engine.GetCurrentMLP();
    if (current == nullptr) return;
    // Not current and off the stack first, so that nothing is left pointing at it.
    engine.SetMLP(nullptr, false);
    const krMLPStack& stack = engine.GetMLPStack();
    // Counts the entries first and then calls RemoveMLP once per entry, so the loop does not scan
    // the stack while it changes.
    size_t entries = 0;
    for (size_t i = 0; i < stack.Size(); ++i)
        entries += stack.At(i) == current ? 1 : 0;
    for (; entries > 0; --entries)
        engine.RemoveMLP(current);
    delete current;
}

} // namespace

int RunProgram()
{
    InitializeEngine();
    krEngine& engine = krEngine::Global();
    while (engine.IsRunning())
    {
        if (activeSteamLayer) activeSteamLayer->PumpP2PPackets();
        engine.Frame();
        // Window messages are pumped after each frame only when the engine's window is a
        // krWindowBase; a run without a window skips this step.
        if (auto* window = dynamic_cast<krWindowBase*>(engine.GetWindow())) window->PumpMessages();
    }
    krConsoleHub::Printf("Cleaning up..");
    RemoveGameHook();
    RemoveGame(engine);
    krConsoleHub::Printf("Shutting down...");
    ClearTextKeyImages();
    engine.ReleaseDevices();
    return requestedExitStatus;
}

void RequestProgramExit(krEngine& engine, int status)
{
    requestedExitStatus = status;
    engine.SetRunning(false);
}
