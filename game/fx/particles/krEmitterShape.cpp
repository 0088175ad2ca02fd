/*
 * Implements the position and velocity shapes behind two factories that choose a class from a kind
 * name. Each concrete shape gets Clone from krClonedShape, which copies the whole derived object,
 * and reads its settings through its own ReadAttribute, with Min and Max shared through ReadRange.
 * A velocity shape takes the same spawn's position sample and points outward along it when that
 * point gives a direction, and otherwise falls back to a random or spoke direction. Cone and
 * spider velocities take their vertical part from ConeMin and ConeMax through krUpwardVelShape.
 */
#include "game/fx/particles/krEmitterShape.h"

#include "engine/core/base/krString.h"
#include "engine/core/math/krFastInverseSqrt.h"
#include "engine/core/math/krRandom.h"
#include "game/fx/core/krEffectFileNumbers.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kEmitterTwoPi = 6.2831855f;
constexpr float kEmitterPi = 3.1415927f;

// The static_cast relies on Shape deriving from krClonedShape<Shape>, and the copy keeps all of
// Shape's own fields, such as box bounds or a spoke count.
template <class Shape> class krClonedShape : public krEmitterShape
{
public:
    std::unique_ptr<krEmitterShape> Clone() const override
    {
        return std::make_unique<Shape>(static_cast<const Shape&>(*this));
    }
};

class krSpherePosShape : public krClonedShape<krSpherePosShape>
{
    void ReadAttribute(const char* name, const char* value) override { ReadRange(name, value); }
    // Spherical coordinates: a is the angle around Z, b the angle from +Z and r the radius.
    // Example: a = 0, b = π/2 and r = 2 give (2, 0, 0).
    krVertex Sample(const krVertex&) const override
    {
        const float a = RandomFloat(0.0f, kEmitterTwoPi);
        const float b = RandomFloat(0.0f, kEmitterPi);
        const float r = RandomFloat(min, max);
        return {r * std::cos(a) * std::sin(b), r * std::sin(a) * std::sin(b), r * std::cos(b), 0.0f};
    }
};

class krCirclePosShape : public krClonedShape<krCirclePosShape>
{
    void ReadAttribute(const char* name, const char* value) override { ReadRange(name, value); }
    // The point lies in the X/Z plane with y = 0. Example: a = π/2 and r = 3 give about (0, 0, 3).
    krVertex Sample(const krVertex&) const override
    {
        const float a = RandomFloat(0.0f, kEmitterTwoPi);
        const float r = RandomFloat(min, max);
        return {r * std::cos(a), 0.0f, r * std::sin(a), 0.0f};
    }
};

class krBoxPosShape : public krClonedShape<krBoxPosShape>
{
    // The box ignores Min and Max and reads its own six bounds, one field per name.
    void ReadAttribute(const char* name, const char* value) override
    {
        const char* const names[6] = {"MinX", "MinY", "MinZ", "MaxX", "MaxY", "MaxZ"};
        float* const fields[6] = {&low.x, &low.y, &low.z, &high.x, &high.y, &high.z};
        for (int i = 0; i < 6; ++i)
            if (StrEqualNoCase(name, names[i])) ReadEffectFloat(value, *fields[i]);
    }
    krVertex Sample(const krVertex&) const override
    {
        // Three draws, in x, y, z order, each between that axis's bounds.
        const float x = RandomFloat(low.x, high.x);
        const float y = RandomFloat(low.y, high.y);
        const float z = RandomFloat(low.z, high.z);
        return {x, y, z, 0.0f};
    }
    krVertex low;
    krVertex high;
};

class krSpiderPosShape : public krClonedShape<krSpiderPosShape>
{
    void ReadAttribute(const char* name, const char* value) override
    {
        // Count is read as an integer, and DrawAngle treats any value below 1 as 1.
        ReadRange(name, value);
        if (StrEqualNoCase(name, "Count")) spokes.count = krString::FromUtf8(value).ToInt();
    }
    krVertex Sample(const krVertex&) const override
    {
        // Example: Count 4 gives one of 0, π/2, π or 3π/2, so the points lie on four spokes
        // between Min and Max from the centre.
        const float a = spokes.DrawAngle();
        const float r = RandomFloat(min, max);
        return {r * std::cos(a), 0.0f, r * std::sin(a), 0.0f};
    }
    krEmitterSpokes spokes;
};

class krSphereVelShape : public krClonedShape<krSphereVelShape>
{
    void ReadAttribute(const char* name, const char* value) override { ReadRange(name, value); }
    krVertex Sample(const krVertex& p) const override
    {
        // s is drawn before the direction test, so the draw order is s and then, only at the
        // origin, a and b.
        const float s = RandomFloat(min, max);
        const float squared = p.x * p.x + p.y * p.y + p.z * p.z;
        // A nonzero point gives its outward unit direction times s. Example: p = (0, 4, 0) and s =
        // 2 give about (0, 2, 0), within krFastInverseSqrt's precision.
        if (squared != 0.0f)
        {
            const float y = krFastInverseSqrt(squared);
            return {p.x * y * s, p.y * y * s, p.z * y * s, 0.0f};
        }
        // At the origin there is no outward direction, so a random spherical direction is used;
        // this is also the case when there is no position shape and the sample is zero.
        const float a = RandomFloat(0.0f, kEmitterTwoPi);
        const float b = RandomFloat(0.0f, kEmitterPi);
        return {s * std::cos(a) * std::sin(b), s * std::sin(a) * std::sin(b), s * std::cos(b), 0.0f};
    }
};

// Cone and spider velocities: outward in the X/Z plane plus an upward component.
class krUpwardVelShape
{
protected:
    void ReadUpward(const char* name, const char* value)
    {
        if (StrEqualNoCase(name, "ConeMin")) ReadEffectFloat(value, coneMin);
        if (StrEqualNoCase(name, "ConeMax")) ReadEffectFloat(value, coneMax);
    }
    // Outward along p in the plane at speed s; none when p has no planar component.
    static bool Outward(const krVertex& p, float s, float up, krVertex& out)
    {
        // Only x and z count, so a point straight above the centre has no planar direction; the
        // vertical part is replaced by up, not scaled.
        const float squared = p.x * p.x + p.z * p.z;
        if (squared == 0.0f) return false;
        const float y = krFastInverseSqrt(squared);
        out = {p.x * y * s, up, p.z * y * s, 0.0f};
        return true;
    }
    float coneMin = 0.0f;
    float coneMax = 0.0f;
};

class krConeVelShape : public krClonedShape<krConeVelShape>, krUpwardVelShape
{
    void ReadAttribute(const char* name, const char* value) override
    {
        ReadRange(name, value);
        ReadUpward(name, value);
    }
    krVertex Sample(const krVertex& p) const override
    {
        // up is drawn before s, and a third draw happens only in the fallback. Example: p = (3, 5,
        // 4), s = 10 and up = 2 give about (6, 2, 8).
        const float up = RandomFloat(coneMin, coneMax);
        const float s = RandomFloat(min, max);
        krVertex out;
        if (Outward(p, s, up, out)) return out;
        const float a = RandomFloat(0.0f, kEmitterTwoPi);
        return {std::cos(a) * s, up, std::sin(a) * s, 0.0f};
    }
};

class krSpiderVelShape : public krClonedShape<krSpiderVelShape>, krUpwardVelShape
{
    void ReadAttribute(const char* name, const char* value) override
    {
        ReadRange(name, value);
        ReadUpward(name, value);
        if (StrEqualNoCase(name, "Count")) spokes.count = krString::FromUtf8(value).ToInt();
    }
    krVertex Sample(const krVertex& p) const override
    {
        // With a planar direction the speed is drawn from Min to Max; without one the speed is the
        // middle of the range and the direction is a spoke. Example: Min 2 and Max 6 give a speed
        // of 4.
        const float up = RandomFloat(coneMin, coneMax);
        if (p.x * p.x + p.z * p.z != 0.0f)
        {
            krVertex out;
            Outward(p, RandomFloat(min, max), up, out);
            return out;
        }
        const float s = (min + max) * 0.5f;
        const float a = spokes.DrawAngle();
        return {std::cos(a) * s, up, std::sin(a) * s, 0.0f};
    }
    krEmitterSpokes spokes;
};
} // namespace

// k = trunc(u × n). Example: n = 3 and u = 0.5 give k = 1 and an angle of 2π/3. If u is exactly 1,
// k = n gives 2π, which points the same way as 0.
float krEmitterSpokes::DrawAngle() const
{
    const int32_t n = std::max(count, 1);
    const float u = RandomFloat(0.0f, 1.0f);
    const int32_t k = int32_t(u * float(n));
    return float(k) * kEmitterTwoPi / float(n);
}

// Pairs run until a null name, and each pair goes to the shape's own ReadAttribute, so the shape's
// type decides which names count.
void krEmitterShape::ReadAttributes(const char** attributes)
{
    for (; attributes[0]; attributes += 2)
        ReadAttribute(attributes[0], attributes[1]);
}

void krEmitterShape::ReadRange(const char* name, const char* value)
{
    if (StrEqualNoCase(name, "Min")) ReadEffectFloat(value, min);
    if (StrEqualNoCase(name, "Max")) ReadEffectFloat(value, max);
}

// Kind names are compared without case. For an unknown kind this returns null, and ReadPos then
// keeps any earlier shape.
std::unique_ptr<krEmitterShape> MakePositionShape(const char* kind)
{
    if (StrEqualNoCase(kind, "Sphere")) return std::make_unique<krSpherePosShape>();
    if (StrEqualNoCase(kind, "Circle")) return std::make_unique<krCirclePosShape>();
    if (StrEqualNoCase(kind, "Box")) return std::make_unique<krBoxPosShape>();
    if (StrEqualNoCase(kind, "Spider")) return std::make_unique<krSpiderPosShape>();
    return nullptr;
}

// Circle and Box exist only as position shapes, and Cone only as a velocity shape.
std::unique_ptr<krEmitterShape> MakeVelocityShape(const char* kind)
{
    if (StrEqualNoCase(kind, "Sphere")) return std::make_unique<krSphereVelShape>();
    if (StrEqualNoCase(kind, "Cone")) return std::make_unique<krConeVelShape>();
    if (StrEqualNoCase(kind, "Spider")) return std::make_unique<krSpiderVelShape>();
    return nullptr;
}
