#pragma once
// An engine with the video device over the headless graphics layer, an audio
// device that records, the input device over the scripted input
// system, a clock the test drives and a script runner that records; the MLPs,
// console and window of the tests write what happens to them into one shared
// log, so orders can be checked.
#include "engine/core/console/krConsoleHub.h"
#include "engine/runtime/krEngine.h"
#include "engine/runtime/krEngineHooks.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krRecordingAudio.h"
#include "tests/support/krScriptedInput.h"
#include "tests/support/krSpriteTestKit.h"
#include "tests/support/krStandInRecorders.h"
#include "tests/support/krTestEngineWindow.h"
#include "tests/support/krVideoTestRig.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using EventLog = std::vector<std::string>;

// Frame times in the order given; the last one repeats.
class ScriptedClock : public krEngineClock
{
public:
    void Start() override { ++starts; }
    float Lap() override
    {
        ++laps;
        if (times.size() > 1)
        {
            const float t = times.front();
            times.pop_front();
            return t;
        }
        return times.empty() ? 0.0f : times.front();
    }
    void Sleep(float seconds) override { sleeps.push_back(seconds); }

    std::deque<float> times{0.1f};
    int starts = 0;
    int laps = 0;
    std::vector<float> sleeps;
};

class RecordingRunner : public krEngineScriptRunner
{
public:
    explicit RecordingRunner(EventLog& log) : log_(log) {}
    void RunScriptLine(const krString& line) override
    {
        const std::string text = line.ToUtf8();
        lines.push_back(text);
        if (text.rfind("EngineTime", 0) != 0) log_.push_back("run " + text);
        if (onLine) onLine(text);
    }
    // Each set as "name = value" with six decimals.
    void SetScriptNumber(const char* name, double value) override
    {
        numbers.push_back(krString::Format(u"%s = %f", name, value).ToUtf8());
    }
    std::vector<std::string> lines;
    std::vector<std::string> numbers;
    std::function<void(const std::string&)> onLine;

private:
    EventLog& log_;
};

// An MLP that logs "<name>.<slot>" and runs an optional action in each slot.
class LoggingMLP : public krMLP
{
public:
    LoggingMLP(EventLog& log, const char* name) : log_(log), tag_(name) { SetName(krString::FromUtf8(name)); }
    void Input(float) override { Note("Input", onInput); }
    void Update(float) override { Note("Update", onUpdate); }
    void Render() override { Note("Render", onRender); }
    void Enter() override { Note("Enter", onEnter); }
    void Leave() override { Note("Leave", onLeave); }
    void OnRemoved() override { Note("OnRemoved", onRemoved); }

    std::function<void()> onInput, onUpdate, onRender, onEnter, onLeave, onRemoved;

private:
    void Note(const char* slot, const std::function<void()>& action)
    {
        log_.push_back(tag_ + "." + slot);
        if (action) action();
    }
    EventLog& log_;
    std::string tag_;
};

// The in-game console as the engine sees it.
class RecordingConsole : public krEngineConsole
{
public:
    explicit RecordingConsole(EventLog& log) : log_(log) {}
    ~RecordingConsole() override { log_.push_back("console.delete"); }
    void Enter() override
    {
        Note("Enter");
        shown = true;
    }
    void Leave() override
    {
        Note("Leave");
        shown = false;
    }
    void Update(float) override { Note("Update"); }
    void Render() override { Note("Render"); }
    void ProcessInput(float) override { Note("ProcessInput"); }
    bool IsShown() const override { return shown; }
    bool shown = false;

private:
    void Note(const char* what) { log_.push_back(std::string("console.") + what); }
    EventLog& log_;
};

struct EngineRig
{
    EngineRig()
    {
        auto scripted = std::make_unique<ScriptedClock>();
        clock = scripted.get();
        engine.SetClock(std::move(scripted));
        engine.SetScriptRunner(&runner);
        engine.SetFlag(krEngineFlag::StackEnabled, true);
        engine.SetConsoleFactory([this] { return std::make_unique<RecordingConsole>(log); });
    }

    // The video device with its renderer open on the window, the audio and
    // window stand-ins, the input device, the console, and the text renderer.
    void InitDevices(std::unique_ptr<D3D9Video> ownedVideo = MakeTestVideo())
    {
        auto ownedAudio = std::make_unique<krRecordingAudio>();
        video = ownedVideo.get();
        audio = ownedAudio.get();
        auto ownedWindow = std::make_unique<TestEngineWindow>();
        window = ownedWindow.get();
        engine.SetWindow(std::move(ownedWindow));
        engine.Init(std::move(ownedVideo), std::move(ownedAudio), &input.device);
        CreateTestRenderer(*video, *window, 640, 480);
        video->GetDevice()->GetRecorder().Clear();
        engine.Start();
        console = static_cast<RecordingConsole*>(engine.GetGUIConsole());
        engine.SetDefaultFont(MakeGridFont(video));
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            engine.Frame();
    }

    EventLog log;
    // Before the engine, which opens the video device.
    ShaderTestMount shaderFiles;
    krEngine engine;
    ScriptedClock* clock = nullptr;
    RecordingRunner runner{log};
    ScriptedInput input;
    D3D9Video* video = nullptr;
    krRecordingAudio* audio = nullptr;
    TestEngineWindow* window = nullptr;
    RecordingConsole* console = nullptr;

    // The sprite renderer's draws since the device opened.
    std::vector<SpriteQuad> SpriteQuads() const
    {
        return engine.GetSpriteRenderer() ? RecordedSpriteQuads(*video, *engine.GetSpriteRenderer())
                                          : std::vector<SpriteQuad>{};
    }
};
