#pragma once
// A bone's box frame: a point on the bone and an orientation along it, fixed by
// the bind pose. Layers are blended on these frames, so rotations blend about a
// point of the bone rather than about the model's origin.
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"

struct krBone;

struct krBoneBoxFrame
{
    // Third column along the bone (head to tail, or (0, 0, -1) when they meet).
    krMatrix33 basis;
    // The basis as a unit quaternion, and its inverse for the way back.
    krQuaternion basisRotation;
    krQuaternion basisInverse = krQuaternion::Identity.Conjugate();
    // basis * box centre for a bone with a box, else the middle of head and tail.
    krVertex centre;

    static krBoneBoxFrame Of(const krBone& bone);

    // The frame under a bone matrix: its centre and its orientation.
    void BoneToBox(const krMatrix34& bone, krVertex& position, krQuaternion& rotation) const;
    // The same for a bone matrix whose rotation is known as a unit quaternion.
    void BoneToBox(const krMatrix34& bone, const krQuaternion& boneRotation, krVertex& position,
                   krQuaternion& rotation) const
    {
        position = bone.TransformPoint(centre);
        rotation = boneRotation * basisRotation;
    }
    // The bone matrix that puts the frame at position with rotation.
    krMatrix34 BoxToBone(const krVertex& position, const krQuaternion& rotation) const
    {
        const krMatrix33 r = (rotation * basisInverse).ToMatrix();
        return krMatrix34::FromRotation(r, position - r * centre);
    }
};
