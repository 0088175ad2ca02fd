#pragma once
// A line of text that the input device types characters into while it is on the
// device's text-listener list (the first listener gets the characters).
#include "engine/core/base/krString.h"

#include <cstdint>

class krTextListener
{
public:
    virtual ~krTextListener() = default;

    // Called by the input device once per frame for every listener on its list.
    virtual void OnInputFrame() {}

    krString text;
    // Where typed characters go: 0 before the first character, the length after the last.
    int32_t caret = 0;
    // Set while the listener is on a device's list.
    bool listening = false;
};
