#pragma once
// The configuration-variable commands as C++ operations. Secret variables
// ("DataPassword", "DebugCode") may be set but are never read back: their value
// reads as that of a variable that does not exist.
#include "engine/core/base/krString.h"

class krConsoleHub;

// The value scripts may see: empty for a missing or a secret variable.
krString GetVisibleVariable(const krString& name);
// One console line at level 0 with the visible value (an empty line when there is none).
void PrintVariable(const krString& name, krConsoleHub* hub);
