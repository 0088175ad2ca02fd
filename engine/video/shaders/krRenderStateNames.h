#pragma once
// Render-state values named by words in shader description files and
// fixed-function program files ("SrcAlpha", "LessEqual", "Modulate2x",
// "Texture.Alpha"). Words are compared without regard to case; a word that is in
// no table gives kUnknownRenderStateWord.
#include "engine/core/base/krString.h"

#include <cstdint>

inline constexpr int32_t kUnknownRenderStateWord = 0x7FFFFFFF;

int32_t ParseBlendFactor(const krString& text);
int32_t ParseBlendOp(const krString& text);
int32_t ParseCompareFunc(const krString& text);
int32_t ParseStencilOp(const krString& text);
// These two also say on the console when the word is unknown.
int32_t ParseTextureOp(const krString& text);
// The first of the argument words the text contains, plus the modifiers ".Alpha"
// and ".Complement" wherever they stand.
int32_t ParseTextureArg(const krString& text);
