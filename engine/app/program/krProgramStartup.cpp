#include "engine/app/commands/krAppCommands.h"
#include "engine/app/commands/krAppSettings.h"
#include "engine/app/commands/krEngineCommands.h"
#include "engine/app/commands/krLuaInputHost.h"
#include "engine/app/console/krDebugConsole.h"
#include "engine/app/console/krGUIConsole.h"
#include "engine/app/console/krHeldConsoleLines.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/app/lua/krLuaSteamScripts.h"
#include "engine/app/program/krGameStartupHooks.h"
#include "engine/app/program/krProgram.h"
#include "engine/app/ui/krMFCApp.h"
#include "engine/app/window/krEngineWindowFactory.h"
#include "engine/app/window/krWindowListeners.h"
#include "engine/core/config/krBoundedSetting.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/io/krFolderFileSystem.h"
#include "engine/core/io/krZipFileSystem.h"
#include "engine/core/math/krRandom.h"
#include "engine/devices/audio/krAudio.h"
#include "engine/devices/input/krDirectInputDevice.h"
#include "engine/net/krSteamLayer.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideoModeBounds.h"
#include "platform/os/Clock.h"
#include "platform/window/WindowSystem.h"

#include <memory>

namespace
{

// What start-up makes and shutdown keeps: they live until the process ends, and
// go before the engine and the statics made earlier, which they may still use.
struct ProgramObjects
{
    // The input device uses the input system to its end.
    ProgramObjects() { input::GetInputSystem(); }
    ~ProgramObjects()
    {
        if (scriptHost == host.get())
        {
            krEngine::Global().SetScriptRunner(nullptr);
            SetScriptLineRunner(nullptr);
            scriptHost = nullptr;
        }
    }

    std::unique_ptr<krFolderFS> workingFolder;
    std::unique_ptr<krZipFS> dataArchive;
    std::unique_ptr<krLuaHost> host;
    std::unique_ptr<krLuaSteamScripts> steamScripts;
    std::unique_ptr<krSteamLayer> steamLayer;
    std::unique_ptr<krLuaInputHost> inputHost;
    std::unique_ptr<krDirectInputDevice> input;
    std::unique_ptr<krDebugConsole> debugConsole;
    std::unique_ptr<krMFCAppStartHook> consoleHook;
    // Goes first: its loop on the worker thread ends before the console goes.
    std::unique_ptr<krMFCApp> consoleApp;
};

ProgramObjects& Objects()
{
    static ProgramObjects objects;
    return objects;
}

uint32_t TickCount()
{
    const int64_t ticksPerMs = os::ClockFrequency() / 1000;
    return uint32_t(os::ClockTicks() / (ticksPerMs > 0 ? ticksPerMs : 1));
}

void MountDataFolders()
{
    ProgramObjects& objects = Objects();
    // Disk files are found before archive entries of the same name.
    objects.workingFolder = std::make_unique<krFolderFS>(krString());
    krFileSystem::MountLast(objects.workingFolder.get());
    objects.dataArchive = std::make_unique<krZipFS>(std::vector<krString>{krString(u"Data.bin")});
    krFileSystem::MountLast(objects.dataArchive.get());
}

void CreateScriptHost(krEngine& engine)
{
    ProgramObjects& objects = Objects();
    objects.host = std::make_unique<krLuaHost>(GetLuaPoolSize());
    scriptHost = objects.host.get();
    engine.SetScriptRunner(scriptHost);
    SetScriptLineRunner(scriptHost);
    RegisterAppCommands(*scriptHost);
    RegisterEngineCommands(*scriptHost);
}

os::WindowRect ChooseClientRect(const krAppSettings& settings)
{
    const int32_t resX = settings.resX;
    const int32_t resY = settings.resY;
    if (!settings.windowed) return {0, 0, resX, resY};
    const os::WindowRect desktop = os::GetWindowSystem().GetDesktopRect();
    const int32_t x = (desktop.right - resX) / 2;
    const int32_t y = (desktop.bottom - resY) / 2;
    return {x, y, x + resX, y + resY};
}

void OpenWindowAndDevices(krEngine& engine, bool frame)
{
    const krAppSettings& settings = krAppSettings::Global();
    std::unique_ptr<krWindow> window =
        CreateEngineWindow(settings.applicationName, ChooseClientRect(settings), !settings.windowed, frame);
    krWindow* shown = window.get();
    engine.SetWindow(std::move(window));
    if (shown) shown->Show();

    const int32_t audioDriver = krVariables.Get(u"AudioDriver").GetInt(0);
    const int32_t inputHandler = krVariables.Get(u"InputHandler").GetInt(0);
    std::unique_ptr<krVideo> video = krVideo::Create();
    video->MaxPixelShaderModel = settings.forcePixelShaderModel;
    video->MaxVertexShaderModel = settings.forceVertexShaderModel;
    std::unique_ptr<krAudio> audio = CreateAudioDevice(audioDriver);
    ProgramObjects& objects = Objects();
    objects.inputHost = std::make_unique<krLuaInputHost>(*scriptHost, engine);
    objects.input = CreateInputDevice(inputHandler, objects.inputHost.get());
    engine.Init(std::move(video), std::move(audio), objects.input.get());
    // Creates the renderer in the player's video mode.
    ApplyVideoModeHook();
    // Whatever the device set-up took is not a frame.
    engine.RestartFrameTimer();
    // Now that the video device exists, the game's registration can ask for it.
    RegisterGameStartHook(*scriptHost);
    engine.GetAudio()->Init();
    objects.input->Init(shown, !settings.windowed);
}

// The debug console window of a run without a window is the terminal: the
// application's start hook opens it.
class TerminalConsoleHook : public krMFCAppStartHook
{
public:
    explicit TerminalConsoleHook(krDebugConsole& console) : console_(console) {}
    bool OnInitInstance(krMFCApp& /*app*/) override
    {
        console_.Open();
        return true;
    }

private:
    krDebugConsole& console_;
};

// On this system the terminal is where console lines are read and typed, with a
// window as without one.
void AttachTerminalConsole(krEngine& engine)
{
    ProgramObjects& objects = Objects();
    if (objects.consoleApp) objects.consoleApp->EndThreadLoop();
    objects.consoleApp.reset();
    objects.debugConsole = std::make_unique<krDebugConsole>(engine, krConsoleHub::Global());
    objects.debugConsole->Open();
}

// Without a window the console is an application of its own on a worker
// thread; start-up goes on once it has opened.
void StartConsoleApplication(krEngine& engine)
{
    ProgramObjects& objects = Objects();
    if (objects.consoleApp) objects.consoleApp->EndThreadLoop();
    objects.consoleApp.reset();
    objects.debugConsole = std::make_unique<krDebugConsole>(engine, krConsoleHub::Global());
    objects.consoleHook = std::make_unique<TerminalConsoleHook>(*objects.debugConsole);
    objects.consoleApp = std::make_unique<krMFCApp>();
    objects.consoleApp->SetStartHook(objects.consoleHook.get());
    krMFCApp::SetCurrent(objects.consoleApp.get());
    StartMFCAppThread();
}

} // namespace

void SeedRandomAtStartup()
{
    const krProperty& seed = krVariables.Get(u"RandomSeed");
    SeedRandom(seed.IsPresent() ? uint32_t(seed.GetInt(0)) : TickCount());
}

void InitializeEngine()
{
    krEngine& engine = krEngine::Global();
    krAppSettings& settings = krAppSettings::Global();
    krHeldConsoleLines startLines(krConsoleHub::Global());
    SeedRandomAtStartup();
    MountDataFolders();
    engine.AddDefaultResourceFolders(settings.warningLevel);
    RegisterWindowListeners();
    CreateScriptHost(engine);
    Objects().steamScripts = std::make_unique<krLuaSteamScripts>(*scriptHost);
    Objects().steamLayer = std::make_unique<krSteamLayer>();
    Objects().steamLayer->InitSteam(Objects().steamScripts.get());

    // The start-up scripts run before any window or device exists, so that they
    // can choose the window, its size and whether there is one at all.
    scriptHost->RunFileUtf8("Autoexec.lua");
    // An "Autoexec.lua" may well do everything itself: then there is no
    // "LuaMain", and nothing to say about it.
    scriptHost->CallGlobalIfDefined("LuaMain");

    // Within the bounds the video-mode option keeps.
    settings.resX =
        krReadBoundedCount(krVariables, u"ResX", 1024, kSmallestVideoModeSide, kLargestVideoModeSide);
    settings.resY =
        krReadBoundedCount(krVariables, u"ResY", 768, kSmallestVideoModeSide, kLargestVideoModeSide);
    const bool frame = krVariables.Get(u"WindowFrame").GetInt(1) != 0;
    // The engine makes its in-game console when it initialises, in both branches.
    InstallGUIConsole(engine);
    if (settings.openWindow)
    {
        AttachTerminalConsole(engine);
        startLines.Release();
        OpenWindowAndDevices(engine, frame);
    }
    else
    {
        StartConsoleApplication(engine);
        startLines.Release();
        engine.Init(nullptr, nullptr, nullptr);
        RegisterGameStartHook(*scriptHost);
    }

    engine.Start();
    // Likewise "GameInit": a start-up script that runs the game itself has none.
    scriptHost->CallGlobalIfDefined("GameInit");
}
