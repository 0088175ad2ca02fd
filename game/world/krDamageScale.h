#pragma once
// The program-wide damage factor table: 7 rows by 8 kinds, zero at start;
// every world construction writes rows 1, 3, 5 and 6.
#include <cstdint>

void WriteDamageFactors();
// amount x the factor of (kind, row); 0 for a kind or row outside the table,
// since kinds come from definition files.
float ScaleDamage(float amount, int32_t kind, int32_t row);
