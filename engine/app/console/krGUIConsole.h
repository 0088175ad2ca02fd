#pragma once
// The in-game console: a panel from the menu "Console.krMenu" that slides down
// from the top edge over the game, showing the newest console lines above an
// input line. The engine drives it outside its MLP stack: Enter shows it, Leave
// hides it, ProcessInput gives it the frame's keys while it is shown, and Update
// and Render run every frame, so it slides in and out at one unit of fade per
// second of unscaled time and is drawn on top of everything.
#include "engine/app/console/krConsoleLineList.h"
#include "engine/app/console/krGUIConsoleInput.h"
#include "engine/menu/krMenu.h"
#include "engine/runtime/krEngine.h"
#include "engine/runtime/krEngineHooks.h"

#include <memory>

class krGUIConsole : public krEngineConsole
{
public:
    // The line list joins the hub at once, so output is kept from now on.
    explicit krGUIConsole(krEngine& engine = krEngine::Global(), krConsoleHub* hub = krConsoleHub::Global());
    // The menu goes first, then the input line and the line list.
    ~krGUIConsole() override;

    // The engine calls ProcessInput instead.
    void Input(float) override {}
    void Update(float dt) override;
    void Render() override;
    // Shows the console; the menu is read on the first call.
    void Enter() override;
    void Leave() override;

    void ProcessInput(float dt) override;
    bool IsShown() const override { return shown_; }

    // 0 hidden, 1 fully shown.
    float GetFade() const { return fade_; }
    // Null until the console is first shown.
    krMenu* GetMenu() const { return menu_.get(); }
    krConsoleLines& GetLines() { return *lines_; }
    krConsoleInput& GetInput() { return *input_; }

private:
    krEngine& engine_;
    std::unique_ptr<krConsoleLines> lines_;
    std::unique_ptr<krConsoleInput> input_;
    std::unique_ptr<krMenu> menu_;
    float fade_ = 0.0f;
    bool shown_ = false;
};

// Lets the engine make this console when it initialises.
void InstallGUIConsole(krEngine& engine);
