#pragma once
// One node of a skeleton's bone tree, in the model space of the bind pose.
#include "engine/core/base/krString.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>
#include <vector>

struct krBone
{
    krString name;
    // The bone's slot in the skeleton's matrices and in the shader arrays.
    int32_t index = 0;
    // Where the bone starts and ends (head to tail is its axis), and a third
    // point that fixes its roll.
    krVertex head;
    krVertex tail;
    krVertex upPoint;
    // head minus the parent's tail; zero for a top-level bone.
    krVertex offsetFromParent;
    std::vector<krBone> children;
    // The bone's box, in the frame along the bone; all half sizes zero means none.
    krVertex boxCentre;
    krVertex boxHalfSize;

    bool HasBox() const { return boxHalfSize.x != 0.0f || boxHalfSize.y != 0.0f || boxHalfSize.z != 0.0f; }
};
