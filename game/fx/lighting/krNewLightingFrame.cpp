// The deferred renderer's answers to a camera's render messages: the lights
// gathered at group 0, the whole lit frame at group 1 and the camera kept at
// group 30 for the next frame's motion.
#include "engine/core/console/krConsoleHub.h"
#include "engine/runtime/krEngine.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "engine/video/krTexture.h"
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShader.h"
#include "game/fx/lighting/krFastLight.h"
#include "game/fx/lighting/krLightingTargets.h"
#include "game/fx/lighting/krNewLighting.h"
#include "game/fx/lighting/krPostRenderer.h"
#include "game/world/krWorldScene.h"

#include <algorithm>
#include <array>
#include <utility>

namespace
{
using lighting_targets::kColourFormat;
using lighting_targets::kDepthFormat;
using lighting_targets::kMinimumRange;
constexpr int32_t kClearAll = krClearColor | krClearDepth | krClearStencil;

} // namespace

// The integer sizes of one frame's targets.
struct krNewLighting::FrameTargets
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t alphaWidth = 0;
    int32_t alphaHeight = 0;
};

void krNewLighting::RenderDeferred(const krRenderContext& render)
{
    if (render.style != 0 || !render.camera) return;
    switch (render.pass)
    {
    case 0:
        if (render.viewOwnerId == 0) Gather();
        break;
    case 1:
        RenderFrame(render);
        break;
    case 30:
        StoreCamera(*render.camera);
        break;
    default:
        break;
    }
}

void krNewLighting::Gather()
{
    shadowTextures = {};
    for (krFastLight* light : lightList)
    {
        if (light->shadowMode == krFastLight::ShadowNone) continue;
        // Only a directional light has cascades: an omni or spot light in a
        // shadow mode must not take the texture from one listed before it.
        const bool shadowed = light->shadowMode == krFastLight::ShadowWanted ||
                              light->shadowMode == krFastLight::ShadowCascades;
        if (shadowed && light->lightClass == krFastLight::ClassDirectional)
            shadowTextures[0] = light->GetShadowTexture(game_);
        grassAmbient = {0.5f * light->diffuse.r + ambientColor.r, 0.5f * light->diffuse.g + ambientColor.g,
                        0.5f * light->diffuse.b + ambientColor.b, 1.0f};
    }
}

void krNewLighting::StoreCamera(const krCamera& camera)
{
    prevView = camera.view;
    prevProj = camera.projection;
}

bool krNewLighting::AcquireFrameTargets(const krViewSettings& view, FrameTargets& sizes)
{
    sizes.width = int32_t(view.renderWidth);
    sizes.height = int32_t(view.renderHeight);
    if (sizes.width < 1 || sizes.height < 1)
    {
        sizes.width = video->Width;
        sizes.height = video->Height;
    }
    sizes.alphaWidth = int32_t(view.alphaWidth);
    sizes.alphaHeight = int32_t(view.alphaHeight);
    if (sizes.alphaWidth < 1 || sizes.alphaHeight < 1)
    {
        sizes.alphaWidth = sizes.width;
        sizes.alphaHeight = sizes.height;
    }
    krVideo& v = *video;
    rt0 = AcquireFrameTexture(v, kColourFormat, sizes.width, sizes.height);
    // Only the lights read the second and third geometry targets: a frame
    // without them (a reflection face) neither takes nor fills them.
    if (view.deferredLighting)
    {
        rt1 = AcquireFrameTexture(v, kColourFormat, sizes.width, sizes.height);
        rt2 = AcquireFrameTexture(v, kColourFormat, sizes.width, sizes.height);
    }
    const size_t slot = size_t(frameCounter % 2);
    if (view.motionBlur)
        velocityHistory[slot] = AcquireFrameTexture(v, kColourFormat, sizes.width, sizes.height);
    depthTexture = AcquireFrameTexture(v, kDepthFormat, sizes.width, sizes.height);
    if (view.deferredLighting)
    {
        alphaColor = AcquireFrameTexture(v, kColourFormat, sizes.alphaWidth, sizes.alphaHeight);
        alphaNormal = AcquireFrameTexture(v, kColourFormat, sizes.alphaWidth, sizes.alphaHeight);
        alphaDepth = AcquireFrameTexture(v, kDepthFormat, sizes.alphaWidth, sizes.alphaHeight);
    }
    for (krTexture* texture : {rt0, rt1, rt2, velocityHistory[0], depthTexture})
        PrepareForSampling(texture);
    if (depthTexture) depthTexture->SetFilter(false, 0);
    if (view.deferredLighting)
        for (krTexture* texture : {alphaColor, alphaNormal, alphaDepth})
            PrepareForSampling(texture);
    const bool complete = rt0 && depthTexture && (!view.motionBlur || velocityHistory[slot]) &&
                          (!view.deferredLighting || (rt1 && rt2 && alphaColor && alphaNormal && alphaDepth));
    return complete;
}

void krNewLighting::ReleaseFrameTargets(const krViewSettings& view)
{
    krVideo& v = *video;
    for (krTexture** texture : {&rt0, &rt1, &rt2, &depthTexture, &alphaNormal, &alphaColor, &alphaDepth})
        GiveBackFrameTexture(v, *texture);
    (void)view;
}

void krNewLighting::SetFrameParameters()
{
    krShaderParams& p = *worldParams;
    p.SetData(ids.ambient, &ambientColor, 16);
    p.SetData(ids.grassAmbient, &grassAmbient, 16);
    p.SetTexture(ids.rt0, rt0);
    p.SetTexture(ids.rt1, rt1);
    p.SetTexture(ids.rt2, rt2);
    p.SetTexture(ids.rt3, depthTexture);
    p.SetFloat(ids.fogNear, fogNear);
    values_.invFogRange = 1.0f / std::max(fogFar - fogNear, kMinimumRange);
    p.SetFloat(ids.invFogRange, values_.invFogRange);
    p.SetData(ids.lerpFogColor, &lerpFogColor, 16);
    p.SetData(ids.worldReflectionMult, &worldReflection, 16);
    p.SetData(ids.carReflectionMult, &carReflection, 16);
    p.SetFloat(ids.worldReflectionPower, worldReflection.a);
    p.SetFloat(ids.carReflectionPower, carReflection.a);
    p.SetTexture(ids.ds, depthTexture);
    p.SetTexture(ids.alphaRT, alphaNormal);
    p.SetTexture(ids.alphaDS, alphaDepth);
}

void krNewLighting::BindGeometryTargets(const krViewSettings& view)
{
    video->SetRenderTarget(rt0, 0);
    video->SetRenderTarget(rt1, 1);
    video->SetRenderTarget(rt2, 2);
    if (view.motionBlur) video->SetRenderTarget(velocityHistory[size_t(frameCounter % 2)], 3);
    video->SetDepthStencil(depthTexture, 0);
}

void krNewLighting::SetInvRes(float width, float height)
{
    values_.invRes[0] = 1.0f / width;
    values_.invRes[1] = 1.0f / height;
    worldParams->SetData(ids.invRes, values_.invRes, 8);
}

void krNewLighting::SendPasses(const krRenderContext& render, int32_t first, int32_t end, int32_t style)
{
    if (!world) return;
    for (int32_t i = first; i < end; ++i)
    {
        krRenderContext pass;
        pass.camera = render.camera;
        pass.pass = i;
        pass.passBit = 1u << uint32_t(i);
        pass.style = style;
        pass.viewOwnerId = render.viewOwnerId;
        world->RenderVisibleSet(pass, world->currentVisibleSet);
    }
}

void krNewLighting::DrawGeometryGroups(const krRenderContext& render, const krViewSettings& view)
{
    if (!view.motionBlur)
    {
        SendPasses(render, 0, 5, styles.renderWorldNoMotion);
        return;
    }
    SendPasses(render, 0, 4, styles.renderWorld);
    // The last group draws what has no motion of its own, with no velocity
    // target.
    video->SetRenderTarget(nullptr, 3);
    SendPasses(render, 4, 5, styles.renderWorldNoMotion);
}

void krNewLighting::DrawAlphaLayer(const krRenderContext& render, const FrameTargets& sizes)
{
    const krColor clear{0.0f, 0.0f, 0.0f, 0.0f};
    video->SetRenderTarget(alphaColor, 0);
    video->SetRenderTarget(alphaNormal, 1);
    video->SetDepthStencil(alphaDepth, 0);
    video->Clear(kClearAll, &clear, 1.0f, 0);
    video->SetRenderTarget(nullptr, 1);
    SetInvRes(float(sizes.alphaWidth), float(sizes.alphaHeight));
    const int32_t drawsBefore = video->Stats.DrawCalls;
    SendPasses(render, 0, 8, styles.renderWorldAlphaNoLight);
    const int32_t unlitDraws = video->Stats.DrawCalls;
    video->SetRenderTarget(alphaNormal, 1);
    SendPasses(render, 0, 8, styles.renderWorldAlpha);
    video->SetRenderTarget(nullptr, 1);
    // Only the lit pass leaves surfaces (normal and depth) for the lights:
    // without its draws they would shade the cleared background alone, a
    // full-screen pass for each, which a software rasteriser pays for dearly,
    // and a layer nothing was drawn into has nothing to lay over rt0 either.
    const bool layerDrawn = video->Stats.DrawCalls != drawsBefore;
    if (video->Stats.DrawCalls != unlitDraws)
    {
        video->DrawLine({}, {}, clear);
        DrawLights(render, 2);
    }
    video->SetRenderTarget(rt0, 0);
    video->SetDepthStencil(depthTexture, 0);
    krSpriteRenderer* sprites = game_.GetSpriteRenderer();
    if (layerDrawn && sprites)
    {
        const float source[4] = {0.0f, 0.0f, float(sizes.alphaWidth), float(sizes.alphaHeight)};
        const float destination[4] = {0.0f, 0.0f, float(sizes.width), float(sizes.height)};
        sprites->DrawImageScaled(alphaColor, source, destination, krColor::White,
                                 sprites->GetShader(krSpriteShader::AlphaPremultiplied));
    }
}

void krNewLighting::DrawMotionBlur(const FrameTargets& sizes)
{
    // The pass cannot write the frame it reads: it draws into a fresh target,
    // which then becomes the frame (a copy of the frame to read from would
    // cost a full-screen pass more, and a software rasteriser waits for it).
    // Without one the frame stays unblurred.
    const size_t now = size_t(frameCounter % 2);
    frameCounter += 1;
    krTexture* blurred = AcquireFrameTexture(*video, kColourFormat, sizes.width, sizes.height);
    if (!blurred) return;
    PrepareForSampling(blurred);
    video->SetRenderTarget(blurred, 0);
    BindGeometry();
    if (motionBlurShader)
    {
        motionBlurShader->SetTexture(renderTexId, rt0);
        motionBlurShader->SetTexture(motionTexIds[0], velocityHistory[now]);
        motionBlurShader->SetTexture(motionTexIds[1], velocityHistory[1 - now]);
    }
    // The pass reads at texel centres and steps along the velocity, point-sampled.
    const std::array<krTexture*, 3> read = {rt0, velocityHistory[0], velocityHistory[1]};
    SetPointSampling(read, true);
    DrawShape(motionBlurShader.get(), 0, quad);
    SetPointSampling(read, false);
    if (motionBlurShader) motionBlurShader->SetTexture(renderTexId, nullptr);
    std::swap(rt0, blurred);
    worldParams->SetTexture(ids.rt0, rt0);
    video->SetRenderTarget(rt0, 0);
    GiveBackFrameTexture(*video, blurred);
}

void krNewLighting::CopyToOutput(const krRenderContext& render, const krViewSettings& view,
                                 const FrameTargets& sizes)
{
    video->SetRenderTarget(view.outputTarget, 0);
    video->SetDepthStencil(view.outputDepth, 0);
    if (krSpriteRenderer* sprites = game_.GetSpriteRenderer())
    {
        const float source[4] = {0.0f, 0.0f, float(sizes.width), float(sizes.height)};
        const float* screen = video->ViewportRect;
        const float destination[4] = {screen[0], screen[1], screen[2], screen[3]};
        // Texel for pixel, point sampling reads what linear sampling reads.
        const bool unscaled =
            destination[2] - destination[0] == source[2] && destination[3] - destination[1] == source[3];
        const std::array<krTexture*, 1> copied = {rt0};
        if (unscaled) SetPointSampling(copied, true);
        sprites->DrawImageScaled(rt0, source, destination, krColor::White,
                                 sprites->GetShader(krSpriteShader::Solid));
        if (unscaled) SetPointSampling(copied, false);
    }
    // Reflection faces push records of their own; a request waits for the
    // main frame.
    if (screenshotRequested && viewSettings.size() == 1) SaveScreenshot();
    for (krPostRenderer* post : postRenderers)
        post->Render(render, rt0, values_.invRes);
}

void krNewLighting::RenderFrame(const krRenderContext& render)
{
    if (!video || !worldParams) return;
    const krViewSettings view = viewSettings.back();
    FrameTargets sizes;
    if (!AcquireFrameTargets(view, sizes))
    {
        // Without its targets the frame cannot be drawn: the output shows
        // black and everything taken goes back.
        krConsoleHub::Printf("Deferred frame skipped: no frame targets");
        ReleaseFrameTargets(view);
        if (view.motionBlur) DropNewVelocity();
        video->SetRenderTarget(view.outputTarget, 0);
        video->SetDepthStencil(view.outputDepth, 0);
        const krColor black{0.0f, 0.0f, 0.0f, 1.0f};
        video->Clear(kClearAll, &black, 1.0f, 0);
        return;
    }
    SetFrameParameters();
    BindGeometryTargets(view);
    values_.prevViewProj = prevProj * prevView;
    worldParams->SetMatrix44(ids.prevViewProj, values_.prevViewProj.m[0]);
    SetInvRes(float(sizes.width), float(sizes.height));
    const krColor clear{0.0f, 0.0f, 0.0f, 0.0f};
    video->Clear(kClearAll, &clear, 1.0f, 0);
    DrawGeometryGroups(render, view);
    video->SetRenderTarget(nullptr, 1);
    video->SetRenderTarget(nullptr, 2);
    SendPasses(render, 0, 8, styles.renderWorldPreAlpha);
    if (view.deferredLighting) DrawLights(render, 0);
    SendPasses(render, 0, 8, styles.renderWorldPostLight);
    if (view.deferredLighting) DrawAlphaLayer(render, sizes);
    SetInvRes(float(sizes.width), float(sizes.height));
    SendPasses(render, 0, 8, styles.renderWorldPostAlpha);
    video->SetRenderTarget(view.outputTarget, 0);
    if (view.motionBlur) DrawMotionBlur(sizes);
    if (view.postEffects)
    {
        RenderBloom(render.camera, rt0, sizes.width, sizes.height);
        DrawOverlay(render, sizes.width, sizes.height);
    }
    if (!lightingSettingsApplied)
    {
        const krColor black{0.0f, 0.0f, 0.0f, 1.0f};
        video->Clear(kClearAll, &black, 1.0f, 0);
    }
    CopyToOutput(render, view, sizes);
    ReleaseFrameTargets(view);
    // The cascades were drawn with: they go back before another taker.
    for (krFastLight* light : lightList)
        light->ReleaseShadowTexture();
    shadowTextures = {};
    if (view.motionBlur)
    {
        // Slot 0 stays as well: the next frame's taking overwrites one of
        // the two equal slots.
        if (velocityHistory[1] != velocityHistory[0]) GiveBackFrameTexture(*video, velocityHistory[1]);
        velocityHistory[1] = velocityHistory[0];
    }
}

void krNewLighting::DropNewVelocity()
{
    const size_t slot = size_t(frameCounter % 2);
    krTexture*& taken = velocityHistory[slot];
    krTexture* other = velocityHistory[1 - slot];
    if (taken && taken != other) video->ReleaseBuffer(taken);
    // Before the taking both slots held the same texture.
    taken = other;
}
