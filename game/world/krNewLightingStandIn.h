#pragma once
// Stand-in for the deferred lighting until it is built: it counts the
// screenshots asked of it. Delete when krNewLighting lands.
#include "engine/core/base/krClass.h"

#include <cstdint>

class krNewLighting : public krMessageReceiver
{
    KR_CLASS(krNewLighting, krMessageReceiver)
public:
    void RequestScreenshot() { ++screenshotRequests; }

    int32_t screenshotRequests = 0;
};
