#pragma once
// Stand-in for the deferred lighting until it is built: an entity that handles
// nothing but keeps the stack of view settings the reflection pushes; a
// screenshot asked of it only tells the watcher, and the tint a kill move
// gives the picture is only kept. Delete when krNewLighting lands.
#include "engine/core/base/krClass.h"

#include <functional>
#include <vector>

class krGameLayer;
class krShaderParams;
class krTexture;

// What one drawing of the lit frame renders at and into.
struct krViewSettings
{
    // Pixels of the frame targets and of the alpha-layer targets.
    float renderWidth = 0.0f;
    float renderHeight = 0.0f;
    float alphaWidth = 0.0f;
    float alphaHeight = 0.0f;
    bool postEffects = false;
    bool motionBlur = false;
    // The opaque light pass and the alpha layer run.
    bool deferredLighting = false;
    // Where the finished image goes; null: the back buffer.
    krTexture* outputTarget = nullptr;
    // The depth surface bound for that copy; null: the device's default.
    krTexture* outputDepth = nullptr;
};

class krNewLighting : public krMessageReceiver
{
    KR_CLASS(krNewLighting, krMessageReceiver)
public:
    krNewLighting();
    krNewLighting(krGameLayer*, krShaderParams*) : krNewLighting() {}

    void RequestScreenshot();

    // The pushed record governs the frames drawn until it is popped; the
    // reference holds until the next push. The bottom record is never popped.
    krViewSettings& PushViewSettings(const krViewSettings& settings);
    void PopViewSettings();
    krViewSettings& TopViewSettings() { return viewSettings_.back(); }
    const std::vector<krViewSettings>& GetViewSettings() const { return viewSettings_; }

    // The colour the lit picture is multiplied by: red, green, blue, alpha.
    float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};

private:
    std::vector<krViewSettings> viewSettings_;
};

// Hears each screenshot asked of any lighting; an empty watcher (the default)
// hears nothing.
void SetLightingScreenshotWatcher(std::function<void()> watcher);
