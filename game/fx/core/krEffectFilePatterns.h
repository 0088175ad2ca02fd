#pragma once
// The file-name patterns of effect files (FileName attributes): names from
// data never reach past the mounted file systems, so a pattern that is
// absolute or steps up with ".." lists nothing.
#include "engine/core/base/krString.h"
#include "engine/core/io/krFile.h"

// False for a pattern that would leave the mounts; with kind set the console
// says so ("<kind> <pattern> is not a data file name; not loaded").
bool IsEffectFilePattern(const krString& pattern, const char16_t* kind);

// The files a container's pattern matches, in mount order, each with the
// pattern's folder in front. A pattern that matches nothing prints
// "<pattern> not found"; one that would leave the mounts prints the kind's line.
krStringArray ListEffectContainerFiles(const krString& pattern, const char16_t* kind);
