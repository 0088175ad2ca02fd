/*
 * Converts a matrix's rotation block to a quaternion, blends two quaternions along the shorter
 * arc, and splits one into an axis and an angle. FromMatrix first picks which component to compute
 * from the diagonal, then derives the other three from off-diagonal sums and differences divided
 * by four times it; only Slerp renormalises its result.
 */
#include "engine/core/math/krQuaternion.h"

#include "engine/core/math/krFastInverseSqrt.h"
#include "engine/core/math/krMath.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace
{

// The reciprocal of the fast inverse square root.
float ApproximateSqrt(float v)
{
    return 1.0f / krFastInverseSqrt(v);
}

} // namespace

krQuaternion& krQuaternion::FromMatrix(const float (*m)[4])
{
    const float t = m[0][0] + m[1][1] + m[2][2];
    enum class Case
    {
        W,
        X,
        Y,
        Z
    };
    // Strict tests: a tie goes to the later case of each test.
    Case which;
    // A non-negative trace makes w large enough; otherwise the largest diagonal entry names the
    // component. A half turn about X, diagonal (1, -1, -1), has trace -1 and takes the X case: v =
    // 4, s = 2, x = 1.
    if (t >= 0.0f)
        which = Case::W;
    else if (m[1][1] > m[0][0])
        which = m[2][2] > m[1][1] ? Case::Z : Case::Y;
    else
        which = m[2][2] > m[0][0] ? Case::Z : Case::X;

    float v = 0.0f;
    switch (which)
    {
    case Case::W:
        v = t + 1.0f;
        break;
    case Case::X:
        v = m[0][0] + 1.0f - m[1][1] - m[2][2];
        break;
    case Case::Y:
        v = m[1][1] + 1.0f - m[2][2] - m[0][0];
        break;
    case Case::Z:
        v = m[2][2] + 1.0f - m[0][0] - m[1][1];
        break;
    }
    // s is twice the chosen component, so h is that component and k is one over four times it, the
    // factor that turns each off-diagonal sum or difference into another component.
    const float s = ApproximateSqrt(v);
    const float h = 0.5f * s;
    const float k = 0.5f / s;
    switch (which)
    {
    case Case::W:
        *this = {(m[2][1] - m[1][2]) * k, (m[0][2] - m[2][0]) * k, (m[1][0] - m[0][1]) * k, h};
        break;
    case Case::X:
        *this = {h, (m[0][1] + m[1][0]) * k, (m[2][0] + m[0][2]) * k, (m[2][1] - m[1][2]) * k};
        break;
    case Case::Y:
        *this = {(m[0][1] + m[1][0]) * k, h, (m[1][2] + m[2][1]) * k, (m[0][2] - m[2][0]) * k};
        break;
    case Case::Z:
        *this = {(m[2][0] + m[0][2]) * k, (m[1][2] + m[2][1]) * k, h, (m[1][0] - m[0][1]) * k};
        break;
    }
    return *this;
}

krQuaternion& krQuaternion::Slerp(krQuaternion& out, const krQuaternion& toIn, float t) const
{
    // Copies are taken first, so out may alias either input.
    const krQuaternion from = *this;
    krQuaternion to = toIn;
    if (!(t > 0.0f)) t = 0.0f; // NaN counts as 0
    if (t > 1.0f) t = 1.0f;
    float d = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w;
    // q and -q are the same rotation; flipping one end when the dot product is negative takes the
    // shorter arc.
    if (d < 0.0f)
    {
        d = -d;
        to = {-to.x, -to.y, -to.z, -to.w};
    }
    float s0 = 1.0f - t;
    float s1 = t;
    // Near d = 1 sinTheta tends to 0, so the linear weights are kept there.
    if (1.0f - d > 1e-4f)
    {
        const float theta = std::acos(d);
        // sin(acos d) without a second trigonometric call; 1 - d is exact here.
        const float sinTheta = std::sqrt((1.0f - d) * (1.0f + d));
        s0 = std::sin((1.0f - t) * theta) / sinTheta;
        s1 = std::sin(t * theta) / sinTheta;
    }
    krQuaternion r{s0 * from.x + s1 * to.x, s0 * from.y + s1 * to.y, s0 * from.z + s1 * to.z,
                   s0 * from.w + s1 * to.w};
    const float n = r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w;
    const float k = 1.0f / std::sqrt(n);
    out = {r.x * k, r.y * k, r.z * k, r.w * k};
    return out;
}

void krQuaternion::ToAxisAngle(float axis[3], float& angle) const
{
    const float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n > 0.001f)
    {
        // Drift can push w of a unit quaternion just past 1, where acos has no value.
        angle = 2.0f * std::acos(std::clamp(w, -1.0f, 1.0f));
        const float k = 1.0f / std::sqrt(n);
        axis[0] = x * k;
        axis[1] = y * k;
        axis[2] = z * k;
    }
    else
    {
        angle = 0.0f;
        axis[0] = 0.0f;
        axis[1] = 0.0f;
        axis[2] = 1.0f;
    }
    // 2 acos(w) lies in [0, 2pi]; w = -0.5 gives 4pi/3, which becomes -2pi/3.
    while (angle > Pi)
        angle -= TwoPi;
    while (angle < -Pi)
        angle += TwoPi;
}
