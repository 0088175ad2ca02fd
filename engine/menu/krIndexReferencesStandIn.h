#pragma once
// Stand-in for the menu functions' table of index references until the engine
// menu functions are built: indices stored under names (keyed by the name's
// hash), which the menu functions of that name read; the HUD shows and hides
// its panels through it. Main thread only. Delete with
// krIndexReferencesStandIn.cpp when the menu functions land.
#include "engine/core/base/krString.h"

#include <cstdint>
#include <optional>

// Replaces an earlier index under the name.
void SetIndexReference(const krString& name, int32_t index);
// Nothing when the name has no index.
void ClearIndexReference(const krString& name);
// The index under the name; none when it has none.
std::optional<int32_t> FindIndexReference(const krString& name);
