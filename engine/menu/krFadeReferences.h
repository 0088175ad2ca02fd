#pragma once
// The colours the fade functions draw the items of each name with: the
// program-wide fade references, which menu elements and scripts set by name.
#include "engine/core/math/krColor.h"
#include "engine/menu/krMenuReferenceTable.h"

struct krFadeReference
{
    krColor color = krColor::White;
    // The key colour chosen; -1: none.
    int32_t index = -1;
    // Set once the reference holds a colour of its item.
    bool valid = false;
    // The smooth run's progress, 0 to 1; -1 once it has ended.
    float smoothTime = 0.0f;

    // As a command or a script makes it: white, not yet valid.
    static krFadeReference Indexed(int32_t index) { return {krColor::White, index, false, 0.0f}; }
};

krMenuReferenceTable<krFadeReference>& FadeReferences();
