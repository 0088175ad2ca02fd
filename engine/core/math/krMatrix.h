#pragma once
// The matrix records of the engine: 3x3 orientations, 3x4 transforms and 4x4
// matrices, each row padded to four floats.
#include "engine/core/math/krVertex.h"

// A 3x3 matrix held as three rows of four floats; the fourth float of each row
// is padding that the operations leave alone. Orientation matrices keep their
// basis axes in the columns: column 0 is X, column 1 Y, column 2 Z.
struct krMatrix33
{
    float m[3][4] = {};

    static const krMatrix33 Identity;

    krVertex GetColumn(int column) const { return {m[0][column], m[1][column], m[2][column], 0.0f}; }
    void SetColumn(int column, const krVertex& v)
    {
        m[0][column] = v.x;
        m[1][column] = v.y;
        m[2][column] = v.z;
    }

    krMatrix33 Transposed() const;
    // a * b applies b first.
    friend krMatrix33 operator*(const krMatrix33& a, const krMatrix33& b);
    // The rotated vector, w = 0.
    friend krVertex operator*(const krMatrix33& a, const krVertex& v);
};

static_assert(sizeof(krMatrix33) == 48);

inline constexpr krMatrix33 krMatrix33::Identity{
    {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}}};

// A transform as three rows of four floats: the 3x3 part rotates, column 3
// translates. Stored row by row (48 bytes).
struct krMatrix34
{
    float m[3][4] = {};

    static const krMatrix34 Identity;

    // The rotation block with the translation column t.
    static krMatrix34 FromRotation(const krMatrix33& rotation, const krVertex& t);
    krMatrix33 GetRotation() const;
    krVertex GetTranslation() const { return {m[0][3], m[1][3], m[2][3], 0.0f}; }

    // a * b applies b first.
    friend krMatrix34 operator*(const krMatrix34& a, const krMatrix34& b);
    // The mapped point, w = 0.
    krVertex TransformPoint(const krVertex& p) const;
};

static_assert(sizeof(krMatrix34) == 48);

inline constexpr krMatrix34 krMatrix34::Identity{
    {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}}};

// A 4x4 matrix, four rows of four floats, row-major.
struct krMatrix44
{
    float m[4][4] = {};

    static const krMatrix44 Identity;
    static const krMatrix44 Zero;

    // Gauss-Jordan inverse into result (which may be this matrix) and returns it.
    // A singular matrix is not an error: result becomes a copy of this matrix.
    krMatrix44& Inverse(krMatrix44& result) const;
};

static_assert(sizeof(krMatrix44) == 64);

inline constexpr krMatrix44 krMatrix44::Identity{
    {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}};
inline constexpr krMatrix44 krMatrix44::Zero{};
