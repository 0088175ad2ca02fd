#pragma once
// Numbers of effect files, read as the standard conversion reads them (text
// that is no number gives 0). Infinity and NaN ("inf", "nan", "1e40" beyond a
// float) would travel into countdowns, ramps and texts as they stand: such an
// attribute keeps the value it had.
#include "engine/video/shaders/krXmlAttributes.h"

#include <cmath>

inline void ReadEffectFloat(const char* text, float& value)
{
    const float read = krXml::Float(text);
    if (std::isfinite(read)) value = read;
}
