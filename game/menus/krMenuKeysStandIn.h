#pragma once
// Stand-in for the menu key bindings until the game's options are built: forty
// bindings and the first player's "PrevTrackKey" and "NextTrackKey", whose state
// a test sets. Delete when MenuKeys lands.
#include <array>

class krKeyBinding
{
public:
    bool IsDown() const { return down; }
    bool WasPressed() const { return pressed; }

    bool down = false;
    bool pressed = false;
};

inline constexpr int kMenuKeyCount = 40;

inline std::array<krKeyBinding, kMenuKeyCount>& MenuKeys()
{
    static std::array<krKeyBinding, kMenuKeyCount> keys;
    return keys;
}

struct krTrackKeyBindings
{
    krKeyBinding previous; // "PrevTrackKey"
    krKeyBinding next;     // "NextTrackKey"
};

inline krTrackKeyBindings& TrackKeys()
{
    static krTrackKeyBindings keys;
    return keys;
}

// Hands the music nodes the two keys.
void RegisterTrackKeys();
