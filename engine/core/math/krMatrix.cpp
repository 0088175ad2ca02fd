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
