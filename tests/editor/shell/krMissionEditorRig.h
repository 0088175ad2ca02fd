/*
 * The editor's calls on its engine all go to an EngineRecord that the test owns. FakeEditorEngine
 * keeps a reference to that record, so a test can set whether a window exists and whether the
 * engine runs, and can read back what the editor asked for. The rig clears the global game-window
 * list, builds the editor over the fake engine, makes the editor current, attaches a UiTestDriver
 * and then sets the command line. Each test calls InitInstance itself. The destructor closes the
 * documents, destroys the main frame and clears the current game layer.
 */
#pragma once
// The mission editor application beside a game engine of the test's, played
// by the scripted user; the editor's loop is not run. The engine records the
// frames, volumes and endings the editor asks for.
#include "editor/CRelationalEditorDoc.h"
#include "editor/krEditorGame.h"
#include "editor/shell/krEditorEngine.h"
#include "editor/shell/krMissionEditor.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Frame.h"
#include "tests/support/krUiTestDriver.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct EngineRecord
{
    // When this is false, GetWindowHandle returns null, as an engine without a window would.
    bool window = true;
    // What the engine's window is known by.
    int windowObject = 0;
    bool running = true;
    int32_t frames = 0;
    int32_t timerRestarts = 0;
    std::vector<float> volumes;
    std::vector<int32_t> endings;
    // This runs inside Frame after the frame count is raised, so a test can act in the middle of
    // the editor's loop.
    std::function<void()> duringFrame;
};

class FakeEditorEngine : public krEditorEngine
{
public:
    explicit FakeEditorEngine(EngineRecord& record) : record_(record) {}
    // The handle is the address of windowObject, which stays stable for as long as the record
    // lives.
    const void* GetWindowHandle() const override { return record_.window ? &record_.windowObject : nullptr; }
    bool IsRunning() const override { return record_.running; }
    void SetMasterVolume(float volume) override { record_.volumes.push_back(volume); }
    void Frame() override
    {
        ++record_.frames;
        if (record_.duringFrame) record_.duringFrame();
    }
    void RestartFrameTimer() override { ++record_.timerRestarts; }
    void EndProgram(int32_t status) override { record_.endings.push_back(status); }

private:
    EngineRecord& record_;
};

struct krMissionEditorRig
{
    // Declared before editor, so it is built first and destroyed last; the fake engine holds a
    // reference into it.
    EngineRecord engine;
    std::unique_ptr<krMissionEditor> editor;
    std::unique_ptr<UiTestDriver> driver;

    explicit krMissionEditorRig(std::vector<std::string> arguments = {})
    {
        EditorGameWindows().clear();
        editor = std::make_unique<krMissionEditor>(std::make_unique<FakeEditorEngine>(engine));
        editor->MakeCurrent();
        driver = std::make_unique<UiTestDriver>(*editor);
        editor->SetCommandLine(std::move(arguments));
    }
    ~krMissionEditorRig()
    {
        editor->CloseAllDocuments();
        if (ui::FrameWindow* frame = editor->GetMainWindow()) frame->DestroyWindow();
        SetCurrentGameLayer(nullptr);
    }

    std::vector<CRelationalEditorDoc*> Documents() const
    {
        std::vector<CRelationalEditorDoc*> documents;
        for (const auto& docTemplate : editor->GetDocTemplates())
            for (ui::Document* document : docTemplate->GetDocuments())
                documents.push_back(dynamic_cast<CRelationalEditorDoc*>(document));
        return documents;
    }
};
