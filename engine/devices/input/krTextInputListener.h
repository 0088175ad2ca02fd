#pragma once
// A line of text that the input device types characters into while it is
// registered (the menus' text fields and the in-game console embed one). Only
// the listener registered last is typed into.
#include "engine/core/base/krString.h"

#include <cstdint>
#include <vector>

class krTextInputListener
{
public:
    virtual ~krTextInputListener() = default;

    // Called by the device once per frame while the listener is registered.
    virtual void OnInputFrame() {}

    krString text;
    // Where typed characters go: 0 before the first character, the length after the last.
    int32_t cursor = 0;
    // Set while the listener is on a device's list.
    bool registered = false;
    // The characters that may be typed; empty allows every character.
    std::vector<char16_t> allowedCharacters;
};
