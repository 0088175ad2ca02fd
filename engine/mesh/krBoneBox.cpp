/*
 * Derives a bone's box frame from its bind pose and maps a bone matrix onto it. Of sets the basis,
 * its quaternion, the inverse and the centre, which both BoneToBox forms and BoxToBone then read.
 */
#include "engine/mesh/krBoneBox.h"

#include "engine/core/math/krMathOrientation.h"
#include "engine/mesh/krBone.h"

#include <cmath>

krBoneBoxFrame krBoneBoxFrame::Of(const krBone& bone)
{
    krBoneBoxFrame frame;
    frame.basis = OrientationFromDirection((bone.tail - bone.head).Normalized());
    // FromMatrix leaves a scale of a few millionths, which every bone matrix would inherit.
    const krQuaternion b = krQuaternion().FromMatrix(frame.basis);
    // Dividing by the length makes the quaternion unit, which the Conjugate taken as basisInverse
    // needs in order to be an exact inverse.
    const float k = 1.0f / std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z + b.w * b.w);
    frame.basisRotation = {b.x * k, b.y * k, b.z * k, b.w * k};
    frame.basisInverse = frame.basisRotation.Conjugate();
    frame.centre = bone.HasBox() ? frame.basis * bone.boxCentre : (bone.head + bone.tail) * 0.5f;
    return frame;
}

void krBoneBoxFrame::BoneToBox(const krMatrix34& bone, krVertex& position, krQuaternion& rotation) const
{
    position = bone.TransformPoint(centre);
    rotation.FromMatrix(bone.GetRotation() * basis);
}
