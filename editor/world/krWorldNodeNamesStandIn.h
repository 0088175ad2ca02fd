#pragma once
// Stand-in for the HUD-link node's name tables until that node is built: the
// program-wide lists its dialog shows, filled once in their order. Delete
// when that node lands.
#include "engine/core/base/krString.h"

#include <vector>

// The HUD-link node's slot names and operation names.
const std::vector<krString>& krHUDSlotNames();
const std::vector<krString>& krHUDOperationNames();
