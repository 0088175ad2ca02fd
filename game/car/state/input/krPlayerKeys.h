#pragma once
// A local player's key bindings as the car and its human driver read them:
// found by their names once for the player, not at every step. A binding
// nobody registered is never held or pressed.
#include "game/base/controls/krKeyBinding.h"

#include <array>
#include <cstdint>

enum class krPlayerKey : int32_t
{
    Forward,
    Reverse,
    Left,
    Right,
    HandBrake,
    Boost,
    RamLeft,
    RamRight,
    Horn,
    CarUnique,
    CarJump,
    Respawn,
    ToggleLights,
    ChangeCamera,
    LookBack,
    Fire0,
    Fire1,
    Fire2,
    // The thrown-out character's steering: left, right, back, forward.
    Character0,
    Character1,
    Character2,
    Character3,
};
inline constexpr int32_t kPlayerKeyCount = 22;

class krPlayerKeys
{
public:
    // Holds nothing: no key is ever held.
    krPlayerKeys() = default;
    // Finds the player's bindings under "ForwardKey[<player>]",
    // "FireKeys[<index>][<player>]" and "CharacterKeys[<index>][<player>]".
    explicit krPlayerKeys(int32_t player);

    bool IsDown(krPlayerKey key) const
    {
        const krKeyBinding* binding = Binding(key);
        return binding && binding->IsDown();
    }
    bool WasPressed(krPlayerKey key) const
    {
        const krKeyBinding* binding = Binding(key);
        return binding && binding->WasPressed();
    }
    float GetValue(krPlayerKey key) const
    {
        const krKeyBinding* binding = Binding(key);
        return binding ? binding->GetValue() : 0.0f;
    }

private:
    const krKeyBinding* Binding(krPlayerKey key) const { return bindings_[size_t(key)]; }

    std::array<const krKeyBinding*, kPlayerKeyCount> bindings_{};
};

// The four local players' keys, each found on its first use; the bindings
// live as long as the program, so what was found stays valid.
class krLocalPlayerKeys
{
public:
    static constexpr int32_t kPlayers = 4;
    // Player outside 0 to 3: no keys.
    const krPlayerKeys& Of(int32_t player);

private:
    std::array<krPlayerKeys, kPlayers> keys_;
    std::array<bool, kPlayers> found_{};
};
