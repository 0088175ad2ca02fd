#pragma once
// The one thing menus ask of the game's key bindings: whether one went down in
// this frame. A widget's shortcut names a menu function; only a function of
// the one class the game names as its key control is taken as a key (compared
// exactly, so a class deriving from it is not).
#include <cstdint>

class krMessageReceiver;

class krMenuKeyControl
{
public:
    virtual bool WasPressedThisFrame() const = 0;

protected:
    ~krMenuKeyControl() = default;
};

// The game names its key-control class when it registers its bindings; until
// then no function is a key.
void SetMenuKeyControlClass(int32_t classId);

// The key of a function whose class is exactly the key-control class; null
// for any other function, and for none.
const krMenuKeyControl* AsMenuKeyControl(krMessageReceiver* function);
