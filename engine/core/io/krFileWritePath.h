#pragma once
// Where written files go: every disk write lands below the folder named by the
// variable "WritePath" (the working folder when it is not set), and nothing a
// script, a data file or a peer names is written outside it.
#include "engine/core/base/krString.h"

#include <optional>

// The "WritePath" text, ending with a separator; empty when the variable is not set.
krString krGetWritePath();

// The name as it is written: trimmed, with '\' separators only.
krString krWriteName(const krString& name);
// False for a name that is absolute or has a ".." component; such names are
// refused. With report set the console says so.
bool krIsWriteNameAllowed(const krString& writeName, bool report);
// The name has a ".." component.
bool krHasParentStep(const krString& name);
