#include "engine/core/base/krAssert.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/runtime/krEngine.h"
#include "engine/runtime/krEngineHooks.h"
#include "engine/video/krAnimatedTexture.h"

void krEngine::PushMLP(krMLP* mlp, bool enter)
{
    KR_ASSERT_MAIN_THREAD();
    if (mlp == nullptr) return;
    krMLP* previous = GetCurrentMLP();
    mlpStack_.Push(previous); // null when nothing was current
    mlp->SetCover(0.0f);
    if (previous != nullptr) previous->Leave();
    mlp->SetTime(0.0f);
    if (enter) mlp->Enter();
    current_ = mlp->GetHandle();
}

void krEngine::SetMLP(krMLP* mlp, bool enter)
{
    KR_ASSERT_MAIN_THREAD();
    if (krMLP* previous = GetCurrentMLP()) previous->Leave();
    if (mlp != nullptr)
    {
        mlp->SetTime(0.0f);
        if (enter) mlp->Enter();
    }
    current_ = krMLP::HandleOf(mlp);
}

krEngine::MLPStep krEngine::StepMLPStack()
{
    const float dt = smoothedTime_;
    // What their owners deleted since the last frame.
    mlpStack_.EraseGone();
    if (IsCurrentMLPGone()) current_ = 0;
    MLPStep step;
    // By handle: a call may delete the stepped MLP.
    krHandle stepped = current_;
    const bool stackEnabled = HasFlag(krEngineFlag::StackEnabled);

    // When a call made another MLP current, that one is stepped from now on and the
    // frame starts again; a covering one drops what it hides.
    const auto followNewCurrent = [&](bool keepPersistent)
    {
        if (!stackEnabled || current_ == stepped) return;
        if (krMLP* current = GetCurrentMLP(); current != nullptr && current->Covers())
            mlpStack_.DropAll(keepPersistent);
        stepped = current_;
        step.restart = true;
    };

    krMLP* current = GetCurrentMLP();
    if (current == nullptr)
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
        krConsoleHub::PrintfLevel3("krEngine: Using %ls for %.2f seconds", current->GetName(),
                                   current->GetTime());
        current->SetTime(current->GetTime() + dt);
        SetTime(GetTime() + dt);
        // Set every frame: as a number, not a line whose text differs each time.
        if (scriptRunner_ != nullptr) scriptRunner_->SetScriptNumber("EngineTime", double(GetTime()));

        // The line may have changed or deleted the current MLP.
        if (krMLP* now = GetCurrentMLP(); now == nullptr || !now->HasFlag(krMLPFlag::SkipEngineInput))
        {
            Update(dt);
            // Input starting a level replaces everything, persistent MLPs included.
            followNewCurrent(false);
        }

        if (stackEnabled) mlpStack_.UpdateCovered(dt);
        if (krMLP* steppedMLP = krMLP::FromHandle(stepped)) steppedMLP->Update(dt);
        for (size_t i = 0; i < frameListeners_.size(); ++i)
            frameListeners_[i]->OnFrame(dt);
        followNewCurrent(true);
    }

    step.stepped = krMLP::FromHandle(stepped);
    if (guiConsole_) guiConsole_->Update(dt);
    AdvanceAnimatedTextures(dt);
    return step;
}
