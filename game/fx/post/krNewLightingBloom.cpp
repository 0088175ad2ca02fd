// The deferred renderer's post effects on the lit picture: the bloom, blurred
// at a quarter of the size and added back in its colour, and the screen
// overlay the camera fades in.
#include "engine/core/config/krPropertyTable.h"
#include "engine/runtime/krEngine.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "engine/video/krTexture.h"
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShader.h"
#include "game/camera/krEntityCamera.h"
#include "game/fx/lighting/krLightingTargets.h"
#include "game/fx/lighting/krNewLighting.h"
#include "game/fx/post/krScreenOverlay.h"

#include <algorithm>
#include <cmath>

namespace
{
// Found or made at every bloom, so a description that lacks it still gets it.
uint32_t BloomInvTexSize(krShader& shader, int32_t type, bool ownsValue)
{
    // Returns the id that SetFloat or SetData takes. The blur passes ask for a float parameter and
    // the downsample for an array.
    return shader.AddParam(krString(u"InvTexSize"), type, true, ownsValue);
}
} // namespace

// Shrinks source into a quarter-size target and blurs it back and forth through the X and Y
// shaders. It then draws the result back over source at full size, tinted by bloomColor. The
// shader parameters are set first because the draws read them.
void krNewLighting::RenderBloom(const krCamera* /*camera*/, krTexture* source, int32_t width, int32_t height)
{
    krSpriteRenderer* sprites = game_.GetSpriteRenderer();
    if (!bloomShaderX || !video || !sprites) return;
    const float scale = settings_.Get(u"BloomScale").GetFloat(1.0f);
    // The blur steps four full-size texels, which is one texel of the quarter-size target, times
    // BloomScale. E.g. width 1280 at scale 1 gives 4 / 1280 = 0.003125.
    bloomShaderX->SetFloat(BloomInvTexSize(*bloomShaderX, krShaderParamFloat, false),
                           4.0f / float(width) * scale);
    if (bloomShaderY)
        bloomShaderY->SetFloat(BloomInvTexSize(*bloomShaderY, krShaderParamFloat, false),
                               scale * (4.0f / float(height)));
    // The downsample gets the full-size texel size; SetData passes 8 bytes, the two floats set
    // here.
    values_.invTexSize[0] = 1.0f / float(width);
    values_.invTexSize[1] = 1.0f / float(height);
    if (downsampleShader)
        downsampleShader->SetData(BloomInvTexSize(*downsampleShader, krShaderParamArray, true),
                                  values_.invTexSize, 8);

    // A picture narrower than four pixels still blooms into one.
    const int32_t quarterWidth = std::max(int32_t(float(width) * 0.25f), 1);
    // E.g. 1280 x 720 gives 320 x 180.
    const int32_t quarterHeight = std::max(int32_t(float(height) * 0.25f), 1);
    krTexture* t1 = AcquireFrameTexture(*video, lighting_targets::kColourFormat, quarterWidth, quarterHeight);
    krTexture* t2 = AcquireFrameTexture(*video, lighting_targets::kColourFormat, quarterWidth, quarterHeight);
    PrepareForSampling(t1);
    PrepareForSampling(t2);
    // The passes run only when both quarter targets exist.
    if (t1 && t2)
    {
        if (downsampleShader)
        {
            downsampleShader->SetFloat(ids.bloomStart, bloomStart);
            float range = bloomEnd - bloomStart;
            // A range near zero is replaced by kMinimumRange so that 1 / range stays bounded; a
            // range of exactly 0 would divide by zero.
            if (std::fabs(range) < lighting_targets::kMinimumRange) range = lighting_targets::kMinimumRange;
            downsampleShader->SetFloat(ids.invBloomRange, 1.0f / range);
        }
        const float whole[4] = {0.0f, 0.0f, float(width), float(height)};
        const float quarter[4] = {0.0f, 0.0f, float(quarterWidth), float(quarterHeight)};
        const float origin[2] = {0.0f, 0.0f};
        video->SetRenderTarget(t1, 0);
        // Drawing the whole source into t1's quarter rectangle does the downsample.
        sprites->DrawImageScaled(source, whole, quarter, krColor::White, downsampleShader.get());
        // A negative repeat count does no rounds, and t1 then holds the unblurred downsample.
        const int32_t rounds = std::clamp(bloomRepeatX, 0, kMaxBloomRepeat);
        for (int32_t i = 0; i < rounds; ++i)
        {
            // Each round blurs t1 into t2 with the X shader and back into t1 with the Y shader, so
            // the result always ends in t1.
            video->SetRenderTarget(t2, 0);
            sprites->DrawImage(t1, quarter, origin, krColor::White, bloomShaderX.get());
            video->SetRenderTarget(t1, 0);
            sprites->DrawImage(t2, quarter, origin, krColor::White, bloomShaderY.get());
        }
        video->SetRenderTarget(source, 0);
        sprites->DrawImageScaled(t1, quarter, whole, bloomColor, bloomFinalShader.get());
    }
    // Reached on every path after the targets are acquired, including when the passes were
    // skipped.
    GiveBackFrameTexture(*video, t2);
    GiveBackFrameTexture(*video, t1);
}

// Tints the lit picture by the camera's overlay strength. It copies rt0 into a frame texture and
// draws that copy back over rt0 through the overlay shader with the mask texture.
void krNewLighting::DrawOverlay(const krRenderContext& render, int32_t width, int32_t height)
{
    krSpriteRenderer* sprites = game_.GetSpriteRenderer();
    const krCamera* camera = render.camera;
    // Only an entity camera carries overlayStrength. Any other camera, or none, gives 0, which
    // OverlayColour rejects.
    const float strength = camera && camera->IsKindOf(krEntityCamera::ClassId)
                               ? static_cast<const krEntityCamera*>(camera)->overlayStrength
                               : 0.0f;
    krColor colour;
    // This returns before any texture is acquired, so nothing needs giving back.
    if (!OverlayColour(strength, overlayColor, colour) || !sprites) return;
    // The pass writes rt0, so it reads a copy of it.
    krTexture* picture = AcquireFrameTexture(*video, lighting_targets::kColourFormat, width, height);
    PrepareForSampling(picture);
    if (picture)
    {
        const os::Rect all{0, 0, width, height};
        video->CopySurface(picture, all, rt0, all);
    }
    video->SetRenderTarget(rt0, 0);
    if (overlayShader) overlayShader->SetTexture(overlayTexId, overlayMaskTexture.get());
    const float whole[4] = {0.0f, 0.0f, float(width), float(height)};
    // The destination is the device's current viewport rectangle, not 0..width x 0..height.
    const float* screen = video->ViewportRect;
    const float destination[4] = {screen[0], screen[1], screen[2], screen[3]};
    sprites->DrawImageScaled(picture, whole, destination, colour, overlayShader.get());
    GiveBackFrameTexture(*video, picture);
}
