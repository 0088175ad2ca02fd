#pragma once
// The engine's vector: positions and directions use x, y and z; w rides along
// so that the record is four floats wide (16 bytes in every stored format).

struct krVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static const krVertex Zero;
    static const krVertex One;
    static const krVertex UnitX;
    static const krVertex UnitY; // the world up vector
    static const krVertex UnitZ;

    float Length() const;
    // x² + y² + z², summed in that order.
    float LengthSquared() const { return x * x + y * y + z * z; }

    // Unit vector along this one (w = 0). A vector of length exactly 0 has no
    // direction; the engine's convention gives it (0, 0, -1).
    krVertex Normalized() const;
    void Normalize() { *this = Normalized(); }

    // Component-wise results with w = 0.
    friend krVertex operator+(const krVertex& a, const krVertex& b)
    {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend krVertex operator-(const krVertex& a, const krVertex& b)
    {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend krVertex operator*(const krVertex& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
};

static_assert(sizeof(krVertex) == 16);

inline constexpr krVertex krVertex::Zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr krVertex krVertex::One{1.0f, 1.0f, 1.0f, 0.0f};
inline constexpr krVertex krVertex::UnitX{1.0f, 0.0f, 0.0f, 0.0f};
inline constexpr krVertex krVertex::UnitY{0.0f, 1.0f, 0.0f, 0.0f};
inline constexpr krVertex krVertex::UnitZ{0.0f, 0.0f, 1.0f, 0.0f};

// a x b = (ay bz - az by, az bx - ax bz, ax by - ay bx), w = 0.
krVertex Cross(const krVertex& a, const krVertex& b);

// Over x, y and z only.
inline float Dot(const krVertex& a, const krVertex& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline float DistanceSquared(const krVertex& a, const krVertex& b)
{
    return (a - b).LengthSquared();
}
