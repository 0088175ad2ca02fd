/*
 * Converts car file attribute text into field values. Every float conversion goes through ToFloat,
 * so a value that is not finite reads 0 before any scaling, squaring or negation.
 */
#include "game/cardata/krCarAttributes.h"

#include <cmath>

namespace
{
// The single-precision constants, widened: the divisions are in double.
constexpr double kSpeedUnit = double(0.27f);
constexpr double kCameraSpeedUnit = double(0.36f);
constexpr float kRadiansPerDegree = float(3.1415927 / 180.0);
} // namespace

namespace krCarXml
{
int32_t ToInt(const char* value)
{
    return krXml::Int(value);
}

float ToFloat(const char* value)
{
    const float number = krXml::Float(value);
    return std::isfinite(number) ? number : 0.0f;
}

float ToIntAsFloat(const char* value)
{
    return float(ToInt(value));
}

bool ToBool(const char* value)
{
    return ToInt(value) != 0;
}

bool ToFloatBool(const char* value)
{
    return ToFloat(value) != 0.0f;
}

krString ToString(const char* value)
{
    return krXml::Text(value);
}

float ToDegrees(const char* value)
{
    return ToFloat(value) * kRadiansPerDegree;
}

float ToSquared(const char* value)
{
    const float number = ToFloat(value);
    return number * number;
}

float ToNegated(const char* value)
{
    // Computed as 0 - x, so a value that reads 0 gives +0 rather than -0.
    return 0.0f - ToFloat(value);
}

float ToSpeed(const char* value)
{
    // Example: 2.7 in the file gives 2.7 / 0.27, about 10, in the engine's unit.
    return float(double(ToFloat(value)) / kSpeedUnit);
}

float ToCameraSpeed(const char* value)
{
    return float(double(ToFloat(value)) / kCameraSpeedUnit);
}
} // namespace krCarXml
