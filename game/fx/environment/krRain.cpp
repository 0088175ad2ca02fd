/*
 * Builds the rain streaks once on the CPU: 16384 points from the fixed layout stream, each
 * repeated at four quad corners. It uploads them into static buffers when a video device exists,
 * and draws them whole in each pass that the shader's mask allows. Each vertex is 24 bytes, with
 * the position at offset 0 and the corner coordinates at offset 16.
 */
#include "game/fx/environment/krRain.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/mesh/krMesh.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShader.h"
#include "engine/video/shaders/krShaderParamEntry.h"
#include "game/base/krGameWorldAccess.h"

namespace
{
// Each point lies in [0, 1000) on each axis.
constexpr float kRainCube = 1000.0f;
constexpr int32_t kRainStride = 4 * krRain::kFloatsPerVertex;
// The corner order matches the indices 0,1,2 and 0,2,3, which make two triangles per quad.
constexpr float kRainCorners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
} // namespace

std::vector<float> krRain::BuildVertices()
{
    std::vector<float> vertices;
    vertices.reserve(size_t(kVertices) * kFloatsPerVertex);
    // The stream starts from the same state every time, so the layout never changes between runs.
    krLayoutRandom random;
    for (int32_t streak = 0; streak < kStreaks; ++streak)
    {
        const float x = kRainCube * random.Next();
        const float y = kRainCube * random.Next();
        const float z = kRainCube * random.Next();
        for (const auto& corner : kRainCorners)
            vertices.insert(vertices.end(), {x, y, z, 0.0f, corner[0], corner[1]});
    }
    return vertices;
}

std::vector<uint16_t> krRain::BuildIndices()
{
    // 16384 quads give a largest index of 4 × 16383 + 3 = 65535, the top of the 16-bit range.
    return krQuadIndices(kStreaks, {0, 1, 2, 0, 2, 3});
}

krRain::krRain(krRunningGame& game) : game_(game)
{
    krVideo* video = game_.GetVideo();
    if (!video) return;
    geometry_.Create(*video, kRainStride, BuildVertices(), BuildIndices(),
                     {{0, 0, kGeometryFloat3, 0, kGeometryPosition, 0},
                      {0, 16, kGeometryFloat2, 0, kGeometryTexCoord, 0}});
    shader_.reset(video->LoadShader(krString(u"krRain.KRS"), krPropertyTable()));
    texture_.Reset(video->LoadTexture(krString(u"Rain.KRT")));
    // Without a shader, Render draws nothing.
    if (!shader_) return;
    shader_->SetParent(game.GetWorldParams());
    const uint32_t tex0 = shader_->AddParam(krString(u"Tex0"), krShaderParamTexture, true, false);
    shader_->SetTexture(tex0, texture_.Get());
}

krRain::~krRain() = default;

void krRain::Render(const krRenderContext& render)
{
    // No rain inside the reflection cube centred on a car.
    if (render.viewOwnerId != 0 || !shader_ || !geometry_.IsReady()) return;
    // The draw goes ahead only when the shader's mask for this style has the pass's bit.
    if ((krBlockPassMask(shader_.get(), render.style) & render.passBit) == 0) return;
    krVideo* video = game_.GetVideo();
    if (!video) return;
    geometry_.Bind(*video);
    video->SetShader(shader_.get(), render.pass, render.style);
    geometry_.Draw(*video);
}
