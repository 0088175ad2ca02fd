#pragma once
// The program-wide shader definitions: every technique starts with a copy of
// them and every compilation puts them first. Device creation adds the
// device's own; the game settings add and remove others.
#include "engine/core/base/krString.h"
#include "engine/video/shaders/krShaderRecords.h"

#include <vector>

// Empty at start; a name occurs at most once.
std::vector<krShaderDefine>& GlobalShaderDefines();

// Drops the definition of the name (any letter case) and appends this one, so a
// redefined name moves to the end.
void AddShaderDefine(const krString& name, const krString& value);
// Drops the definitions of the name (any letter case).
void RemoveShaderDefine(const krString& name);
