/*
 * Runs one input pass. It reads the pause variable and updates the input device. Keys then go
 * either to the shown console or to the current MLP and the key bindings, and audio is updated
 * last. Bindings only queue their lines, which run at the end of the frame.
 */
#include "engine/core/base/krAssert.h"
#include "engine/core/config/krVariables.h"
#include "engine/devices/input/krInput.h"
#include "engine/runtime/krEngine.h"

void krEngine::Update(float dt)
{
    KR_ASSERT_MAIN_THREAD();
    if (input_ == nullptr) return;
    // Only bit 0 of IntPause sets the internal pause.
    SetFlag(krEngineFlag::InternalPause, (krVariables.Get(u"IntPause").GetInt(0) & 1) != 0);

    // Code called from here reads the dt this pass was given.
    const float frameSmoothedTime = smoothedTime_;
    smoothedTime_ = dt;

    input_->Update(dt);
    if (guiConsole_ && guiConsole_->IsShown())
    {
        // A shown but disabled console keeps all input from everyone.
        if (consoleEnabled_)
        {
            if (input_->WasPressed(KRK_TILDE) || input_->WasPressed(KRK_ESCAPE))
                guiConsole_->Leave();
            else
                guiConsole_->ProcessInput(dt);
        }
    }
    else
    {
        // Tilde opens the console instead of reaching the MLP, yet the bindings below still
        // dispatch in that same frame.
        if (consoleEnabled_ && guiConsole_ && input_->WasPressed(KRK_TILDE))
            guiConsole_->Enter();
        else if (krMLP* current = GetCurrentMLP())
            current->Input(dt);
        DispatchKeyBindings();
    }
    if (audio_) audio_->Update(dt);

    // Later steps of the frame see the frame's smoothed time again, not this pass's dt.
    smoothedTime_ = frameSmoothedTime;
}

void krEngine::DispatchKeyBindings()
{
    if (input_ == nullptr) return;
    for (const krCommandBinding& binding : keyBindings_)
    {
        bool fires = false;
        // A mode outside 0 to 2 matches no case, so it never fires.
        switch (krBindingMode(binding.mode))
        {
        case krBindingMode::Down:
            fires = input_->WasPressed(binding.keyCode);
            break;
        case krBindingMode::Up:
            fires = input_->WasReleased(binding.keyCode);
            break;
        case krBindingMode::Pressed:
            fires = input_->IsDown(binding.keyCode);
            break;
        }
        if (fires) commandQueue_.Append(binding.command);
    }
}
