/*
 * Keeps the live screen particles in a batch ring on the renderer's own clock and rebuilds their
 * quads on every render. Init sizes the ring and makes the vertex format and two buffer handles of
 * 4 vertices and 6 indices per slot. Update advances the clock and retires expired particles, and
 * AddParticle stamps each accepted particle's birth time. Render reserves space with
 * ScreenParticleReserve, writes each live particle's faded colour and its rotated, grown corners,
 * advances the handles' positions and draws with the matrix from WorldMatrix. Drawing is skipped
 * when the shader's mask has no bit for the pass.
 */
#include "game/fx/particles/krScreenParticleRenderer.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/math/krColor.h"
#include "engine/video/krVertexElementList.h"
#include "engine/video/krVideo.h"
#include "game/base/krRunningGame.h"
#include "game/fx/particles/krRingGeometry.h"

#include <algorithm>
#include <cmath>

namespace
{
// Where a frame's block of `needed` goes in the handle's buffer of `length`:
// behind the previous block, or back at 0 with the old contents discarded
// when it would reach the buffer's end.
int32_t ScreenParticleReserve(krBufferHandle& handle, int32_t needed, int32_t length)
{
    // A block that would exactly reach the end also restarts. Example: with length 400, position
    // 320 and 80 needed, Position becomes 0 and the lock discards.
    if (handle.Position + needed >= length)
    {
        handle.Position = 0;
        return krLockDiscard;
    }
    return krLockNoOverwrite;
}

// Corner i's side: x left for 0 and 1, y down for 0 and 2.
float ScreenCornerX(int32_t i)
{
    // Corners: 0 is (-0.5, -0.5), 1 is (-0.5, 0.5), 2 is (0.5, -0.5) and 3 is (0.5, 0.5).
    return i < 2 ? -0.5f : 0.5f;
}
float ScreenCornerY(int32_t i)
{
    return (i & 1) ? 0.5f : -0.5f;
}
} // namespace

krScreenParticleRenderer::krScreenParticleRenderer(krRunningGame& game) : game_(game) {}

krScreenParticleRenderer::~krScreenParticleRenderer() = default;

bool krScreenParticleRenderer::Init(int32_t count)
{
    clock_ = 0.0f;
    const bool taken = ring_.Resize(count, kMaxSlots, krScreenParticleRecord{});
    // refusalLogged_ is never cleared, so each renderer logs at most one refusal.
    if (!taken && !refusalLogged_)
    {
        refusalLogged_ = true;
        krConsoleHub::Printf("^1Screen particle pool of %d refused: 2 to %d", count, kMaxSlots);
    }
    // The params are registered even for a refused pool, so Render's SetMatrix34 and SetTexture
    // always have ids.
    tex0Param_ = AddParam(krString(u"Tex0"), krShaderParamTexture, false, false);
    worldParam_ = AddParam(krString(u"World"), krShaderParamMatrix, false, true);
    krVideo* video = game_.GetVideo();
    // Dropping the handles makes Render return at its !vertexHandle_ test.
    if (!video || !taken)
    {
        vertexHandle_.reset();
        indexHandle_.reset();
        return taken;
    }
    // Byte offsets follow krScreenParticleVertex: position at 0, the unused word at 12 is skipped,
    // colour at 16 and uv at 20, for a stride of 28.
    vertexFormat_.reset(video->CreateVertexFormat({{0, 0, krDeclFloat3, 0, krDeclPosition, 0},
                                                   {0, 16, krDeclColor, 0, krDeclColour, 0},
                                                   {0, 20, krDeclFloat2, 0, krDeclTexCoord, 0}}));
    // At kMaxSlots this gives 65536 vertices, whose highest index, 65535, still fits 16 bits.
    vertexHandle_ = video->CreateVertexBufferHandle(int32_t(sizeof(krScreenParticleVertex)), 4 * count, true);
    indexHandle_ = video->CreateIndexBufferHandle(6 * count, 4 * count, true);
    if (vertexHandle_->VertexBuffer) vertexHandle_->VertexBuffer->Name = krString(u"ScreenParticleRenderer");
    if (indexHandle_->IndexBuffer) indexHandle_->IndexBuffer->Name = krString(u"ScreenParticleRenderer");
    return taken;
}

void krScreenParticleRenderer::SetTexture(const krString& name)
{
    if (krVideo* video = game_.GetVideo())
    {
        krTexture* loaded = video->LoadTexture(name);
        // The texture reference is reset only when the loader returns a different texture.
        if (loaded != texture_.Get()) texture_.Reset(loaded);
    }
}

void krScreenParticleRenderer::SetShader(const krString& name)
{
    krVideo* video = game_.GetVideo();
    if (!video) return;
    krShader* loaded = video->LoadShader(name, krPropertyTable());
    if (loaded != shader_.get()) shader_.reset(loaded);
    // The shader's parent is this renderer, whose params include Tex0 and World.
    if (shader_) shader_->SetParent(this);
}

void krScreenParticleRenderer::Update(const krStepData& step)
{
    clock_ += step.stepTime;
    const float clock = clock_;
    // Example: a particle born at 1.0 with lifetime 2.0 retires on the first update at which the
    // clock reaches 3.0.
    ring_.Retire([clock](const krScreenParticleRecord& p) { return clock >= p.birthTime + p.lifetime; });
}

void krScreenParticleRenderer::AddParticle(const krScreenParticleRecord& record)
{
    const int32_t slot = ring_.Add(record);
    // A negative slot means the ring took nothing. The record's birth time is overwritten with the
    // renderer's clock.
    if (slot >= 0) ring_[slot].birthTime = clock_;
}

uint32_t krScreenParticleRenderer::FadedColour(const krScreenParticleRecord& p, float age)
{
    // Example: with lifetime 2, fadeStart 0.25 and fadeLength 0.5, the fade runs from age 0.5 to
    // 1.5, and age 1.0 gives w = 0.5. A zero fadeLength gives -inf before the start (0), NaN at it
    // (1) and +inf after it (1).
    float w = (age - p.fadeStart * p.lifetime) / (p.lifetime * p.fadeLength);
    if (std::isnan(w)) w = 1.0f;
    w = std::clamp(w, 0.0f, 1.0f);
    krColor c;
    float* channels[4] = {&c.r, &c.g, &c.b, &c.a};
    for (int i = 0; i < 4; ++i)
        *channels[i] = p.colour0[i] + w * (p.colour1[i] - p.colour0[i]);
    return c.ToARGB();
}

void krScreenParticleRenderer::Corners(const krScreenParticleRecord& p, float age, float out[4][2])
{
    // Example: with size 0.2, growSpeed 0.5 and age 2 past growStart, the width is 0.4. Before
    // growStart the quad is smaller than its size.
    const float angle = p.roll + p.rollSpeed * age;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float width = p.size[0] + (age - p.growStart) * p.size[0] * p.growSpeed;
    const float height = p.size[1] + (age - p.growStart) * p.size[1] * p.growSpeed;
    for (int32_t i = 0; i < 4; ++i)
    {
        const float a = ScreenCornerX(i) * width;
        const float b = ScreenCornerY(i) * height;
        // Each corner offset is rotated by the angle and then moved to the particle's centre.
        out[i][0] = p.x + a * c - b * s;
        out[i][1] = p.y + a * s + b * c;
    }
}

void krScreenParticleRenderer::WorldMatrix(int32_t players, float aspect, float out[12])
{
    // With no players, or an aspect that is not positive (NaN included), the matrix stays the
    // identity.
    std::fill_n(out, 12, 0.0f);
    out[0] = out[5] = out[10] = 1.0f;
    if (players <= 0 || !(aspect > 0.0f)) return;
    // Example: one player at aspect 16/9 scales x by 1.125; two players double that.
    out[0] = (players == 2 ? 4.0f : 2.0f) / aspect;
    out[5] = 2.0f;
    out[10] = 2.0f;
}

void krScreenParticleRenderer::Render(const krRenderContext& pass)
{
    krVideo* video = game_.GetVideo();
    const int32_t count = int32_t(ring_.Size());
    if (!video || count == 0 || !vertexHandle_ || !krShaderDrawsInPass(shader_.get(), pass)) return;
    krVertexBuffer* vertices = vertexHandle_->VertexBuffer.get();
    krIndexBuffer* indices = indexHandle_->IndexBuffer.get();
    if (!vertices || !indices) return;
    // Each buffer decides its own wrap, since vertex and index lengths can run out at different
    // frames.
    const int32_t vertexFlags = ScreenParticleReserve(*vertexHandle_, 4 * count, vertices->VertexCount);
    const int32_t indexFlags = ScreenParticleReserve(*indexHandle_, 6 * count, indices->IndexCount);
    auto* written = static_cast<krScreenParticleVertex*>(
        vertices->Lock({vertexHandle_->Position, 4 * count}, vertexFlags));
    // Both locks are tried, and both buffers are unlocked below even if one lock failed.
    const bool indexed = indices->Lock({indexHandle_->Position, 6 * count}, indexFlags) != nullptr;
    if (written && indexed)
    {
        int32_t h = 0;
        ring_.ForEach(
            [&](const krScreenParticleRecord& p)
            {
                const float age = clock_ - p.birthTime;
                const uint32_t colour = FadedColour(p, age);
                float corners[4][2];
                Corners(p, age, corners);
                // Each vertex gets z -0.5 and its corner's uv: 0 at (0,0), 1 at (0,1), 2 at (1,0),
                // 3 at (1,1).
                for (int32_t i = 0; i < 4; ++i)
                    written[4 * h + i] = {{corners[i][0], corners[i][1], -0.5f},
                                          0,
                                          colour,
                                          {i < 2 ? 0.0f : 1.0f, (i & 1) ? 1.0f : 0.0f}};
                const uint32_t b = uint32_t(4 * h);
                // Two triangles, 0-1-3 and 0-3-2, whose indices count from the block's first
                // vertex.
                const uint32_t quad[6] = {b, b + 1, b + 3, b, b + 3, b + 2};
                for (int32_t k = 0; k < 6; ++k)
                    *indices->Index(6 * h + k) = quad[k];
                ++h;
            });
    }
    vertices->Unlock();
    indices->Unlock();
    // The positions advance only after both blocks were written, so a failed lock leaves the next
    // frame the same space.
    if (!written || !indexed) return;
    vertexHandle_->BatchStart = vertexHandle_->Position;
    vertices->SetFirstVertex(vertexHandle_->Position);
    vertexHandle_->Position += 4 * count;
    indexHandle_->BatchStart = indexHandle_->Position;
    indices->SetIndexOffset(indexHandle_->Position);
    indexHandle_->Position += 6 * count;

    float world[12];
    WorldMatrix(game_.GetPlayerSlotCount(), video->AspectRatio, world);
    SetMatrix34(worldParam_, world);
    video->SetInstanceStreams(0, vertices);
    video->SetIndexBuffer(indices);
    video->SetVertexFormat(vertexFormat_.get());
    krShaderParams::SetTexture(tex0Param_, texture_.Get());
    video->SetShader(shader_.get(), pass.pass, pass.style);
    // Both ranges start at 0 because the first vertex and the index offset were already set on the
    // buffers.
    video->DrawIndexedRange({0, 6 * count}, {0, 4 * count}, krTriangleList);
}
