#pragma once
// The one thing menus ask of the game's key bindings: whether one went down in
// this frame. A widget's shortcut names a menu function; only a function of
// the exact class krKeyControl is taken as a key.
#include "engine/core/base/krClassId.h"

class krMessageReceiver;

class krMenuKeyControl
{
public:
    virtual bool WasPressedThisFrame() const = 0;

protected:
    ~krMenuKeyControl() = default;
};

inline constexpr int32_t kKeyControlClassId = ComputeClassId("krKeyControl");

// The key of a function whose class is exactly krKeyControl; null for any
// other function, and for none.
const krMenuKeyControl* AsMenuKeyControl(krMessageReceiver* function);
