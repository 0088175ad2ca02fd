#pragma once
// What a whole-file write does before it replaces a file of the write folder
// that did not load (krFile.h: KeepFileBeforeReplacing, KeepFileUnreplaced).
#include "engine/core/base/krString.h"

// False, with the reason, when the file may not be replaced: it could not be
// read when it was loaded, or it did not load whole and could not be moved out
// of the way. Otherwise a file that did not load whole has been moved to the
// first free name of "<name>.bad", "<name>.bad1", "<name>.bad2"..., with a
// console line that names it.
bool MakeWayForReplacing(const krString& name, krString& whyNot);
