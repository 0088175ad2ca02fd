#pragma once
// The one engine object of the process. It owns the devices, the in-game console
// and the 2D text renderer, keeps the stack of main-loop processes (MLPs), times
// the frames, dispatches key bindings and runs the script lines queued during a
// frame at its end. Everything here runs on the main thread, except appends to
// the command queue and stopping the engine, which any thread may do.
#include "engine/devices/audio/krAudio.h"
#include "engine/devices/audio/krVolumeGroup.h"
#include "engine/fonts/krFont.h"
#include "engine/language/krLanguageTable.h"
#include "engine/runtime/krEngineClock.h"
#include "engine/runtime/krEngineCommandQueue.h"
#include "engine/runtime/krEngineFrameTiming.h"
#include "engine/runtime/krEngineHooks.h"
#include "engine/runtime/krMLP.h"
#include "engine/runtime/krMLPStack.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "engine/video/krVideo.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class krEngineScriptRunner;
class krFrameListener;
class krInput;

enum class krEngineFlag : uint16_t
{
    // Bit 0 was the running flag; it lives apart as an atomic (IsRunning).
    InternalPause = 1 << 1, // the world leaves out the simulation of its steps
    StackEnabled = 1 << 2,  // the MLP stack rules apply
    ShowFPS = 1 << 3,
    ShowPoly = 1 << 4,
    ShowVertex = 1 << 5,
    ShowRenderCalls = 1 << 6,
    ShowShaderVars = 1 << 7,
    ShowShaderVarsIgnored = 1 << 8,
    ShowTexSwitches = 1 << 9,
};

class krEngine : public krMLP
{
public:
    static constexpr int32_t kBuildMajor = 1;
    static constexpr int32_t kBuildMinor = 6;
    static constexpr int32_t kBuildNumber = 340;
    // MLPs that keep making each other current would restart a frame for ever:
    // after this many restarts the frame is drawn as it stands.
    static constexpr int32_t kMaxFrameRestarts = 8;
    // Lines that keep queueing lines would hold the frame for ever: after this
    // many lines the rest wait for the next frame.
    static constexpr int32_t kMaxQueuedLinesPerFrame = 10000;

    using ConsoleFactory = std::function<std::unique_ptr<krEngineConsole>()>;

    krEngine();
    ~krEngine() override;

    // The program's engine, built on first use and destroyed at exit. Inline:
    // hot paths (key bindings, the frame's devices) ask for it many times a step.
    static krEngine& Global()
    {
        static krEngine engine;
        return engine;
    }

    // Start-up, in this order.
    void AddDefaultResourceFolders(int32_t level);
    // Null devices for a run without a window. The engine owns video and audio;
    // the input device stays its creator's.
    void Init(std::unique_ptr<krVideo> video, std::unique_ptr<krAudio> audio, krInput* input);
    // Another input device, still its creator's, in place of the one given to
    // Init; the one replaced is returned.
    krInput* ReplaceInput(krInput* input) { return std::exchange(input_, input); }
    void Start();
    // Shutdown: deletes the console, the default font, the audio device, the text
    // renderer, the video device and the window, in this order.
    void ReleaseDevices();

    // Set by start-up before Init: how the in-game console is made, and what runs
    // script lines. Tests replace the clock.
    void SetConsoleFactory(ConsoleFactory factory) { consoleFactory_ = std::move(factory); }
    void SetScriptRunner(krEngineScriptRunner* runner) { scriptRunner_ = runner; }
    krEngineScriptRunner* GetScriptRunner() const { return scriptRunner_; }
    void SetClock(std::unique_ptr<krEngineClock> clock) { clock_ = std::move(clock); }
    void SetWindow(std::unique_ptr<krEngineWindow> window) { window_ = std::move(window); }
    void SetDefaultFont(std::shared_ptr<krFont> font) { defaultFont_ = std::move(font); }

    // One frame: time it, step the MLPs, draw, run the queued lines.
    void Frame();
    // The engine input pass: input device, console toggle, the current MLP's input,
    // key bindings, audio. Also run by the world once per fixed step.
    void Update(float dt) override;
    // The engine's own MLP input slot is its input pass.
    void Input(float dt) override { Update(dt); }
    void DispatchKeyBindings();
    // draw: there is a current MLP to draw; without one the screen is cleared white.
    void RenderFrame(bool draw);
    // The frame's drawing as the main loop does it: the previous frame's image
    // presented, then this frame drawn into a scene. Nothing when there is no video.
    void DrawFrame(bool draw);

    // The current MLP, and the stack of those that were current before it.
    void PushMLP(krMLP* mlp, bool enter);
    void SetMLP(krMLP* mlp, bool enter);
    void RemoveMLP(krMLP* mlp) { mlpStack_.Remove(mlp); }
    struct MLPStep
    {
        krMLP* stepped = nullptr;
        bool draw = true;
        bool restart = false;
    };
    MLPStep StepMLPStack();
    // Null when none is current, and when the current one has been deleted.
    krMLP* GetCurrentMLP() const { return krMLP::FromHandle(current_); }
    bool IsCurrentMLPGone() const { return current_ != 0 && GetCurrentMLP() == nullptr; }
    const krMLPStack& GetMLPStack() const { return mlpStack_; }

    // "Misc\<name>.KRL", or the name itself when it ends with ".KRL"; English when
    // the file does not exist. The variable "Language" keeps the name as given.
    void LoadLanguage(const krString& name);
    // Back to the working folder the process started in.
    void RestoreWorkingDirectory();

    // The main loop runs while this is set; any thread may clear it.
    bool IsRunning() const { return running_.load(std::memory_order_acquire); }
    void SetRunning(bool running) { running_.store(running, std::memory_order_release); }

    bool HasFlag(krEngineFlag flag) const { return (flags_ & uint16_t(flag)) != 0; }
    void SetFlag(krEngineFlag flag, bool on);

    // Any thread: the line runs through the script runner at the end of the frame.
    void QueueCommand(const krString& line) { commandQueue_.Append(line); }
    std::vector<krCommandBinding>& GetKeyBindings() { return keyBindings_; }

    void AddFrameListener(krFrameListener* listener) { frameListeners_.push_back(listener); }
    void RemoveFrameListener(krFrameListener* listener);

    // The frame's time step handed to every MLP: the smoothed raw frame time,
    // scaled by the slow-motion factor and the time scale.
    float GetSmoothedTime() const { return smoothedTime_; }
    // The last raw frame time scaled by the time scale.
    float GetFrameTime() const { return frameTime_; }
    float GetTimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale; }
    // Slow motion; each frame raises it to at least 0.5.
    float GetTimeFactor() const { return timeFactor_; }
    void SetTimeFactor(float factor) { timeFactor_ = factor; }
    // Seconds slept after timing each frame; negative: no sleep.
    float GetSleepTime() const { return sleepTime_; }
    void SetSleepTime(float seconds) { sleepTime_ = seconds; }
    int32_t GetSmoothCount() const { return timing_.GetSmoothCount(); }
    void SetSmoothCount(int32_t count) { timing_.SetSmoothCount(count); }
    float GetLastFPS() const { return timing_.GetLastFPS(); }
    int32_t GetFrameCounter() const { return frameCounter_; }
    // After long blocking work, so that the next frame time leaves it out.
    void RestartFrameTimer() { clock_->Start(); }

    // Frames drawn since StartFPSCounting.
    void StartFPSCounting() { renderedFrameCount_ = 0; }
    int32_t StopFPSCounting() const { return renderedFrameCount_; }

    // Whether the toggle key may open the in-game console.
    bool IsConsoleEnabled() const { return consoleEnabled_; }
    void SetConsoleEnabled(bool enabled) { consoleEnabled_ = enabled; }

    krVideo* GetVideo() const { return video_.get(); }
    krAudio* GetAudio() const { return audio_.get(); }
    krInput* GetInput() const { return input_; }
    krEngineWindow* GetWindow() const { return window_.get(); }
    krEngineConsole* GetGUIConsole() const { return guiConsole_.get(); }
    krSpriteRenderer* GetSpriteRenderer() const { return spriteRenderer_.get(); }
    krFont* GetDefaultFont() const { return defaultFont_.get(); }
    krLanguageTable& GetLanguageTable() { return languageTable_; }
    // The engine's own group: menu items and buttons play their temp sounds at
    // its volume.
    krVolumeGroup& GetVolumeGroup() { return volumeGroup_; }
    const krString& GetVersionText() const { return versionText_; }
    float GetPerformanceScore() const { return performanceScore_; }
    const krString& GetWorkingFolder() const { return workingFolder_; }

private:
    // Frame steps: timing, focus and sleep; then drawing, counting and the queue.
    void TimeFrame();
    void FinishFrame(bool draw);
    void RunQueuedCommands();
    void RenderMLPs();
    void DrawOverlays();
    void RunScriptLine(const krString& line);

    krEngineFrameTiming timing_;
    float sleepTime_ = -1.0f;
    std::atomic<bool> running_{true};
    uint16_t flags_ = 0;
    float performanceScore_ = 0.0f;
    krMLPStack mlpStack_;
    krHandle current_ = 0;
    std::unique_ptr<krVideo> video_;
    std::unique_ptr<krSpriteRenderer> spriteRenderer_;
    krInput* input_ = nullptr;
    std::unique_ptr<krAudio> audio_;
    std::unique_ptr<krEngineWindow> window_;
    std::unique_ptr<krEngineConsole> guiConsole_;
    std::shared_ptr<krFont> defaultFont_;
    float frameTime_ = 0.0f;
    float smoothedTime_ = 0.0f;
    int32_t frameCounter_ = 0;
    std::unique_ptr<krEngineClock> clock_;
    float timeScale_ = 1.0f;
    float timeFactor_ = 1.0f;
    krString workingFolder_;
    std::vector<krCommandBinding> keyBindings_;
    krEngineCommandQueue commandQueue_;
    krString versionText_;
    std::vector<krFrameListener*> frameListeners_;
    krVolumeGroup volumeGroup_;
    krLanguageTable languageTable_;
    int32_t renderedFrameCount_ = 0;
    bool consoleEnabled_ = false;
    bool reportedNoMLP_ = false;
    ConsoleFactory consoleFactory_;
    krEngineScriptRunner* scriptRunner_ = nullptr;
};
