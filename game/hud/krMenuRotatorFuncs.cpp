/*
 * Turns a menu item's attributes into drawing data. The rotator builds 3x4 sprite rows and the
 * position function picks a numbered point, and both first ask RequestMenuNumber for their number.
 * The rotator sets the HUD sprite transform when the item's drawing begins and resets it to
 * identity when it ends, so every begin must be matched by an end.
 */
#include "game/hud/krMenuRotatorFuncs.h"

#include "engine/menu/krMenuFunc.h"
#include "engine/runtime/krEngine.h"
#include "game/hud/krHudFunctionSupport.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
float Attribute(const krPropertyTable& properties, const char16_t* name)
{
    return properties.Get(name).GetFloat(0.0f);
}

// A number that is no whole number of the position names counts as 0.
int32_t PositionIndex(float number)
{
    if (std::isnan(number)) return 0;
    // Clamping to half the int range keeps the float cast in range: 1e20 becomes about 1.07e9, and
    // 2.7 truncates to 2.
    return int32_t(std::clamp(number, float(INT_MIN / 2), float(INT_MAX / 2)));
}
} // namespace

float RequestMenuNumber(const krPropertyTable& properties, const char16_t* functionName,
                        const char16_t* fixedName)
{
    krMessageReceiver* source = FindMenuFuncByName(properties.Get(functionName).GetValue());
    return source ? AskMenuValue(*source, properties) : Attribute(properties, fixedName);
}

std::array<float, 12> krMenuRotator::Transform(const krPropertyTable& properties, float engineTime)
{
    const float n = RequestMenuNumber(properties, u"RotateFunc", u"Rotate");
    const float k = float(3.1415927 / 180.0);
    // Angle in radians. For example, n = 2 with RotateScale 45 and no offsets gives 90 degrees, so
    // a is about 1.5708.
    const float a = n * (k * Attribute(properties, u"RotateScale")) +
                    k * Attribute(properties, u"RotateOffset") +
                    k * engineTime * Attribute(properties, u"TimedOffset");
    // A half-angle quaternion about z turned into a matrix: c = 1 - 2 sin² = cos a and s = 2 cos
    // sin = sin a, so at 90 degrees c is 0 and s is 1.
    const float qz = std::sin(a * 0.5f);
    const float qw = std::cos(a * 0.5f);
    const float c = 1.0f - 2.0f * qz * qz;
    const float s = 2.0f * qw * qz;
    return {c,    -s,   0.0f, Attribute(properties, u"PosX"),
            s,    c,    0.0f, Attribute(properties, u"PosY"),
            0.0f, 0.0f, 1.0f, 0.0f};
}

void krMenuRotator::OnBeginRender(krMenuRenderBracketData& record)
{
    SetHudSpriteTransform(Transform(record.properties, HudGame().GetEngine().GetTime()).data());
}

void krMenuRotator::OnEndRender(krMenuRenderBracketData&)
{
    SetIdentitySpriteTransform();
}

void krMenuPosition::OnPos(krMenuPosData& record)
{
    const int32_t m = PositionIndex(RequestMenuNumber(record.properties, u"PosFunc", u"Pos"));
    // m builds the attribute names: m = 3 reads x3 and y3, and a missing attribute gives 0.
    record.x = record.properties.GetByName(krString::Format(u"x%d", m)).GetFloat(0.0f);
    record.y = record.properties.GetByName(krString::Format(u"y%d", m)).GetFloat(0.0f);
}
