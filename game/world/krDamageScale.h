#pragma once
// A world's damage factor table: 7 rows by 8 kinds, zero but for rows 1, 3, 5
// and 6, which the world writes when it is built.
#include <cstdint>

class krDamageFactors
{
public:
    krDamageFactors();

    // amount x the factor of (kind, row); 0 for a kind or row outside the
    // table, since kinds come from definition files.
    float Scale(float amount, int32_t kind, int32_t row) const;

private:
    static constexpr int32_t kRows = 7;
    static constexpr int32_t kKinds = 8;
    float factors_[kRows][kKinds] = {};
};
