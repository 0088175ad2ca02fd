#pragma once
// One key binding: a script line queued when its key does what the mode asks.
#include "engine/core/krString.h"

#include <cstdint>

enum class krBindingMode : int32_t
{
    Down = 0,    // the frame in which the key went down
    Up = 1,      // the frame in which it came up
    Pressed = 2, // every frame while it is held
    // Any other value never fires (the bind command stores -1 for unknown modes).
};

struct krCommandBinding
{
    int32_t keyCode = 0;
    int32_t mode = -1;
    krString command;
};
