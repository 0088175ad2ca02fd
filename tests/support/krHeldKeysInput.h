/*
 * Stands in for the input device with values a test sets: Hold and Release edit a code-to-value
 * map, GetValue reads it, IsDown compares it with a threshold, and every press or release query
 * answers false.
 */
#pragma once
// An input device whose keys and analog values the test holds by name
// ("KRK_F1"), with a mouse movement the test sets.
#include "engine/devices/input/krInput.h"

#include <map>

class HeldKeysInput : public krInput
{
public:
    void Init(krInputWindow*, bool) override {}
    void Update(float) override { ++updates; }
    bool WasReleased(int32_t) override { return false; }
    // A code counts as down only when its value is strictly above kDownThreshold; codes never held
    // read 0.
    bool IsDown(int32_t code) override { return GetValue(code) > kDownThreshold; }
    bool WasPressed(int32_t) override { return false; }
    float GetValue(int32_t code) override
    {
        const auto found = values.find(code);
        return found == values.end() ? 0.0f : found->second;
    }
    bool WasPressedRepeat(int32_t, float, float) override { return false; }
    bool WasPressedEx(int32_t, int32_t) override { return false; }
    krString GetKeyName(int32_t) override { return {}; }
    void AddListener(krTextInputListener*) override {}
    void RemoveListener(krTextInputListener*) override {}
    const krVertex& GetMouseDelta(int32_t) override { return mouse; }

    void Hold(const char16_t* name, float value = 1.0f)
    {
        // A name FindKeyCode does not know lands on code -1, so all unknown names share one entry;
        // holding again overwrites the value.
        values[FindKeyCode(krString(name)).value_or(-1)] = value;
    }
    void Release(const char16_t* name) { values.erase(FindKeyCode(krString(name)).value_or(-1)); }

    std::map<int32_t, float> values;
    krVertex mouse;
    int32_t updates = 0;
};
