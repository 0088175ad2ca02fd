#pragma once
// File names that mesh files give (attached meshes, light models, effects) are
// mesh data: they are found in the mounts only, never as paths of the disk.
#include "engine/core/base/krString.h"

// False, with a console line, for a name that is absolute or has a ".."
// component.
bool IsAttachFileName(const krString& name);
