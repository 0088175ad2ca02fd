#pragma once
// What the editor's idle loop needs of the engine it runs beside: its window,
// its running flag, the master volume, one frame, the frame timer and the
// program's end. Over the program's engine, or a test's double.
#include <cstdint>
#include <memory>

class krEngine;

class krEditorEngine
{
public:
    virtual ~krEditorEngine() = default;
    // The platform window the game shows in; null for a run without devices.
    virtual const void* GetWindowHandle() const = 0;
    // Cleared by the console command exit.
    virtual bool IsRunning() const = 0;
    virtual void SetMasterVolume(float volume) = 0;
    // One whole frame.
    virtual void Frame() = 0;
    // So the next frame leaves out the time spent away from the game.
    virtual void RestartFrameTimer() = 0;
    // Ends the program through its own shutdown with the status.
    virtual void EndProgram(int32_t status) = 0;
};

std::unique_ptr<krEditorEngine> MakeEditorEngine(krEngine& engine);
