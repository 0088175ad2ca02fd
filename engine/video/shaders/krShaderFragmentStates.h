#pragma once
// The render states a shader description file sets on a fragment, by attribute
// name (without regard to case) and value.
#include "engine/core/base/krString.h"
#include "engine/video/shaders/krShaderRecords.h"

// Attributes of the Fragment element that name a state: the blend, depth,
// alpha-test and stencil states, culling, depth bias and the texture transform
// flags. False, nothing changed, for any other name.
bool SetFragmentState(krShaderFragment& fragment, const krString& name, const krString& value);
// Attributes of the Stencil element ("Enable", "Fail", "Ref" ...). False for any
// other name.
bool SetStencilState(krShaderFragment& fragment, const krString& name, const krString& value);

// A pass that would blend the target's colour into itself unchanged writes no
// colour at all instead, where the device can mask colour writes.
void ApplyColorWriteRule(krShaderFragment& fragment, bool deviceMasksColorWrites);
