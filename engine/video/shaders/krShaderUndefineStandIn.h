#pragma once
// Stand-in for taking a definition off the program-wide shader definitions
// until shader descriptions are read (see krShaderDefinesStandIn.h). Delete
// with the other stand-ins of this folder.
#include "engine/core/base/krString.h"

// Drops the first definition of the name (any letter case), if there is one.
void RemoveShaderDefine(const krString& name);
