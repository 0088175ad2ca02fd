#pragma once
// A transform as three rows of four floats: the 3x3 part rotates, column 3
// translates. Stored row by row (48 bytes).

struct krMatrix34
{
    float m[3][4] = {};
};

static_assert(sizeof(krMatrix34) == 48);
