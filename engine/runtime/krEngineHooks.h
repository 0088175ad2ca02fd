#pragma once
// The objects the engine calls out to and does not own: its in-game console,
// frame listeners, key bindings, the script runner and the window.
#include "engine/core/base/krString.h"
#include "engine/runtime/krMLP.h"
#include "engine/video/krVideoWindow.h"

#include <cstdint>

// What the engine needs of its in-game console: an MLP that the engine drives
// outside its MLP stack (Enter shows it, Leave hides it, Update slides it, Render
// draws it on top of everything), plus the input it gets while it is shown.
class krEngineConsole : public krMLP
{
public:
    // The frame's keyboard input while the console is shown.
    virtual void ProcessInput(float dt) = 0;
    // Shown or being shown.
    virtual bool IsShown() const = 0;
};

// An object told once per frame, after the MLP updates, how much time passed
// (the option menus use it). The engine does not own its listeners.
class krFrameListener
{
public:
    virtual ~krFrameListener() = default;
    virtual void OnFrame(float dt) = 0;
};

// One key binding: a script line queued when its key does what the mode asks.
enum class krBindingMode : int32_t
{
    Down = 0,    // the frame in which the key went down
    Up = 1,      // the frame in which it came up
    Pressed = 2, // every frame while it is held
    // Any other value never fires (the bind command stores -1 for unknown modes).
};

struct krCommandBinding
{
    int32_t keyCode = 0;
    int32_t mode = -1;
    krString command;
};

// What the engine needs of the script host: running one line of script text and
// setting a global number. The engine runs its queued command lines through it
// and sets "EngineTime" every frame; the Lua host implements it, tests use a
// recording runner.
class krEngineScriptRunner
{
public:
    virtual ~krEngineScriptRunner() = default;

    // Compiles and runs the line as one chunk, expecting no results. Errors are the
    // runner's to report; the engine goes on with the next line either way.
    virtual void RunScriptLine(const krString& line) = 0;
    // Sets the global `name` to the number, compiling nothing.
    virtual void SetScriptNumber(const char* name, double value) = 0;
};

// What the engine needs of its window: whether the user is working in it, and
// what the video device presents into. The engine owns the window and deletes
// it when it releases its devices.
class krEngineWindow : public krVideoWindow
{
public:
    // True when the window is the one in front that takes the user's input.
    virtual bool IsForeground() const = 0;
};
