// The matrix nodes: the 3x3 and 3x4 holders, products (B x A: A applies first),
// rotation interpolation through quaternions, the look-at orientation with roll
// and the 3x4 transform made of a rotation and a position.
#include "engine/core/math/krMathOrientation.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/vscript/nodes/krScriptNodeTypes.h"
#include "engine/vscript/nodes/krScriptPullNodes.h"

#include <cmath>
#include <cstddef>

namespace
{

template <class M> struct krScriptMatrixState
{
    M value;
};

void Matrix34GetTranslation(void* node, krScheduler&, void* value)
{
    WriteScriptValue(value, static_cast<krScriptMatrixState<krMatrix34>*>(node)->value.GetTranslation());
}

krMatrix33 Matrix33Mul(const krMatrix33& a, const krMatrix33& b)
{
    return b * a;
}

krMatrix34 Matrix34Mul(const krMatrix34& a, const krMatrix34& b)
{
    return b * a;
}

// The rotation halfway along the shorter arc from A to B, by quaternions of
// both (t clamped to [0, 1]).
krMatrix33 InterpolateRotation(const float (*a)[4], const float (*b)[4], float t)
{
    krQuaternion from;
    from.FromMatrix(a);
    krQuaternion to;
    to.FromMatrix(b);
    krQuaternion between;
    from.Slerp(between, to, t);
    return between.ToMatrix();
}

krMatrix33 Matrix33Interpolate(const krMatrix33& a, const krMatrix33& b, const float& t)
{
    return InterpolateRotation(a.m, b.m, t);
}

krMatrix34 Matrix34Interpolate(const krMatrix34& a, const krMatrix34& b, const float& t)
{
    const float s = ClampScriptInterpolation(t);
    const krVertex ta = a.GetTranslation();
    const krVertex tb = b.GetTranslation();
    const krVertex position{ta.x + (tb.x - ta.x) * s, ta.y + (tb.y - ta.y) * s, ta.z + (tb.z - ta.z) * s,
                            0.0f};
    return krMatrix34::FromRotation(InterpolateRotation(a.m, b.m, t), position);
}

// Looks along Dir (a zero Dir along -z), turned by Roll about that direction.
krMatrix33 LookAt(const krVertex& dir, const float& roll)
{
    const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
    krVertex d{0.0f, 0.0f, -1.0f, 0.0f};
    if (length != 0.0f)
    {
        const float scale = 1.0f / length;
        d = {dir.x * scale, dir.y * scale, dir.z * scale, 0.0f};
    }
    const krMatrix33 orientation = OrientationFromDirection(d);
    const krQuaternion turn{0.0f, 0.0f, std::sin(roll / 2.0f), std::cos(roll / 2.0f)};
    return orientation * turn.ToMatrix();
}

krMatrix34 Combine(const krMatrix33& rotation, const krVertex& position)
{
    return krMatrix34::FromRotation(rotation, position);
}

constexpr krScriptValueType kMatrix33 = krScriptValueType::Matrix33;
constexpr krScriptValueType kMatrix34 = krScriptValueType::Matrix34;

} // namespace

const krScriptNodeType& ScriptMatrix33Type()
{
    using State = krScriptMatrixState<krMatrix33>;
    static const krScriptDataPinOut dataOuts[] = {{"GetMatrix", &krScriptCopy48, kMatrix33}};
    static const krScriptValueField values[] = {ScriptValue("Data", kMatrix33, offsetof(State, value))};
    static const krScriptNodeType type =
        MakeScriptNodeType<State>("krScriptMatrix33", {}, {}, {}, dataOuts, values);
    return type;
}

const krScriptNodeType& ScriptMatrix34Type()
{
    using State = krScriptMatrixState<krMatrix34>;
    // GetRotation copies the rows whole: their fourth floats come along and
    // readers of a 3x3 matrix ignore them.
    static const krScriptDataPinOut dataOuts[] = {
        {"GetRotation", &krScriptCopy48, kMatrix33},
        {"GetTranslation", &Matrix34GetTranslation, krScriptValueType::Vertex},
        {"GetMatrix", &krScriptCopy48, kMatrix34}};
    static const krScriptValueField values[] = {ScriptValue("Data", kMatrix34, offsetof(State, value))};
    static const krScriptNodeType type =
        MakeScriptNodeType<State>("krScriptMatrix34", {}, {}, {}, dataOuts, values);
    return type;
}

const krScriptNodeType& ScriptMatrix33MulType()
{
    return ScriptPullType<&Matrix33Mul>("krScriptMatrix33Mul", {"Data0", "Data1"});
}
const krScriptNodeType& ScriptMatrix34MulType()
{
    return ScriptPullType<&Matrix34Mul>("krScriptMatrix34Mul", {"Data0", "Data1"});
}
const krScriptNodeType& ScriptMatrix33InterpolateType()
{
    return ScriptPullType<&Matrix33Interpolate>("krScriptMatrix33Interpolate", {"Data0", "Data1", "T"});
}
const krScriptNodeType& ScriptMatrix34InterpolateType()
{
    return ScriptPullType<&Matrix34Interpolate>("krScriptMatrix34Interpolate", {"Data0", "Data1", "T"});
}

const krScriptNodeType& ScriptMatrix33LookAtType()
{
    return ScriptPullType<&LookAt>("krScriptMatrix33LookAt", {"Dir", "Roll"});
}

const krScriptNodeType& ScriptMatrix34CombineType()
{
    return ScriptPullType<&Combine>("krScriptMatrix34Combine", {"Rot", "Pos"});
}
