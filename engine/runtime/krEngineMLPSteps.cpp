#include "engine/core/base/krAssert.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/runtime/krEngine.h"
#include "engine/runtime/krEngineHooks.h"
#include "engine/video/krAnimatedTexture.h"

void krEngine::PushMLP(krMLP* mlp, bool enter)
{
    KR_ASSERT_MAIN_THREAD();
    if (mlp == nullptr) return;
    mlpStack_.Push(current_); // null when nothing was current
    mlp->SetCover(0.0f);
    if (current_ != nullptr) current_->Leave();
    mlp->SetTime(0.0f);
    if (enter) mlp->Enter();
    current_ = mlp;
}

void krEngine::SetMLP(krMLP* mlp, bool enter)
{
    KR_ASSERT_MAIN_THREAD();
    if (current_ != nullptr) current_->Leave();
    if (mlp != nullptr)
    {
        mlp->SetTime(0.0f);
        if (enter) mlp->Enter();
    }
    current_ = mlp;
}

krEngine::MLPStep krEngine::StepMLPStack()
{
    const float dt = smoothedTime_;
    MLPStep step;
    step.stepped = current_;
    const bool stackEnabled = HasFlag(krEngineFlag::StackEnabled);

    // When a call made another MLP current, that one is stepped from now on and the
    // frame starts again; a covering one drops what it hides.
    const auto followNewCurrent = [&](bool keepPersistent)
    {
        if (!stackEnabled || current_ == step.stepped) return;
        if (current_ != nullptr && current_->Covers()) mlpStack_.DropAll(keepPersistent);
        step.stepped = current_;
        step.restart = true;
    };

    if (current_ == nullptr)
    {
        Update(dt);
        // Once per stretch without an MLP: every frame would flood a server's log.
        if (guiConsole_ && !reportedNoMLP_) krConsoleHub::Printf("krEngine: No MLP loaded!");
        reportedNoMLP_ = true;
        step.draw = false;
    }
    else
    {
        reportedNoMLP_ = false;
        krConsoleHub::PrintfLevel3("krEngine: Using %ls for %.2f seconds", current_->GetName(),
                                   current_->GetTime());
        current_->SetTime(current_->GetTime() + dt);
        SetTime(GetTime() + dt);
        RunScriptLine(krString::Format(u"EngineTime = %f", GetTime()));

        if (!current_->HasFlag(krMLPFlag::SkipEngineInput))
        {
            Update(dt);
            // Input starting a level replaces everything, persistent MLPs included.
            followNewCurrent(false);
        }

        if (stackEnabled) mlpStack_.UpdateCovered(dt);
        if (step.stepped != nullptr) step.stepped->Update(dt);
        for (size_t i = 0; i < frameListeners_.size(); ++i)
            frameListeners_[i]->OnFrame(dt);
        followNewCurrent(true);
    }

    if (guiConsole_) guiConsole_->Update(dt);
    AdvanceAnimatedTextures(dt);
    return step;
}
