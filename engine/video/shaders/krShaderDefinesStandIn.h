#pragma once
// Stand-in for the program-wide shader definitions until shader descriptions
// are loaded: the list that every shader technique starts from. Delete with the
// other stand-ins of this folder.
#include "engine/core/base/krString.h"
#include "engine/video/shaders/krShaderRecords.h"

#include <vector>

// Empty at start; device creation adds to it.
std::vector<krShaderDefine>& GlobalShaderDefines();

// Drops the first definition of the name (any letter case) and appends this one.
void AddShaderDefine(const krString& name, const krString& value);
