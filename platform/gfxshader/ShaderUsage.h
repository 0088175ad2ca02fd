#pragma once
// Which constants a program really reads: those named in the entry point, in
// the functions it calls and in the static globals they use, transitively.
#include "platform/gfxshader/ShaderDeclarations.h"
#include "platform/gfxshader/ShaderDiagnostics.h"

#include <string_view>

namespace gfx
{

// Drops the constants the entry point cannot reach and gives a plain "sampler"
// the type of the texture reads made with it (2D when none tells). False with
// an error when the program has no entry point function.
bool KeepReachableUniforms(ShaderDeclarations& declarations, std::string_view entryPoint,
                           ShaderDiagnostics& diagnostics);

} // namespace gfx
