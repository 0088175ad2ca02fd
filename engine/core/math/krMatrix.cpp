#include "engine/core/math/krMatrix.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

namespace
{

// A reciprocal estimate good to 12 bits, as a vector unit would give it, then
// one Newton step. Hardware estimates differ between CPU makers, so the estimate
// is the exact reciprocal cut to 12 mantissa bits: the same result everywhere.
float RefinedReciprocal(float x)
{
    const float estimate = std::bit_cast<float>(std::bit_cast<uint32_t>(1.0f / x) & ~uint32_t{0x7FF});
    return (estimate + estimate) - x * (estimate * estimate);
}

void SwapRows(float (&a)[4], float (&b)[4])
{
    for (int k = 0; k < 4; ++k)
        std::swap(a[k], b[k]);
}

void ScaleRow(float (&row)[4], float s)
{
    for (float& v : row)
        v *= s;
}

void SubtractScaledRow(float (&row)[4], float f, const float (&pivot)[4])
{
    for (int k = 0; k < 4; ++k)
        row[k] -= f * pivot[k];
}

} // namespace

krMatrix44& krMatrix44::Inverse(krMatrix44& result) const
{
    krMatrix44 work = *this;
    krMatrix44 inverse = Identity;
    for (int g = 0; g < 4; ++g)
    {
        // Compared against row g's own element each time, so this picks the last
        // row that beats it, not necessarily the largest one.
        int pivot = g;
        for (int i = g + 1; i < 4; ++i)
            if (std::fabs(work.m[i][g]) > std::fabs(work.m[g][g])) pivot = i;
        if (pivot != g)
        {
            SwapRows(work.m[pivot], work.m[g]);
            SwapRows(inverse.m[pivot], inverse.m[g]);
        }
        if (work.m[g][g] == 0.0f)
        {
            result = *this;
            return result;
        }
        const float reciprocal = RefinedReciprocal(work.m[g][g]);
        ScaleRow(work.m[g], reciprocal);
        ScaleRow(inverse.m[g], reciprocal);
        for (int i = 0; i < 4; ++i)
        {
            if (i == g) continue;
            const float f = work.m[i][g];
            SubtractScaledRow(work.m[i], f, work.m[g]);
            SubtractScaledRow(inverse.m[i], f, inverse.m[g]);
        }
    }
    result = inverse;
    return result;
}

krMatrix33 krMatrix33::Transposed() const
{
    krMatrix33 t;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            t.m[r][c] = m[c][r];
    return t;
}

krMatrix33 operator*(const krMatrix33& a, const krMatrix33& b)
{
    krMatrix33 p;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c];
    return p;
}

krVertex operator*(const krMatrix33& a, const krVertex& v)
{
    return {a.m[0][0] * v.x + a.m[0][1] * v.y + a.m[0][2] * v.z,
            a.m[1][0] * v.x + a.m[1][1] * v.y + a.m[1][2] * v.z,
            a.m[2][0] * v.x + a.m[2][1] * v.y + a.m[2][2] * v.z, 0.0f};
}

krMatrix34 krMatrix34::FromRotation(const krMatrix33& rotation, const krVertex& t)
{
    return {{{rotation.m[0][0], rotation.m[0][1], rotation.m[0][2], t.x},
             {rotation.m[1][0], rotation.m[1][1], rotation.m[1][2], t.y},
             {rotation.m[2][0], rotation.m[2][1], rotation.m[2][2], t.z}}};
}

krMatrix33 krMatrix34::GetRotation() const
{
    return {{{m[0][0], m[0][1], m[0][2], 0.0f},
             {m[1][0], m[1][1], m[1][2], 0.0f},
             {m[2][0], m[2][1], m[2][2], 0.0f}}};
}

krMatrix34 operator*(const krMatrix34& a, const krMatrix34& b)
{
    krMatrix34 p;
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 4; ++c)
            p.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c];
        p.m[r][3] += a.m[r][3];
    }
    return p;
}

krVertex krMatrix34::TransformPoint(const krVertex& p) const
{
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3], 0.0f};
}
