#pragma once
// The program's real key bindings held by a test: RegisterCarKeys registers
// them, gives every binding a code of its own on a test device and makes that
// device the engine's input; a test then sets how far a binding's key is held
// and whether it went down or up this frame, by the binding's menu name.
// Header only: the test program links the game's menus.
#include "engine/runtime/krEngine.h"
#include "game/menus/krKeyBindingTable.h"
#include "tests/support/krHeldKeysInput.h"

#include <map>

struct krTestKeyState
{
    float value = 0.0f;
    bool pressed = false;
    bool released = false;
};

class krTestKeysInput final : public HeldKeysInput
{
public:
    bool WasPressed(int32_t code) override { return State(code).pressed; }
    bool WasReleased(int32_t code) override { return State(code).released; }
    float GetValue(int32_t code) override { return State(code).value; }

    krTestKeyState& State(int32_t code) { return states[code]; }
    std::map<int32_t, krTestKeyState> states;
};

// Far above every code the engine names.
inline constexpr int32_t kFirstTestKeyCode = 900000;

inline krTestKeysInput& TestKeysInput()
{
    static auto& input = *new krTestKeysInput;
    return input;
}

inline krTestKeyState& TestKeyOf(krKeyControl& binding)
{
    if (binding.codes[0] < kFirstTestKeyCode)
    {
        static int32_t next = kFirstTestKeyCode;
        binding.codes = {next++, -1, -1, -1};
    }
    return TestKeysInput().State(binding.codes[0]);
}

inline void RegisterCarKeys()
{
    RegisterKeyBindings();
    krEngine::Global().ReplaceInput(&TestKeysInput());
}

inline void ReleaseCarKeys()
{
    for (auto& [code, state] : TestKeysInput().states)
        state = {};
}

inline krTestKeyState& CarKey(const char16_t* action, int32_t player)
{
    for (int32_t a = 0; a < kKeyActionCount; ++a)
        if (krString(KeyActionName(krKeyAction(a))).EqualsW(action))
            return TestKeyOf(ActionKey(krKeyAction(a), player));
    static krTestKeyState unread;
    return unread;
}

inline krTestKeyState& CarFireKey(int32_t index, int32_t player)
{
    return TestKeyOf(GroupKey(krKeyGroup::FireKeys, index, player));
}

inline krTestKeyState& CharacterKey(int32_t index, int32_t player)
{
    return TestKeyOf(GroupKey(krKeyGroup::CharacterKeys, index, player));
}

inline krTestKeyState& MenuKeyState(int32_t index)
{
    return TestKeyOf(MenuKey(index));
}
