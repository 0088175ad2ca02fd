#pragma once
// The key bindings of the game's options as menu functions: a binding answers
// whether one of its keys went down or up this frame or is held, and the
// menu function krKeyControl holds one. The options register forty of them by
// name, "MenuKeys[0]" to "MenuKeys[39]"; mission key nodes and drivers find
// them through the menu-function registry.
#include "engine/core/base/krClass.h"

class krKeyBinding
{
public:
    virtual bool WasPressed() const = 0;
    virtual bool WasReleased() const = 0;
    virtual bool IsDown() const = 0;

protected:
    ~krKeyBinding() = default;
};

class krKeyControl : public krMessageReceiver
{
    KR_CLASS(krKeyControl, krMessageReceiver)
public:
    explicit krKeyControl(const krKeyBinding& binding) : binding(binding) {}

    const krKeyBinding& binding;
};
