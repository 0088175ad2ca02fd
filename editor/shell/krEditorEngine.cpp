#include "editor/shell/krEditorEngine.h"

#include "engine/app/program/krProgram.h"
#include "engine/devices/audio/krAudio.h"
#include "engine/runtime/krEngine.h"

namespace
{

class krEngineBesideEditor : public krEditorEngine
{
public:
    explicit krEngineBesideEditor(krEngine& engine) : engine_(engine) {}

    const void* GetWindowHandle() const override
    {
        const krEngineWindow* window = engine_.GetWindow();
        return window ? window->GetDeviceWindow() : nullptr;
    }
    bool IsRunning() const override { return engine_.IsRunning(); }
    void SetMasterVolume(float volume) override
    {
        if (krAudio* audio = engine_.GetAudio()) audio->SetMasterVolume(volume);
    }
    // The engine window's messages come through the editor's backend: the
    // command that runs the editor holds the window procedure for it.
    void Frame() override { engine_.Frame(); }
    void RestartFrameTimer() override { engine_.RestartFrameTimer(); }
    void EndProgram(int32_t status) override { RequestProgramExit(engine_, status); }

private:
    krEngine& engine_;
};

} // namespace

std::unique_ptr<krEditorEngine> MakeEditorEngine(krEngine& engine)
{
    return std::make_unique<krEngineBesideEditor>(engine);
}
