/*
 * Builds, once per object, a static mesh of randomly placed drop quads and a 32 by 32 refraction
 * texture. Each update keeps or finds a lighting renderer to register with and advances a timer
 * that wraps at 1. Render, called by that renderer, sets the world matrix, the lit frame, the
 * timer and the inverse resolution on this parameter block before drawing with the drops shader.
 */
#include "game/fx/environment/krLensDrops.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/net/krNetScene.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krTextureDesc.h"
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShader.h"
#include "engine/video/shaders/krShaderParamEntry.h"
#include "game/base/krGameWorldAccess.h"
#include "game/fx/lighting/krNewLighting.h"

#include <cmath>
#include <cstring>

namespace
{
// Bytes per vertex: 8 floats of 4 bytes, 32 in all; the geometry elements below sit at offsets 0,
// 16 and 24 within it.
constexpr int32_t kDropsStride = 4 * krLensDrops::kFloatsPerVertex;
// Corner and first texture coordinate of a drop's four vertices.
constexpr float kDropCorners[4][4] = {
    {-0.5f, -0.5f, 0, 0}, {0.5f, -0.5f, 1, 0}, {-0.5f, 0.5f, 0, 1}, {0.5f, 0.5f, 1, 1}};
// The centre of a 32-texel row in texel coordinates running 0 to 31.
constexpr double kDropsCentre = 15.5;
} // namespace

std::vector<float> krLensDrops::BuildVertices()
{
    std::vector<float> vertices;
    vertices.reserve(size_t(kVertices) * kFloatsPerVertex);
    krLayoutRandom random;
    for (int32_t drop = 0; drop < kDrops; ++drop)
    {
        // Each draw r maps to 2r - 1 for the centre and to 0.05r for the quad's side.
        const float x = 2.0f * random.Next() - 1.0f;
        const float y = 2.0f * random.Next() - 1.0f;
        const float phase = random.Next();
        const float size = 0.05f * random.Next();
        // Each vertex holds position, zero padding, the corner's texture coordinate, then the
        // phase and 0 as the second coordinate.
        for (const auto& c : kDropCorners)
            vertices.insert(vertices.end(),
                            {c[0] * size + x, c[1] * size + y, 0.0f, 0.0f, c[2], c[3], phase, 0.0f});
    }
    return vertices;
}

std::vector<uint16_t> krLensDrops::BuildIndices()
{
    // One quad's pattern in kDropCorners order: triangles 0-1-3 and 0-3-2 share the diagonal from
    // corner 0 to corner 3.
    return krQuadIndices(kDrops, {0, 1, 3, 0, 3, 2});
}

std::vector<uint8_t> krLensDrops::BuildRefraction()
{
    std::vector<uint8_t> texels(size_t(kTextureSize) * kTextureSize * 4);
    for (int32_t row = 0; row < kTextureSize; ++row)
        for (int32_t column = 0; column < kTextureSize; ++column)
        {
            uint8_t* texel = &texels[size_t(row * kTextureSize + column) * 4];
            // u runs right and v up, reaching ±1 at the middle of the edges; texels on or beyond
            // the unit circle get green and red 127 and alpha 0.
            const double u = (column - kDropsCentre) / kDropsCentre;
            const double v = (kDropsCentre - row) / kDropsCentre;
            if (u * u + v * v >= 1.0)
            {
                const uint8_t outside[4] = {0, 127, 127, 0};
                std::memcpy(texel, outside, 4);
                continue;
            }
            // Inside, a dome of height 4cos(u)cos(v); k scales the normal's x and y into red and
            // green. Example: u 0.9, v 0 gives h 2.49, nx 0.34, nz 0.94, k 1.19, so red is 101.
            const double h = 4.0 * std::cos(u) * std::cos(v);
            const double length = std::sqrt(u * u + v * v + h * h);
            const double nx = u / length, ny = v / length, nz = h / length;
            const double k = 0.2 * nz + std::sqrt(1.0 - (1.0 - nz * nz) * 0.04);
            texel[0] = 0;
            // k is at most 1.2, so red and green stay within 127 ± 77 and the byte cast never
            // wraps.
            texel[1] = uint8_t(int32_t(127.0 - 64.0 * k * ny));
            texel[2] = uint8_t(int32_t(127.0 - 64.0 * k * nx));
            texel[3] = 255;
        }
    return texels;
}

krLensDrops::krLensDrops(krRunningGame& game) : game_(game)
{
    worldId_ = AddParam(krString(u"World"), krShaderParamMatrix, true, true);
    tex0Id_ = AddParam(krString(u"Tex0"), krShaderParamTexture, true, false);
    invResId_ = AddParam(krString(u"InvRes"), krShaderParamVector, true, true);
    const uint32_t tex1 = AddParam(krString(u"Tex1"), krShaderParamTexture, true, false);
    timerId_ = AddParam(krString(u"GlobalTimer"), krShaderParamFloat, true, false);
    SetFloat(timerId_, timer_);
    krVideo* video = game_.GetVideo();
    // Without a video device no geometry, shader or texture is made, and Render draws nothing.
    if (!video) return;
    geometry_.Create(*video, kDropsStride, BuildVertices(), BuildIndices(),
                     {{0, 0, kGeometryFloat3, 0, kGeometryPosition, 0},
                      {0, 16, kGeometryFloat2, 0, kGeometryTexCoord, 0},
                      {0, 24, kGeometryFloat2, 0, kGeometryTexCoord, 1}});
    shader_.reset(video->LoadShader(krString(u"krLensDrops.KRS"), krPropertyTable()));
    if (shader_) shader_->SetParent(this);
    krTextureDesc desc{};
    desc.Format = 0; // A8R8G8B8
    desc.Width = kTextureSize;
    desc.Height = kTextureSize;
    desc.AllocWidth = kTextureSize;
    desc.AllocHeight = kTextureSize;
    desc.Levels = 1;
    refraction_.Reset(video->CreateTexture(&desc, 0));
    if (krTexture* texture = refraction_.Get())
    {
        const std::vector<uint8_t> texels = BuildRefraction();
        const krLockedRect locked = texture->Lock(nullptr, 0);
        // Copied row by row because the locked pitch can exceed a row's 128 bytes.
        if (locked.Bits)
            for (int32_t row = 0; row < kTextureSize; ++row)
                std::memcpy(static_cast<uint8_t*>(locked.Bits) + size_t(row) * size_t(locked.Pitch),
                            &texels[size_t(row) * kTextureSize * 4], kTextureSize * 4);
        texture->Unlock(0);
    }
    // tex1 is set only here; it stays null when texture creation failed.
    SetTexture(tex1, refraction_.Get());
}

krLensDrops::~krLensDrops()
{
    // Its game may have gone before it: the renderer is found by its handle alone.
    if (krNewLighting* renderer = krNewLighting::FromHandle(rendererHandle_))
        renderer->RemovePostRenderer(this);
    // The shader's block points here: it goes first.
    refraction_.Reset(nullptr);
    shader_.reset();
}

krScene* krLensDrops::RendererScene() const
{
    if (krScene* own = GetOwnerScene()) return own;
    return game_.GetScene();
}

krNewLighting* krLensDrops::GetRenderer() const
{
    // The renderer may have gone with its world: only the one registered
    // with, still there under its id, is answered.
    if (!renderer_ || !rendererScene_ || RendererScene() != rendererScene_) return nullptr;
    return rendererScene_->GetEntity(rendererId_) == renderer_ ? renderer_ : nullptr;
}

void krLensDrops::FindRenderer()
{
    // Runs every update: a registration that still holds is kept, so AddPostRenderer runs once per
    // renderer found.
    if (GetRenderer()) return;
    renderer_ = nullptr;
    krScene* scene = RendererScene();
    if (!scene) return;
    // Takes the first entity of the lighting class; when there is none, the search is tried again
    // next update.
    auto* found = static_cast<krNewLighting*>(scene->FindEntityOfClass(krNewLighting::ClassId));
    if (!found) return;
    found->AddPostRenderer(this);
    renderer_ = found;
    rendererScene_ = scene;
    rendererId_ = found->GetEntityId();
    // The handle lets the destructor reach the renderer without going through the game or the
    // scene.
    rendererHandle_ = found->GetHandle();
}

void krLensDrops::Update(const krUpdateData& step)
{
    FindRenderer();
    // timer_ stays in [0, 1): a step of 0.02 adds 0.004, so it wraps every 250 steps.
    const float t = timer_ + step.stepTime / kTimerPeriod;
    timer_ = t - std::floor(t);
}

void krLensDrops::Render(const krRenderContext&, krTexture* picture, const float* invSize)
{
    krVideo* video = game_.GetVideo();
    if (!video || !shader_ || !geometry_.IsReady()) return;
    // A non-positive aspect ratio counts as 1.
    const float aspect = video->AspectRatio > 0.0f ? video->AspectRatio : 1.0f;
    // Only the three rows of a 3x4 matrix are given; x is scaled by 2/aspect against 2 for y and
    // z, so aspect 1.6 gives 1.25.
    const float world[3][4] = {{2.0f / aspect, 0, 0, 0}, {0, 2.0f, 0, 0}, {0, 0, 2.0f, 0}};
    SetMatrix34(worldId_, &world[0][0]);
    geometry_.Bind(*video);
    SetTexture(tex0Id_, picture);
    SetFloat(timerId_, timer_);
    // Without invSize, the value set last stays in place.
    if (invSize) SetData(invResId_, invSize, 2 * int32_t(sizeof(float)));
    // Every parameter is set before the shader is bound and the geometry drawn.
    video->SetShader(shader_.get(), 0, 0);
    geometry_.Draw(*video);
}
