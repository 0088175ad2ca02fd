// The vector nodes: the holder with its component pins, component-wise
// arithmetic and interpolation (w = 0), the 3x3 and 3x4 transforms and the random
// box, circle and sphere.
#include "engine/vscript/nodes/krScriptNodeTypes.h"
#include "engine/vscript/nodes/krScriptPullNodes.h"

#include <cmath>
#include <cstddef>

namespace
{

// Holder state: one krVertex that the Set pins overwrite one component at a time or whole.
struct krScriptVectorState
{
    krVertex value;
};

// One handler per component through a pointer to member; SetX leaves y, z and w untouched.
template <float krVertex::*Component> void VectorSetComponent(void* node, krScheduler&, void* value)
{
    static_cast<krScriptVectorState*>(node)->value.*Component = *static_cast<const float*>(value);
}

template <float krVertex::*Component> void VectorGetComponent(void* node, krScheduler&, void* value)
{
    WriteScriptValue(value, static_cast<krScriptVectorState*>(node)->value.*Component);
}

void VectorSetVector(void* node, krScheduler&, void* value)
{
    // Copies all four floats, w included, unlike the arithmetic nodes, which give w 0.
    static_cast<krScriptVectorState*>(node)->value = *static_cast<const krVertex*>(value);
}

void VectorGetVector(void* node, krScheduler&, void* value)
{
    WriteScriptValue(value, static_cast<krScriptVectorState*>(node)->value);
}

krVertex VectorAdd(const krVertex& a, const krVertex& b)
{
    // w is 0 whatever the inputs' w values.
    return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f};
}
krVertex VectorSub(const krVertex& a, const krVertex& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f};
}
krVertex VectorMul(const krVertex& a, const krVertex& b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z, 0.0f};
}
krVertex VectorDiv(const krVertex& a, const krVertex& b)
{
    // A zero component in b gives infinity or NaN in that component only.
    return {a.x / b.x, a.y / b.y, a.z / b.z, 0.0f};
}
krVertex VectorInterpolate(const krVertex& a, const krVertex& b, const float& t)
{
    // T is clamped once and applied to all three components. a (0,0,0), b (2,4,6) and t 0.5 give
    // (1,2,3).
    const float s = ClampScriptInterpolation(t);
    return {a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s, a.z + (b.z - a.z) * s, 0.0f};
}

krVertex Transform33(const krVertex& v, const krMatrix33& m)
{
    // Inputs are read Vector first, then Matrix, matching the parameter order.
    return m * v;
}

krVertex Transform34(const krVertex& v, const krMatrix34& m)
{
    return m.TransformPoint(v);
}

krScriptXYZ RandomBox(uint32_t& seed, const krVertex& offset, const krVertex& range)
{
    const float x = DrawScriptUnit(seed) * range.x + offset.x;
    const float y = DrawScriptUnit(seed) * range.y + offset.y;
    const float z = DrawScriptUnit(seed) * range.z + offset.z;
    return {x, y, z};
}

constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

// Sines and cosines in double precision, then as floats.
float ScriptCos(float angle)
{
    return float(std::cos(double(angle)));
}
float ScriptSin(float angle)
{
    return float(std::sin(double(angle)));
}

// A ring in the x-z plane.
krScriptXYZ RandomCircle(uint32_t& seed, const float& offset, const float& range)
{
    // The angle is drawn first, then the radius. Draws 0.25 and 0.5 with Offset 1 and Range 2 give
    // phi near pi/2 and r 2, about (0, 0, 2).
    const float phi = DrawScriptUnit(seed) * kTwoPi;
    const float r = offset + DrawScriptUnit(seed) * range;
    // y is always 0; a negative r puts the point opposite phi.
    return {ScriptCos(phi) * r, 0.0f, r * ScriptSin(phi)};
}

// The polar angle is uniform, so points gather toward the poles (+-z).
krScriptXYZ RandomSphere(uint32_t& seed, const float& offset, const float& range)
{
    // Three draws in order: phi, theta, then r. theta lies in [0, pi], measured from +z.
    const float phi = DrawScriptUnit(seed) * kTwoPi;
    const float theta = DrawScriptUnit(seed) * kPi;
    const float r = offset + DrawScriptUnit(seed) * range;
    const float sinTheta = ScriptSin(theta);
    // z = r cos theta, so theta pi/2 lands in the x-y plane.
    return {ScriptCos(phi) * r * sinTheta, ScriptSin(phi) * r * sinTheta, r * ScriptCos(theta)};
}

} // namespace

const krScriptNodeType& ScriptVectorType()
{
    constexpr krScriptValueType real = krScriptValueType::Float;
    constexpr krScriptValueType vector = krScriptValueType::Vertex;
    // Eight pins in Set/Get pairs for x, y, z and the whole vector; all are data pins out that
    // write to or read from the state.
    static const krScriptDataPinOut dataOuts[] = {
        {"SetX", &VectorSetComponent<&krVertex::x>, real}, {"GetX", &VectorGetComponent<&krVertex::x>, real},
        {"SetY", &VectorSetComponent<&krVertex::y>, real}, {"GetY", &VectorGetComponent<&krVertex::y>, real},
        {"SetZ", &VectorSetComponent<&krVertex::z>, real}, {"GetZ", &VectorGetComponent<&krVertex::z>, real},
        {"SetVector", &VectorSetVector, vector},           {"GetVector", &VectorGetVector, vector}};
    // The whole vertex is exposed as the value field Data.
    static const krScriptValueField values[] = {
        ScriptValue("Data", vector, offsetof(krScriptVectorState, value))};
    static const krScriptNodeType type =
        MakeScriptNodeType<krScriptVectorState>("krScriptVector", {}, {}, {}, dataOuts, values);
    return type;
}

const krScriptNodeType& ScriptVectorAddType()
{
    return ScriptPullType<&VectorAdd>("krScriptVectorAdd", {"Data0", "Data1"});
}
const krScriptNodeType& ScriptVectorSubType()
{
    return ScriptPullType<&VectorSub>("krScriptVectorSub", {"Data0", "Data1"});
}
const krScriptNodeType& ScriptVectorMulType()
{
    return ScriptPullType<&VectorMul>("krScriptVectorMul", {"Data0", "Data1"});
}
const krScriptNodeType& ScriptVectorDivType()
{
    return ScriptPullType<&VectorDiv>("krScriptVectorDiv", {"Data0", "Data1"});
}
const krScriptNodeType& ScriptVectorInterpolateType()
{
    return ScriptPullType<&VectorInterpolate>("krScriptVectorInterpolate", {"Data0", "Data1", "T"});
}
const krScriptNodeType& ScriptVectorTransform33Type()
{
    // ScriptTypeOf gives the Matrix input the Matrix33 type; the output is GetVector.
    return ScriptPullType<&Transform33>("krScriptVectorTransform33", {"Vector", "Matrix"});
}
const krScriptNodeType& ScriptVectorTransform34Type()
{
    // Same pins, with the Matrix input typed Matrix34.
    return ScriptPullType<&Transform34>("krScriptVectorTransform34", {"Vector", "Matrix"});
}
const krScriptNodeType& ScriptRandomVectorBoxType()
{
    // RandomBox takes the seed first, so this is the seeded kind and each node gets its own seed.
    return ScriptPullType<&RandomBox>("krScriptRandomVectorBox", {"Offset", "Range"});
}
const krScriptNodeType& ScriptRandomVectorCircleType()
{
    // Offset and Range are reals here, unlike the box's vectors, and bound the radius.
    return ScriptPullType<&RandomCircle>("krScriptRandomVectorCircle", {"Offset", "Range"});
}
const krScriptNodeType& ScriptRandomVectorSphereType()
{
    return ScriptPullType<&RandomSphere>("krScriptRandomVectorSphere", {"Offset", "Range"});
}
