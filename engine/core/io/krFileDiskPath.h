#pragma once
// Engine file names on the disk: split at '\' and '/', each component found
// case-insensitively (the exact spelling first, otherwise the first of the
// names that differ only in case, in code-unit order).
#include "engine/core/base/krString.h"

#include <optional>
#include <string>

// folder followed directly by name, as engine paths are built: a folder that
// names a folder ends with its separator. (The formatter would give up on long texts.)
krString krJoinPath(const krString& folder, const krString& name);

// The disk path of an existing file or folder.
std::optional<std::string> krResolveDiskPath(const krString& name);
// The disk path to create name at: existing folders keep their spelling on disk.
std::string krResolveDiskWritePath(const krString& name);
