// The deferred renderer's object: what it loads and creates once, the light
// list its scene listener keeps, the view settings and post-renderers others
// hand it, and its teardown.
#include "game/fx/lighting/krNewLighting.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/scene/krScene.h"
#include "engine/runtime/krEngine.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "engine/video/krTexture.h"
#include "engine/video/krVertexElement.h"
#include "engine/video/krVideo.h"
#include "engine/video/krVideoBuffers.h"
#include "engine/video/shaders/krShader.h"
#include "engine/video/shaders/krShaderParams.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "game/fx/lighting/krBloomShaders.h"
#include "game/fx/lighting/krFastLight.h"
#include "game/world/krWorldScene.h"

#include <algorithm>
#include <cstring>

namespace
{
// Indexed by the second subscript of lightShaders: entry 0, the plain directional light, loads
// only for variant 0.
const char16_t* const kLightShaderFiles[krNewLighting::kLightShaders] = {
    u"krDirectionalLight.KRS", u"krDirectionalLight_Shadow.KRS", u"krDirectionalLight_DynamicShadow.KRS",
    u"krOmniLight.KRS", u"krSpotLight.KRS"};

uint32_t NewLightingParam(krShaderParams& block, const char16_t* name, int32_t type)
{
    return block.AddParam(krString(name), type, true, false);
}

// Variant 0 defines NORMAL and NORMALRT, variant 1 only NORMALRT, and any later variant neither.
krPropertyTable LightVariantDefines(int32_t variant)
{
    krPropertyTable table;
    if (variant == 0) table.Set(krString(u"NORMAL"), krString(u"1"));
    if (variant <= 1) table.Set(krString(u"NORMALRT"), krString(u"1"));
    return table;
}
} // namespace

// Order matters: light shaders are parented to the world's parameters, parameter ids need a world
// scene, geometry and post shaders need a video device, and a missing device or world leaves those
// parts unset rather than failing.
krNewLighting::krNewLighting(krRunningGame& game, krWorldScene* worldScene, krScene* scene)
    : game_(game), settings_(game.GetSettings()), world(worldScene),
      worldParams(worldScene ? &worldScene->params : nullptr), video(game_.GetVideo())
{
    // Both a device and world parameters are needed; without either, every light shader slot stays
    // null.
    if (video && worldParams) LoadLightShaders();
    if (worldParams)
    {
        ids.lights = NewLightingParam(*worldParams, u"Lights", krShaderParamArray);
        ids.shadows = NewLightingParam(*worldParams, u"Shadows", krShaderParamArray);
        ids.shadowTex[0] = NewLightingParam(*worldParams, u"ShadowTex0", krShaderParamTexture);
        ids.shadowTex[1] = NewLightingParam(*worldParams, u"ShadowTex1", krShaderParamTexture);
        ids.shadowTex[2] = NewLightingParam(*worldParams, u"ShadowTex2", krShaderParamTexture);
    }
    if (video) video->AddListener(&deviceListener_);
    if (scene) scene->AddListener(&lightListener_);
    styles = {GetShaderStyleId(krString(u"RenderWorld")),
              GetShaderStyleId(krString(u"RenderWorldNoMotion")),
              GetShaderStyleId(krString(u"RenderWorldPostLight")),
              GetShaderStyleId(krString(u"RenderWorldPreAlpha")),
              GetShaderStyleId(krString(u"RenderWorldPostAlpha")),
              GetShaderStyleId(krString(u"RenderWorldAlpha")),
              GetShaderStyleId(krString(u"RenderWorldAlphaNoLight")),
              GetShaderStyleId(krString(u"RenderLight")),
              GetShaderStyleId(krString(u"RenderLightFullscreen")),
              GetShaderStyleId(krString(u"RenderLightInside"))};
    if (worldParams) AddWorldParams();
    if (video) CreateGeometry();
    if (video) LoadPostShaders();
    // This first entry is the base view settings, which PopViewSettings never removes.
    viewSettings.push_back({});
    viewSettings.back().deferredLighting = true;
    AttachVideoOptions();
}

void krNewLighting::LoadLightShaders()
{
    for (int32_t variant = 0; variant < kVariants; ++variant)
    {
        const krPropertyTable defines = LightVariantDefines(variant);
        // Only the opaque pass has a plain directional light.
        for (int32_t which = variant == 0 ? 0 : 1; which < kLightShaders; ++which)
        {
            lightShaders[variant][which].reset(
                video->LoadShader(krString(kLightShaderFiles[which]), defines));
            krShader* shader = lightShaders[variant][which].get();
            // A shader that fails to load leaves its slot null and the remaining ones are still
            // tried.
            if (!shader) continue;
            shader->SetParent(worldParams);
            // Each loaded light shader gets its own StencilMask parameter, starting at 0.
            shader->SetFloat(NewLightingParam(*shader, u"StencilMask", krShaderParamFloat), 0.0f);
        }
    }
}

void krNewLighting::AddWorldParams()
{
    // Registers the G-buffer, fog, reflection and inverse-matrix parameters on the world's block;
    // their ids land in ids for later setting.
    krShaderParams& p = *worldParams;
    ids.ambient = NewLightingParam(p, u"Ambient", krShaderParamVector);
    ids.grassAmbient = NewLightingParam(p, u"GrassAmbient", krShaderParamVector);
    ids.prevViewProj = NewLightingParam(p, u"PrevViewProj", krShaderParamMatrix);
    ids.rt0 = NewLightingParam(p, u"RT0", krShaderParamTexture);
    ids.rt1 = NewLightingParam(p, u"RT1", krShaderParamTexture);
    ids.rt2 = NewLightingParam(p, u"RT2", krShaderParamTexture);
    ids.rt3 = NewLightingParam(p, u"RT3", krShaderParamTexture);
    ids.ds = NewLightingParam(p, u"DS", krShaderParamTexture);
    ids.alphaRT = NewLightingParam(p, u"AlphaRT", krShaderParamTexture);
    ids.alphaDS = NewLightingParam(p, u"AlphaDS", krShaderParamTexture);
    ids.invProj = NewLightingParam(p, u"InvProj", krShaderParamMatrix);
    ids.invViewProj = NewLightingParam(p, u"InvViewProj", krShaderParamMatrix);
    ids.invRes = NewLightingParam(p, u"InvRes", krShaderParamVector);
    ids.fogNear = NewLightingParam(p, u"FogNear", krShaderParamFloat);
    ids.invFogRange = NewLightingParam(p, u"InvFogRange", krShaderParamFloat);
    ids.lerpFogColor = NewLightingParam(p, u"LerpFogColor", krShaderParamVector);
    ids.worldReflectionMult = NewLightingParam(p, u"WorldReflectionMult", krShaderParamVector);
    ids.carReflectionMult = NewLightingParam(p, u"CarReflectionMult", krShaderParamVector);
    ids.worldReflectionPower = NewLightingParam(p, u"WorldReflectionPower", krShaderParamFloat);
    ids.carReflectionPower = NewLightingParam(p, u"CarReflectionPower", krShaderParamFloat);
    // The world's own matrix parameter, which the light volumes set.
    ids.world = krShaderParams::IdOf(krString(u"World"));
}

void krNewLighting::CreateGeometry()
{
    // The built arrays stay in geometry_ after upload; quad and sphere keep their ranges within
    // the shared buffers.
    geometry_ = BuildLightGeometry();
    quad = geometry_.quad;
    sphere = geometry_.sphere;
    // Four floats a vertex, matching the 16-byte stride below: the quad's 4 vertices plus the
    // icosphere's.
    const int32_t vertexCount = int32_t(geometry_.vertices.size() / 4);
    const int32_t indexCount = int32_t(geometry_.indices.size());
    vertexBuffer.reset(video->CreateVertexBuffer(16, vertexCount, false, true));
    if (vertexBuffer)
    {
        // The data is copied only when the lock succeeds, but Unlock is called either way.
        if (void* bytes = vertexBuffer->Lock({0, vertexCount}, 0))
            std::memcpy(bytes, geometry_.vertices.data(), geometry_.vertices.size() * sizeof(float));
        vertexBuffer->Unlock();
    }
    indexBuffer.reset(video->CreateIndexBuffer(indexCount, vertexCount, false, true));
    if (indexBuffer)
    {
        // The whole write is skipped when Lock returns null; Unlock still follows.
        if (indexBuffer->Lock({0, indexCount}, 0))
            for (int32_t i = 0; i < indexCount; ++i)
                *indexBuffer->Index(i) = geometry_.indices[size_t(i)];
        indexBuffer->Unlock();
    }
    constexpr uint8_t kFloat3 = 2, kPosition = 0;
    // The format reads only the first three floats as a position, so each vertex's w is never
    // read.
    vertexFormat.reset(video->CreateVertexFormat({{0, 0, kFloat3, 0, kPosition, 0}}));
}

void krNewLighting::LoadPostShaders()
{
    krSpriteRenderer* sprites = game_.GetSpriteRenderer();
    // The bloom parameter ids are created only when the downscale shader loads; otherwise they
    // keep whatever value they had.
    downsampleShader.reset(video->LoadShader(krString(u"krDownScale4x.KRS"), krPropertyTable()));
    if (downsampleShader)
    {
        downsampleShader->SetParent(sprites);
        ids.bloomStart = NewLightingParam(*downsampleShader, u"BloomStart", krShaderParamFloat);
        ids.invBloomRange = NewLightingParam(*downsampleShader, u"InvBloomRange", krShaderParamFloat);
    }
    motionBlurShader.reset(video->LoadShader(krString(u"krDef2MotionBlur.KRS"), krPropertyTable()));
    overlayMaskTexture.reset(video->LoadTexture(krString(u"krOverlayMask.KRT")));
    overlayShader.reset(video->LoadShader(krString(u"Sprite\\krSprite_PSOverlay.KRS"), krPropertyTable()));
    if (overlayShader)
    {
        overlayTexId = NewLightingParam(*overlayShader, u"OverlayTex", krShaderParamTexture);
        overlayShader->SetParent(sprites);
    }
    // Motion blur parameters hang off the world's parameters, which are null when there is no
    // world scene.
    if (motionBlurShader)
    {
        motionBlurShader->SetParent(worldParams);
        renderTexId = NewLightingParam(*motionBlurShader, u"RenderTex", krShaderParamTexture);
        motionTexIds[0] = NewLightingParam(*motionBlurShader, u"MotionTex0", krShaderParamTexture);
        motionTexIds[1] = NewLightingParam(*motionBlurShader, u"MotionTex1", krShaderParamTexture);
    }
}

// Options are detached first; post renderers, shaders, buffers and the light list go next; then
// the velocity history is given back while the device listener still holds the device, and only
// then are both listeners removed.
krNewLighting::~krNewLighting()
{
    DetachVideoOptions();
    postRenderers.clear();
    viewSettings.clear();
    overlayShader.reset();
    overlayMaskTexture.reset();
    bloomFinalShader.reset();
    bloomShaderY.reset();
    bloomShaderX.reset();
    downsampleShader.reset();
    motionBlurShader.reset();
    lightList.clear();
    vertexFormat.reset();
    indexBuffer.reset();
    vertexBuffer.reset();
    for (auto& variant : lightShaders)
        for (std::unique_ptr<krShader>& shader : variant)
            shader.reset();
    // The history is all the renderer holds between frames.
    if (deviceListener_.Device) OnDeviceChange(true);
    if (deviceListener_.Device) deviceListener_.Device->RemoveListener(&deviceListener_);
    if (krScene* scene = lightListener_.GetScene()) scene->RemoveListener(&lightListener_);
}

void krNewLighting::SetOverlayColor(float red, float green, float blue, float alpha)
{
    overlayColor = {red, green, blue, alpha};
}

krViewSettings& krNewLighting::PushViewSettings(const krViewSettings& settings)
{
    // The pushed copy becomes the current settings, and the returned reference lets the caller
    // change it in place.
    viewSettings.push_back(settings);
    return viewSettings.back();
}

void krNewLighting::PopViewSettings()
{
    // The base entry pushed by the constructor stays: with one entry left, a pop does nothing.
    if (viewSettings.size() > 1) viewSettings.pop_back();
}

void krNewLighting::SetBloomShaders(const krString& blurX, const krString& blurY, const krString& final)
{
    // All three are released before any new one loads, so none of the old set survives the call.
    bloomShaderX.reset();
    bloomShaderY.reset();
    bloomFinalShader.reset();
    bloomShaderX = LoadSpriteChildShader(game_, blurX);
    bloomShaderY = LoadSpriteChildShader(game_, blurY);
    bloomFinalShader = LoadSpriteChildShader(game_, final);
}

void krNewLighting::AddPostRenderer(krPostRenderer* renderer)
{
    // No duplicate check: a renderer added twice is listed twice, and each RemovePostRenderer call
    // removes only the first match.
    postRenderers.push_back(renderer);
}

void krNewLighting::RemovePostRenderer(krPostRenderer* renderer)
{
    // An absent renderer is ignored.
    const auto found = std::find(postRenderers.begin(), postRenderers.end(), renderer);
    if (found != postRenderers.end()) postRenderers.erase(found);
}

// With giveBack false, or without a video device, both history pointers are dropped without going
// back to the pool; either way the frame count restarts at 0.
void krNewLighting::OnDeviceChange(bool giveBack)
{
    // Between frames both slots may hold the same texture.
    if (giveBack && video)
    {
        if (velocityHistory[0]) video->ReleaseBuffer(velocityHistory[0]);
        // A texture shared by both slots goes back only once.
        if (velocityHistory[1] && velocityHistory[1] != velocityHistory[0])
            video->ReleaseBuffer(velocityHistory[1]);
    }
    velocityHistory = {};
    frameCounter = 0;
}

void krNewLighting::LightListener::OnEntityAdded(krMessageReceiver* entity)
{
    // Only krFastLight entities join the list; others are ignored.
    if (!entity || !entity->IsKindOf(krFastLight::ClassId)) return;
    auto* light = static_cast<krFastLight*>(entity);
    // The light is prepared before joining the list; PrepareShadowMap ignores its params argument.
    // A light added twice is listed twice.
    light->PrepareShadowMap(owner_.game_, owner_.world, owner_.worldParams);
    owner_.lightList.push_back(light);
}

void krNewLighting::LightListener::OnEntityDetached(krMessageReceiver* entity)
{
    // Detaching handles only lights, while OnEntityRemoved matches any entity by address and
    // erases the first match only.
    if (entity && entity->IsKindOf(krFastLight::ClassId)) OnEntityRemoved(entity);
}

void krNewLighting::LightListener::OnEntityRemoved(krMessageReceiver* entity)
{
    std::vector<krFastLight*>& list = owner_.lightList;
    // Compared as entities: one being destroyed is no longer a light to cast to.
    const auto found = std::find_if(list.begin(), list.end(),
                                    [entity](krFastLight* light)
                                    { return static_cast<krMessageReceiver*>(light) == entity; });
    if (found != list.end()) list.erase(found);
}

void krNewLighting::LightListener::Reset()
{
    // The lights are only forgotten: nothing is released or reset on them.
    owner_.lightList.clear();
}
