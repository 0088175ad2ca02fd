#pragma once
// Binding a texture to a world shader parameter by name.
#include "engine/core/base/krString.h"

class krShaderParams;
class krTexture;

// The parameter of that name (made as a texture parameter when the block lacks
// it) takes the texture and the caller's reference to it.
void SetWorldTexture(krShaderParams& params, const krString& name, krTexture* texture);
