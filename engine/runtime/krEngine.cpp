/*
 * Sets up, shuts down and changes small parts of the engine's state. Start-up runs
 * AddDefaultResourceFolders, then Init, then Start. Init takes the devices and the console, and
 * Start creates the text renderer and starts the clock. ReleaseDevices, which the destructor also
 * runs, deletes these in a fixed order.
 */
#include "engine/runtime/krEngine.h"

#include "engine/core/base/krAssert.h"
#include "engine/core/io/krResourceFactory.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/devices/audio/krSoundFactory.h"
#include "platform/os/WorkingFolder.h"

#include <algorithm>

namespace
{

// Every on-screen statistics flag; Init clears them all so no overlay shows after start-up.
constexpr uint16_t kOverlayFlags =
    uint16_t(krEngineFlag::ShowFPS) | uint16_t(krEngineFlag::ShowPoly) | uint16_t(krEngineFlag::ShowVertex) |
    uint16_t(krEngineFlag::ShowRenderCalls) | uint16_t(krEngineFlag::ShowShaderVars) |
    uint16_t(krEngineFlag::ShowShaderVarsIgnored) | uint16_t(krEngineFlag::ShowTexSwitches);

} // namespace

krEngine::krEngine()
    : clock_(CreateEngineTimerClock()), workingFolder_(krString::FromUtf8(os::GetWorkingFolder().c_str())),
      versionText_(krString::Format(u"krEngine [Build %d.%d.%d]", kBuildMajor, kBuildMinor, kBuildNumber))
{
    SetName(krString(u"krEngine"));
}

krEngine::~krEngine()
{
    ReleaseDevices();
}

void krEngine::AddDefaultResourceFolders(int32_t level)
{
    krConsoleHub::Global()->SetLevel(level);
    AddDefaultFactoryFolders();
    AddDefaultSoundFolderAndLoaders();
    SetFlag(krEngineFlag::StackEnabled, true);
    timing_.ResetFPS();
}

void krEngine::Init(std::unique_ptr<krVideo> video, std::unique_ptr<krAudio> audio, krInput* input)
{
    KR_ASSERT_MAIN_THREAD();
    video_ = std::move(video);
    audio_ = std::move(audio);
    input_ = input;
    // Without a factory the engine has no in-game console.
    if (consoleFactory_) guiConsole_ = consoleFactory_();
    flags_ = uint16_t(flags_ & ~kOverlayFlags);
    krConsoleHub* hub = krConsoleHub::Global();
    if (hub->GetLevel() > 0) hub->Print(2, workingFolder_);
    // No platform this engine runs on offers a performance assessment.
    performanceScore_ = -1.0f;
    krConsoleHub::Printf("WPE = %.2f", performanceScore_);
}

void krEngine::Start()
{
    KR_ASSERT_MAIN_THREAD();
    // The text renderer needs a video device, so a run without video has none.
    if (video_) spriteRenderer_ = CreateSpriteRenderer(video_.get());
    // The clock starts here, so the first frame time is measured from Start.
    clock_->Start();
}

void krEngine::ReleaseDevices()
{
    KR_ASSERT_MAIN_THREAD();
    guiConsole_.reset();
    defaultFont_.reset();
    audio_.reset();
    // The renderer draws through the video device, so it goes first.
    spriteRenderer_.reset();
    video_.reset();
    window_.reset();
}

void krEngine::SetFlag(krEngineFlag flag, bool on)
{
    if (on)
        flags_ = uint16_t(flags_ | uint16_t(flag));
    else
        flags_ = uint16_t(flags_ & ~uint16_t(flag));
}

void krEngine::RemoveFrameListener(krFrameListener* listener)
{
    // Only the first matching entry is removed; a listener that is not in the list is ignored.
    const auto found = std::find(frameListeners_.begin(), frameListeners_.end(), listener);
    if (found != frameListeners_.end()) frameListeners_.erase(found);
}

void krEngine::LoadLanguage(const krString& name)
{
    KR_ASSERT_MAIN_THREAD();
    // Named first, so that a listener of "Language" sees it loaded.
    languageTable_.SetLanguageName(name);
    krVariables.Set(krString(u"Language"), name);
    // A name such as German gives Misc\German.KRL, while a name ending in .KRL is used as given.
    const krString path = name.EndsWithW(u".KRL") ? name : krString::Format(u"Misc\\%ls.KRL", name);
    // A missing file falls back to English, but the language name and the variable keep the name
    // that was asked for.
    languageTable_.Load(FileExists(path) ? path : krString(u"Misc\\English.KRL"));
}

void krEngine::RestoreWorkingDirectory()
{
    os::SetWorkingFolder(workingFolder_.ToUtf8());
}
