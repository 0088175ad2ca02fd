#pragma once
// The frame a ragdoll body or a pedal foot turns in: its third axis along the
// bone, its first two fixed by the bone's up point, its origin where the
// caller puts it.
#include "engine/core/math/krMatrix.h"
#include "engine/mesh/krBone.h"

// Origin half way along the bone, where its body sits.
krMatrix34 BoneMiddleFrame(const krBone& bone);
// Origin at the joint end, where a foot turns.
krMatrix34 BoneJointFrame(const krBone& bone);
// The inverse of a frame whose rotation is orthonormal.
krMatrix34 RigidInverse(const krMatrix34& frame);
