#include "game/world/krDamageScale.h"

namespace
{
constexpr int32_t kRows = 7;
constexpr int32_t kKinds = 8;
float DamageFactors[kRows][kKinds] = {};
} // namespace

void WriteDamageFactors()
{
    static constexpr float kFactors[kKinds] = {0.0f, 0.125f, 1.0f, 1.0f, 0.0f, 1.0f, 0.125f, 1.0f};
    for (const int32_t row : {1, 3, 5, 6})
        for (int32_t kind = 0; kind < kKinds; ++kind)
            // Kinds 0 and 4 keep what they hold.
            if (kind != 0 && kind != 4) DamageFactors[row][kind] = kFactors[kind];
}

float ScaleDamage(float amount, int32_t kind, int32_t row)
{
    if (kind < 0 || kind >= kKinds || row < 0 || row >= kRows) return 0.0f;
    return amount * DamageFactors[row][kind];
}
