#pragma once
// Where the sliding functions draw the items of each name: the program-wide
// sliding references, which menu elements, scripts and the game (the car's
// bonus panels) set by name.
#include "engine/menu/krMenuReferenceTable.h"

struct krSlidingReference
{
    float x = 0.0f;
    float y = 0.0f;
    // The key position chosen; -1: none.
    int32_t index = -1;
    // Set once the reference holds a position of its item.
    bool valid = false;
    // The smooth run's progress, 0 to 1; -1 once it has ended.
    float smoothTime = 0.0f;

    // As a command or a script makes it: at (0, 0), not yet valid.
    static krSlidingReference Indexed(int32_t index) { return {0.0f, 0.0f, index, false, 0.0f}; }
};

krMenuReferenceTable<krSlidingReference>& SlidingReferences();
