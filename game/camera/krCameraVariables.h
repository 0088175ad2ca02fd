#pragma once
// The configuration variables the entity camera follows, read once a step.

class krPropertyTable;

struct krCameraVariables
{
    // "AspectRatio": 0 takes the device's.
    float aspectRatio = 0.0f;
    // "FOVPos" and "FOVPosBase": how far the field of view pulls the camera back.
    float fovPos = 0.0f;
    float fovPosBase = 0.0f;
    // "ModeLerp": unset, a new mode's offsets take effect at once.
    float modeLerp = 10000.0f;

    // The variables as they stand; one that is unset or not a finite number
    // counts as its default, so a bad value never reaches the camera's pose.
    static krCameraVariables Read(const krPropertyTable& settings);
};
