#pragma once
// What stands for a key binding on a menu's stack while a key-setup item waits
// for its key: the menu's input goes to it, the first key pressed becomes the
// key of the slot being captured, and the binding leaves the stack. The
// binding passes the menu's update and drawing on to the entry below. Main
// thread only.
#include "engine/menu/krMenuStackStandIn.h"

class krKeyControl;

class krKeyCapture : public krMenuStackStandIn
{
    KR_CLASS(krKeyCapture, krMenuStackStandIn)
public:
    explicit krKeyCapture(krKeyControl& binding);

    void OnInput(krGameMenuInputData& record) override;

private:
    krKeyControl& binding_;
};
