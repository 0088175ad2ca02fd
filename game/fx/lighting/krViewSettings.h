#pragma once
// One frame's view of the deferred renderer: the sizes of its targets, which
// passes run and where the finished picture goes. The renderer keeps a stack
// of them; the top one governs the frame being drawn.
class krTexture;

struct krViewSettings
{
    // Pixels of the frame targets; below 1 the back buffer's size.
    float renderWidth = 0.0f;
    float renderHeight = 0.0f;
    // Pixels of the alpha layer's targets; below 1 the render size.
    float alphaWidth = 0.0f;
    float alphaHeight = 0.0f;
    bool postEffects = false;
    bool motionBlur = false;
    // The opaque light pass and the alpha layer run.
    bool deferredLighting = false;
    // Null: the back buffer; null outputDepth: the device's default.
    krTexture* outputTarget = nullptr;
    krTexture* outputDepth = nullptr;
};
