#pragma once
// The attributes of a Camera element, which car settings files and car
// descriptions share: speeds, flags and the 22 values of each blend end, named
// with the end's digit ("FOV0", "WorldLerp1").
#include "game/camera/krCameraMessages.h"
#include "game/cardata/krCarAttributes.h"

// BoostFOVMult and FlatCam are read only from car settings files.
void ApplyCameraAttributes(krCamMode& camera, krCarXml::Attributes attributes, bool carSettingsFile);
