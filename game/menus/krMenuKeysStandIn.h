#pragma once
// Stand-in for the menu key bindings until the game's options are built: forty
// bindings, each held by a key-binding menu function registered under
// "MenuKeys[<n>]", and the first player's "PrevTrackKey" and "NextTrackKey",
// whose state a test sets. Delete when MenuKeys lands.
#include "game/base/controls/krKeyControl.h"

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

struct krTrackKeyBindings
{
    krMenuKeyStandIn previous; // "PrevTrackKey"
    krMenuKeyStandIn next;     // "NextTrackKey"
};

krTrackKeyBindings& TrackKeys();
// Hands the music nodes the two keys.
void RegisterTrackKeys();
