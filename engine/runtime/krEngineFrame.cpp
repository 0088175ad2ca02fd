#include "engine/core/base/krAssert.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/runtime/krEngine.h"
#include "engine/runtime/krEngineHooks.h"

#include <algorithm>

namespace
{
// Seconds a frame rests when nothing draws and no sleep time was set.
constexpr float kIdleSleepWithoutVideo = 0.005f;
} // namespace

void krEngine::Frame()
{
    KR_ASSERT_MAIN_THREAD();
    // A step that made another MLP current asks for the frame to start again
    // without drawing; a bounded loop keeps MLPs that hand over to each other
    // from running the frame for ever.
    for (int32_t restarts = 0;; ++restarts)
    {
        TimeFrame();
        const MLPStep step = StepMLPStack();
        if (!step.restart)
        {
            FinishFrame(step.draw);
            return;
        }
        if (restarts == kMaxFrameRestarts)
        {
            krConsoleHub::Printf("krEngine: the MLPs changed %d times in one frame; drawing it as it stands",
                                 restarts + 1);
            FinishFrame(step.draw);
            return;
        }
    }
}

void krEngine::TimeFrame()
{
    const float dt = clock_->Lap();
    timing_.Record(dt);
    timeFactor_ = std::max(timeFactor_, 0.5f);
    smoothedTime_ = timing_.SmoothedMean() * timeFactor_ * timeScale_;
    frameTime_ = dt * timeScale_;
    timing_.CountFrame(frameTime_);

    // Quiet while the user works in another window.
    if (video_ && audio_) audio_->SetMasterVolume(window_ && window_->IsForeground() ? 1.0f : 0.0f);

    if (sleepTime_ >= 0.0f)
        clock_->Sleep(sleepTime_);
    else if (!video_)
        clock_->Sleep(kIdleSleepWithoutVideo); // a windowless server would otherwise spin a core
}

void krEngine::DrawFrame(bool draw)
{
    if (!video_) return;
    video_->Present(); // the previous frame's image
    video_->BeginScene();
    RenderFrame(draw);
    video_->EndScene();
}

void krEngine::FinishFrame(bool draw)
{
    DrawFrame(draw);
    ++frameCounter_;
    // No draw per frame: frames come as the wall clock makes them, and a draw
    // each would shift the world's sequence by their count, so a seeded run
    // would no longer repeat.
    RunQueuedCommands();
}

void krEngine::RunQueuedCommands()
{
    if (scriptRunner_ == nullptr) return; // lines wait until there is a host
    krString line;
    for (int32_t ran = 0; ran < kMaxQueuedLinesPerFrame; ++ran)
    {
        if (!commandQueue_.TakeFirst(line)) return;
        scriptRunner_->RunScriptLine(line);
    }
    if (!commandQueue_.IsEmpty())
        krConsoleHub::Printf("krEngine: %d queued lines ran in one frame; the rest wait for the next",
                             kMaxQueuedLinesPerFrame);
}

void krEngine::RunScriptLine(const krString& line)
{
    if (scriptRunner_ != nullptr) scriptRunner_->RunScriptLine(line);
}
