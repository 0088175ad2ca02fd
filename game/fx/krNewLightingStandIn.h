#pragma once
// Stand-in for the deferred lighting until it is built: an entity that handles
// nothing and counts the screenshots asked of it. Delete when krNewLighting
// lands.
#include "engine/core/base/krClass.h"

#include <cstdint>

class krGameLayer;
class krShaderParams;

class krNewLighting : public krMessageReceiver
{
    KR_CLASS(krNewLighting, krMessageReceiver)
public:
    krNewLighting() = default;
    krNewLighting(krGameLayer*, krShaderParams*) {}

    void RequestScreenshot() { ++screenshotRequests; }

    int32_t screenshotRequests = 0;
};
