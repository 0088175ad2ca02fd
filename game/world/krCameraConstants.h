#pragma once
// The seven per-camera shader constants of a pass, and their push and pop on
// a parameter block ("View", "Proj", "ViewProj", "CamPos", "ViewPos",
// "ViewRot", "InvViewRot", in this order).
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krVertex.h"

class krCamera;
class krShaderParams;

struct krCameraConstants
{
    krMatrix34 view;
    krMatrix44 proj;
    // P x V4, V4 being the view with the row (0, 0, 0, 1).
    krMatrix44 viewProj;
    krVertex camPos;
    // The view's translation under an identity rotation.
    krMatrix34 viewPos;
    krMatrix34 viewRot;
    // The transposed rotation, zero translation.
    krMatrix34 invViewRot;

    static krCameraConstants From(const krCamera& camera);
};

// The block keeps copies; the pops restore the values from before the push.
void PushCameraConstants(krShaderParams& params, const krCameraConstants& constants);
void PopCameraConstants(krShaderParams& params);
