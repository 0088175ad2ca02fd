#pragma once
// The values a vertex program hands to a pixel program pass between the GL
// stages as four floats whatever width either side declares, as D3D9's
// registers do: GLSL links only outputs and inputs of the same type. A
// narrower output is filled out with 0 and a w of 1; a narrower input takes
// the components it names.
#include <string>

namespace gfxgl
{

// The prefix of the GLSL names of the values between the stages (followed by the semantic).
inline constexpr const char* kVaryingPrefix = "ruvexVarying_";

// Rewrites the float values between the stages of translated GLSL as vec4;
// false when the text lacks its main function.
bool WidenVaryings(std::string& glsl, bool vertex);

} // namespace gfxgl
