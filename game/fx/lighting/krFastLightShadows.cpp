// The dynamic shadow cascades of a light: three orthographic views along the
// light, each fitted around a slice of the first player's view and snapped to
// whole texels, rendered side by side into one pooled depth texture.
#include "engine/core/config/krBoundedSetting.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krTexture.h"
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "game/base/krRunningGame.h"
#include "game/base/records/krGameOptions.h"
#include "game/camera/krEntityCamera.h"
#include "game/fx/lighting/krFastLight.h"
#include "game/fx/lighting/krShadowCascades.h"
#include "game/world/krWorldScene.h"
#include "game/world/objects/krWorldRender.h"

#include <algorithm>

namespace
{
constexpr int32_t kShadowDepthFormat = 13; // 16-bit depth
constexpr int32_t kShadowNullFormat = 31;  // a colour target without storage
constexpr int32_t kFirstCascadeTag = 0xABCD;
constexpr int32_t kFirstCascadeWord = 0x333;

krTextureDesc ShadowTargetDesc(int32_t format, int32_t size)
{
    krTextureDesc desc;
    desc.Format = format;
    desc.Width = desc.AllocWidth = 3 * size;
    desc.Height = desc.AllocHeight = size;
    desc.Levels = 1;
    desc.RenderTarget = 1;
    return desc;
}

} // namespace

krTexture* krFastLight::GetShadowTexture(krRunningGame& game)
{
    // Only a directional light's cascades are drawn by the renderer; other
    // modes, known or not, have no texture.
    if (shadowMode != ShadowCascades || lightClass != ClassDirectional) return nullptr;
    krVideo* video = game.GetVideo();
    krEntityCamera* player = game.HasGameLayer() ? game.GetPlayerCamera(0) : nullptr;
    if (!video || !player) return nullptr;

    const int32_t sizeLimit = video->MaxTextureSize > 0 ? video->MaxTextureSize / 3 : 1024;
    const int32_t size =
        krReadBoundedCount(game.GetSettings(), u"ShadowSize", std::min(1024, sizeLimit), 1, sizeLimit);
    const int32_t fov = krReadBoundedCount(game.GetSettings(), u"ShadowFOV", 90, 1, 179);

    ReleaseShadowTexture();
    krTexture* depth = video->AcquireTexBuffer(ShadowTargetDesc(kShadowDepthFormat, size));
    if (!depth) return nullptr;
    krTexture* colour = video->AcquireTexBuffer(ShadowTargetDesc(kShadowNullFormat, size));
    video->PushRenderTarget(colour, 0);
    video->PushDepthStencil(depth, 0);

    const float lastFar = CurrentGameType(game) == krGameTypeStuntman ? 12500.0f : 4000.0f;
    const float ends[kCascades + 1] = {player->nearClip, 500.0f, 2000.0f, lastFar};
    krWorldRender* worldRender = world ? world->GetWorldRender() : nullptr;
    for (int32_t i = 0; i < kCascades; ++i)
    {
        const krShadowCascade cascade =
            FitShadowCascade(*player, shadowCamera, float(fov) * 0.017453292f, ends[i], ends[i + 1], size);
        krCamera ortho = shadowCamera;
        ApplyShadowCascade(ortho, cascade);
        ComputeShadowMatrix(i, ortho);
        const float viewport[4] = {float(i * size), 0.0f, float((i + 1) * size), float(size)};
        video->SetViewport(world ? &world->params : nullptr, viewport, 0.0f, 1.0f);
        if (world) world->QueryViewWithoutVisData(&ortho, kFirstCascadeTag + i, &renderList);
        if (worldRender) worldRender->BeginList(renderList);
        RenderShadowCasters(*video, ortho, i);
        if (worldRender) worldRender->EndList(renderList);
        depth->SetMipmapping(false);
        depth->SetAddressU(3);
        depth->SetAddressV(3);
    }

    video->PopRenderTarget();
    video->PopDepthStencil();
    if (colour) video->ReleaseBuffer(colour);
    // Held until the renderer has drawn its lights: a pooled texture given
    // back now could be handed to the next taker of the same description.
    shadowTexture_.texture = depth;
    shadowTexture_.video = video;
    return depth;
}

void krFastLight::ReleaseShadowTexture()
{
    krTexture* held = shadowTexture_.texture;
    shadowTexture_.texture = nullptr;
    krVideo* video = shadowTexture_.video;
    shadowTexture_.video = nullptr;
    if (held && video) video->ReleaseBuffer(held);
}

void krFastLight::RenderShadowCasters(krVideo& video, krCamera& camera, int32_t index)
{
    const krColor clear{0.0f, 0.0f, 0.0f, 0.0f};
    video.Clear(krClearColor | krClearDepth | krClearStencil, &clear, 1.0f, 0);
    if (!world) return;
    static const int32_t genShadow = GetShaderStyleId(krString(u"GenShadow"));
    for (int32_t group = 0; group < 2; ++group)
    {
        krRenderContext render;
        render.camera = &camera;
        render.pass = group;
        render.passBit = 1u << group;
        render.style = genShadow;
        render.shadowTag = kFirstCascadeWord + index;
        world->RenderVisibleSet(render, &renderList);
    }
}
