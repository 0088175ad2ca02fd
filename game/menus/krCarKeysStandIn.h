#pragma once
// Stand-in for the driving key bindings of the game's options until they are
// built: for each of the four players the bindings a car and its human driver
// read (the driver's "ChangeCameraKey" and "LookBackKey", the thrown
// character's "CharacterKeys"), each held by a
// key-binding menu function registered under its name, "ForwardKey[2]" for
// player 2's forward key and "FireKeys[1][0]" for player 0's second fire key.
// A test sets a key's value (held from 0.5 on) and whether it went down or up
// this frame. Delete when the key bindings land.
#include "game/base/controls/krKeyControl.h"

#include <cstdint>

class krCarKeyStandIn : public krKeyBinding
{
public:
    bool WasPressed() const override { return pressed; }
    bool WasReleased() const override { return released; }
    bool IsDown() const override { return value >= 0.5f; }
    float GetValue() const override { return value; }

    float value = 0.0f;
    bool pressed = false;
    bool released = false;
};

inline constexpr int32_t kCarKeyPlayers = 4;
inline constexpr int32_t kCarFireKeys = 3;
// The thrown driver's steering: left, right, back and forward.
inline constexpr int32_t kCharacterKeyActions = 4;

// The binding of the action ("ForwardKey" ...) of the player; a name the car
// does not read, or a player outside 0 to 3, gives a binding nobody reads.
krCarKeyStandIn& CarKey(const char16_t* action, int32_t player);
krCarKeyStandIn& CarFireKey(int32_t index, int32_t player);
// "CharacterKeys[action][player]".
krCarKeyStandIn& CharacterKey(int32_t action, int32_t player);
// Every key back at rest.
void ReleaseCarKeys();
// Registers the menu functions by name; once.
void RegisterCarKeys();
