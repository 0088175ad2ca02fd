#pragma once
// Stand-in for the menu key bindings until the game's options are built: forty
// bindings whose state a test sets. Delete when MenuKeys lands.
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
