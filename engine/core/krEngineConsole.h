#pragma once
// What the engine needs of its in-game console: an MLP that the engine drives
// outside its MLP stack (Enter shows it, Leave hides it, Update slides it, Render
// draws it on top of everything), plus the input it gets while it is shown.
#include "engine/core/krMLP.h"

class krEngineConsole : public krMLP
{
public:
    // The frame's keyboard input while the console is shown.
    virtual void ProcessInput(float dt) = 0;
    // Shown or being shown.
    virtual bool IsShown() const = 0;
};
