#pragma once
// The key bindings of the game's options as menu functions: a binding answers
// whether one of its keys went down or up this frame or is held, and the
// menu function krKeyControl holds one. The options register forty of them by
// name, "MenuKeys[0]" to "MenuKeys[39]", and the driving keys of each player,
// "ForwardKey[2]" for player 2's or "FireKeys[1][0]" for player 0's second fire
// key; mission key nodes, drivers and cars find them through the menu-function
// registry.
#include "engine/core/base/krClass.h"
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

protected:
    ~krKeyBinding() = default;
};

class krKeyControl : public krMessageReceiver
{
    KR_CLASS(krKeyControl, krMessageReceiver)
public:
    explicit krKeyControl(const krKeyBinding& binding) : binding(binding) {}

    // The binding registered under that name; null when no key control is.
    static const krKeyBinding* Find(const krString& name);

    const krKeyBinding& binding;
};
