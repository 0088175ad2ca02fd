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

// Small enough to be inlined where bones and instances are posed by the hundred.

inline krMatrix33 krMatrix33::Transposed() const
{
    krMatrix33 t;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            t.m[r][c] = m[c][r];
    return t;
}

// a * b applies b first.
inline krMatrix33 operator*(const krMatrix33& a, const krMatrix33& b)
{
    krMatrix33 p;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c];
    return p;
}

// The rotated vector, w = 0.
inline krVertex operator*(const krMatrix33& a, const krVertex& v)
{
    return {a.m[0][0] * v.x + a.m[0][1] * v.y + a.m[0][2] * v.z,
            a.m[1][0] * v.x + a.m[1][1] * v.y + a.m[1][2] * v.z,
            a.m[2][0] * v.x + a.m[2][1] * v.y + a.m[2][2] * v.z, 0.0f};
}

inline krMatrix34 krMatrix34::FromRotation(const krMatrix33& rotation, const krVertex& t)
{
    return {{{rotation.m[0][0], rotation.m[0][1], rotation.m[0][2], t.x},
             {rotation.m[1][0], rotation.m[1][1], rotation.m[1][2], t.y},
             {rotation.m[2][0], rotation.m[2][1], rotation.m[2][2], t.z}}};
}

inline krMatrix33 krMatrix34::GetRotation() const
{
    return {{{m[0][0], m[0][1], m[0][2], 0.0f},
             {m[1][0], m[1][1], m[1][2], 0.0f},
             {m[2][0], m[2][1], m[2][2], 0.0f}}};
}

// a * b applies b first.
inline krMatrix34 operator*(const krMatrix34& a, const krMatrix34& b)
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

inline krVertex krMatrix34::TransformPoint(const krVertex& p) const
{
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3], 0.0f};
}

// a * b applies b first, b taken as a 4x4 matrix with the row (0, 0, 0, 1).
inline krMatrix44 operator*(const krMatrix44& a, const krMatrix34& b)
{
    krMatrix44 p;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            float sum = j == 3 ? a.m[i][3] : 0.0f;
            for (int k = 0; k < 3; ++k)
                sum += a.m[i][k] * b.m[k][j];
            p.m[i][j] = sum;
        }
    return p;
}
