/*
 * Builds orientation matrices by crossing the given vectors into three axes and storing them as
 * the X, Y and Z columns. Also reads the forward axis from a quaternion.
 */
#include "engine/core/math/krMathOrientation.h"

namespace
{

krMatrix33 FromAxes(const krVertex& x, const krVertex& y, const krVertex& z)
{
    krMatrix33 result;
    result.SetColumn(0, x);
    result.SetColumn(1, y);
    result.SetColumn(2, z);
    return result;
}

} // namespace

krMatrix33 OrientationFromDirection(const krVertex& direction)
{
    return OrientationFromDirectionUp(direction, krVertex::UnitY);
}

krMatrix33 OrientationFromDirectionUp(const krVertex& direction, const krVertex& up)
{
    const krVertex x = Cross(up, direction).Normalized();
    // Example: direction (0,0,1) with up UnitY gives X = (1,0,0) and Y = (0,1,0), so the result is
    // the identity.
    return FromAxes(x, Cross(direction, x), direction);
}

krMatrix33 OrientationFromTwoVectors(const krVertex& v, const krVertex& w)
{
    const krVertex x = Cross(w, v).Normalized();
    const krVertex z = Cross(x, w).Normalized();
    return FromAxes(x, w, z);
}

krVertex CameraForward(const krQuaternion& q)
{
    // The identity quaternion (0,0,0,1) gives (0,0,1).
    return {2.0f * (q.x * q.z - q.y * q.w), 2.0f * (q.y * q.z + q.x * q.w),
            1.0f - 2.0f * q.x * q.x - 2.0f * q.y * q.y, 0.0f};
}
