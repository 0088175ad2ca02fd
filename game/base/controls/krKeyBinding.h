#pragma once
// A key binding as the game's lower rungs read it: whether one of its keys went
// down or up this frame or is held, and how far. The game's options hold the
// bindings (krKeyControl, a menu function) and register each under its menu
// name, "MenuKeys[3]", "ForwardKey[2]" for player 2's forward key or
// "FireKeys[1][0]" for player 0's second fire key; cars, drivers, the
// helicopter and key nodes find them by that name.
#include "engine/core/base/krString.h"

class krKeyBinding
{
public:
    virtual bool WasPressed() const = 0;
    virtual bool WasReleased() const = 0;
    virtual bool IsDown() const = 0;
    // The largest value of the bound keys, 0 to 1; a binding of plain keys
    // answers 1 while one is held.
    virtual float GetValue() const { return IsDown() ? 1.0f : 0.0f; }

    // The binding registered as a menu function under that name; null when the
    // function registered there is no binding, or none is.
    static const krKeyBinding* Find(const krString& name);

protected:
    ~krKeyBinding() = default;
};
