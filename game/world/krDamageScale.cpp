/*
 * Fills rows 1, 3, 5 and 6 of the factor table from one list of per-kind factors. Scale multiplies
 * an amount by a bounds-checked entry of that table.
 */
#include "game/world/krDamageScale.h"

krDamageFactors::krDamageFactors()
{
    static constexpr float kFactors[kKinds] = {0.0f, 0.125f, 1.0f, 1.0f, 0.0f, 1.0f, 0.125f, 1.0f};
    for (const int32_t row : {1, 3, 5, 6})
        for (int32_t kind = 0; kind < kKinds; ++kind)
            // Kinds 0 and 4 keep what they hold.
            if (kind != 0 && kind != 4) factors_[row][kind] = kFactors[kind];
}

float krDamageFactors::Scale(float amount, int32_t kind, int32_t row) const
{
    if (kind < 0 || kind >= kKinds || row < 0 || row >= kRows) return 0.0f;
    return amount * factors_[row][kind];
}
