#include "engine/mesh/krBoneBox.h"

#include "engine/core/math/krMathOrientation.h"
#include "engine/mesh/krBone.h"

krBoneBoxFrame krBoneBoxFrame::Of(const krBone& bone)
{
    krBoneBoxFrame frame;
    frame.basis = OrientationFromDirection((bone.tail - bone.head).Normalized());
    frame.basisRotation.FromMatrix(frame.basis);
    frame.centre = bone.HasBox() ? frame.basis * bone.boxCentre : (bone.head + bone.tail) * 0.5f;
    return frame;
}

void krBoneBoxFrame::BoneToBox(const krMatrix34& bone, krVertex& position, krQuaternion& rotation) const
{
    position = bone.TransformPoint(centre);
    rotation.FromMatrix(bone.GetRotation() * basis);
}

krMatrix34 krBoneBoxFrame::BoxToBone(const krVertex& position, const krQuaternion& rotation) const
{
    const krMatrix33 r = (rotation * basisRotation.Conjugate()).ToMatrix();
    return krMatrix34::FromRotation(r, position - r * centre);
}
