/*
 * Builds a rotation from a bone's head, tail and up point and puts its origin at the bone's middle
 * or its head. It also inverts rigid frames.
 */
#include "game/characters/krBoneFrames.h"

#include "engine/core/math/krMathOrientation.h"

namespace
{
krMatrix34 BoneFrameAt(const krBone& bone, const krVertex& origin)
{
    const krVertex along = (bone.tail - bone.head).Normalized();
    const krVertex up = (bone.upPoint - bone.head).Normalized();
    return krMatrix34::FromRotation(OrientationFromDirectionUp(along, up), origin);
}
} // namespace

krMatrix34 BoneMiddleFrame(const krBone& bone)
{
    return BoneFrameAt(bone, (bone.head + bone.tail) * 0.5f);
}

krMatrix34 BoneJointFrame(const krBone& bone)
{
    return BoneFrameAt(bone, bone.head);
}

krMatrix34 RigidInverse(const krMatrix34& frame)
{
    // For a frame [R | t], the inverse is [Rᵀ | −Rᵀt], since the transpose of an orthonormal
    // rotation is its inverse.
    const krMatrix33 back = frame.GetRotation().Transposed();
    return krMatrix34::FromRotation(back, (back * frame.GetTranslation()) * -1.0f);
}
