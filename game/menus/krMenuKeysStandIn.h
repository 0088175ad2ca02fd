#pragma once
// Stand-in for the menu key bindings until the game's options are built: forty
// bindings whose state a test sets, each held by a key-binding menu function
// registered under "MenuKeys[<n>]". Delete when MenuKeys lands.
#include "game/base/krKeyControl.h"

#include <array>

class krMenuKeyStandIn : public krKeyBinding
{
public:
    bool WasPressed() const override { return pressed; }
    bool WasReleased() const override { return released; }
    bool IsDown() const override { return down; }

    bool down = false;
    bool pressed = false;
    bool released = false;
};

inline constexpr int kMenuKeyCount = 40;

std::array<krMenuKeyStandIn, kMenuKeyCount>& MenuKeys();
// Registers the forty menu functions by name; once.
void RegisterMenuKeys();
