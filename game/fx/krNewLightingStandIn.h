#pragma once
// Stand-in for the deferred lighting until it is built: an entity that handles
// nothing; a screenshot asked of it only tells the watcher. Delete when
// krNewLighting lands.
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
};

// Hears each screenshot asked of any lighting; an empty watcher (the default)
// hears nothing.
void SetLightingScreenshotWatcher(std::function<void()> watcher);
