#pragma once
// Number settings that only values within bounds may hold.
#include "engine/core/config/krPropertyTable.h"

// The setting's number when it is a finite number within [low, high]; the
// fallback when it is not set. Any other value (no number, not finite, out of
// range) is refused (krRefuseSetting) and set back to the fallback, so that
// what is saved is what is in force.
float krReadBoundedSetting(krPropertyTable& table, const char16_t* name, float fallback, float low,
                           float high);
// The same for a count: the number's whole part.
int32_t krReadBoundedCount(krPropertyTable& table, const char16_t* name, int32_t fallback, int32_t low,
                           int32_t high);

// For a listener that bounds its setting: a finite number within [low, high].
bool krIsWithinBounds(float value, float low, float high);
// One console line that says the value is refused, then the setting is set
// (not forced) to the value kept.
void krRefuseSetting(krPropertyTable& table, const krString& name, float low, float high, float kept);
