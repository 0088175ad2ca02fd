#pragma once
// Stand-in for the world nodes' name tables until the give-item and HUD-link
// nodes are built: the program-wide lists their dialogs show, filled once in
// their order. Delete when those nodes land.
#include "engine/core/base/krString.h"

#include <vector>

// The give-item node's item names, "Nothing" first.
const std::vector<krString>& krGiveItemNames();
// The HUD-link node's slot names and operation names.
const std::vector<krString>& krHUDSlotNames();
const std::vector<krString>& krHUDOperationNames();
