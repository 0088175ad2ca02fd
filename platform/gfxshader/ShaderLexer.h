#pragma once
// Splits shader program text into preprocessing tokens: line continuations are
// joined, comments become blanks, every line ends in a Newline token.
#include "platform/gfxshader/ShaderDiagnostics.h"
#include "platform/gfxshader/ShaderToken.h"

#include <string_view>

namespace gfx
{

// The text ends at its first 0 byte, as C text handed over with its terminator.
bool LexShaderText(std::string_view text, uint32_t file, ShaderDiagnostics& diagnostics, ShaderTokens& out);

// True when text is exactly one token (the result of "##").
bool LexSingleToken(std::string_view text, ShaderToken& out);

} // namespace gfx
