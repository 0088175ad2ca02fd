#pragma once
// What the list updaters know of the lists they step, by list name (letter
// case ignored): a step asked for, stamped with the engine frame it was asked
// in (the updater applies it only in that frame), and the selection and entry
// count the updater saw last. Scripts ask for a selection through it. Main
// thread only.
#include "engine/core/base/krString.h"

#include <cstdint>
#include <map>

struct krListUpdaterSelection
{
    int32_t pendingStep = 0;
    int32_t frameStamp = 0;
    int32_t selection = 0;
    int32_t count = 0;
};

std::map<krString, krListUpdaterSelection, krStringLess>& ListUpdaterSelections();

// Asks the list's updater to move the selection to index in this frame: the
// step from the selection it saw last, held within the 32-bit range.
void RequestListSelection(const krString& name, int32_t index);
