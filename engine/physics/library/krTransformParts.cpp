/*
 * Copies between a 3x4 transform and its 3x3 rotation plus translation; the translation sits in
 * the fourth column of each row.
 */
#include "engine/physics/library/krTransformParts.h"

krMatrix34 MakeTransform(const krMatrix33& rotation, const krVertex& translation)
{
    krMatrix34 result;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            result.m[row][column] = rotation.m[row][column];
    result.m[0][3] = translation.x;
    result.m[1][3] = translation.y;
    result.m[2][3] = translation.z;
    return result;
}

krMatrix33 RotationPart(const krMatrix34& transform)
{
    krMatrix33 rotation;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            rotation.m[row][column] = transform.m[row][column];
    return rotation;
}

krVertex TranslationPart(const krMatrix34& transform)
{
    // The vertex's fourth component is 0, as in the library conversions.
    return {transform.m[0][3], transform.m[1][3], transform.m[2][3], 0.0f};
}
