#pragma once
// Stand-in for the deferred lighting until it is built: an entity that handles
// nothing; a screenshot asked of it only tells the watcher, and the tint a kill
// move gives the picture is only kept. Delete when krNewLighting lands.
#include "engine/core/base/krClass.h"

#include <functional>

class krGameLayer;
class krShaderParams;

class krNewLighting : public krMessageReceiver
{
    KR_CLASS(krNewLighting, krMessageReceiver)
public:
    krNewLighting() = default;
    krNewLighting(krGameLayer*, krShaderParams*) {}

    void RequestScreenshot();

    // The colour the lit picture is multiplied by: red, green, blue, alpha.
    float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

// Hears each screenshot asked of any lighting; an empty watcher (the default)
// hears nothing.
void SetLightingScreenshotWatcher(std::function<void()> watcher);
