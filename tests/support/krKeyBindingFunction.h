#pragma once
// A menu function that answers as the key binding a test holds, for tests that
// register their own bindings under the names game code looks up.
#include "engine/core/base/krClass.h"
#include "game/base/controls/krKeyBinding.h"

class krKeyBindingFunction final : public krMessageReceiver, public krKeyBinding
{
    KR_CLASS(krKeyBindingFunction, krMessageReceiver)
public:
    explicit krKeyBindingFunction(const krKeyBinding& binding) : binding_(binding) {}

    bool WasPressed() const override { return binding_.WasPressed(); }
    bool WasReleased() const override { return binding_.WasReleased(); }
    bool IsDown() const override { return binding_.IsDown(); }
    float GetValue() const override { return binding_.GetValue(); }

private:
    const krKeyBinding& binding_;
};
