/*
 * Registers the camera orientation message's name when such a record is built.
 */
#include "game/camera/krCameraMessages.h"

#include "engine/core/base/krMessageNameRegistry.h"

krCamOrientationData::krCamOrientationData()
{
    EnterMessageNameOnce<krCamOrientation>();
}
