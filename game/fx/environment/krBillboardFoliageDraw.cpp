// The GPU side of the billboard layer: a unit quad drawn once per instance,
// the instances streamed into a ring that is never rewritten where a pending
// draw still reads.
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/mesh/krMesh.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVertexElement.h"
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShader.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "game/base/krGameServices.h"
#include "game/fx/environment/krBillboardFoliage.h"

#include <cstring>

namespace
{
// Vertex element types and usages as the device takes them.
constexpr uint8_t kBillboardFloat2 = 1;
constexpr uint8_t kBillboardFloat3 = 2;
constexpr uint8_t kBillboardShort4 = 7;
constexpr uint8_t kBillboardShort4N = 10;
constexpr uint8_t kBillboardPosition = 0;
constexpr uint8_t kBillboardTexCoord = 5;
// krVertexBuffer::SetFrequency's modes.
constexpr int32_t kBillboardIndexedData = 1;
constexpr int32_t kBillboardInstanceData = 2;

// The quad vertex: position at 0, a padding float at 12, uv at 16, as the format's stream-0
// elements expect.
struct BillboardQuadVertex
{
    float position[3];
    float spare;
    float uv[2];
};
static_assert(sizeof(BillboardQuadVertex) == 24);

// The quad spans x -0.5 to 0.5 and y 0 to 1; v is 1 along the bottom edge and 0 along the top.
constexpr BillboardQuadVertex kBillboardQuad[4] = {
    {{-0.5f, 0.0f, 0.0f}, 0.0f, {0.0f, 1.0f}},
    {{0.5f, 0.0f, 0.0f}, 0.0f, {1.0f, 1.0f}},
    {{0.5f, 1.0f, 0.0f}, 0.0f, {1.0f, 0.0f}},
    {{-0.5f, 1.0f, 0.0f}, 0.0f, {0.0f, 0.0f}},
};
// Two triangles, 0-2-1 and 0-3-2, cover the quad.
constexpr uint32_t kBillboardIndices[6] = {0, 2, 1, 0, 3, 2};

struct BillboardStyles
{
    int32_t simple = GetShaderStyleId(krString(u"SimpleRender"));
    int32_t noMotion = GetShaderStyleId(krString(u"RenderWorldNoMotion"));
    int32_t postLight = GetShaderStyleId(krString(u"RenderWorldPostLight"));
};

// The style ids are looked up once, on first use, and then kept.
const BillboardStyles& BillboardStyleIds()
{
    static const BillboardStyles styles;
    return styles;
}
} // namespace

krBillboardFoliage::krBillboardFoliage(const krGameServices& game) : krBillboardFoliage(game, game.GetVideo())
{
}

krBillboardFoliage::krBillboardFoliage(const krGameServices& game, krVideo* video) : game_(game)
{
    // Without instancing no GPU objects are made; Upload and Draw then return on their null
    // checks.
    if (video && video->Instancing) MakeDeviceObjects(*video);
}

void krBillboardFoliage::MakeDeviceObjects(krVideo& video)
{
    video_ = &video;
    // Stream 1 holds one krFoliageInstance per quad. Its first eight bytes are read twice, as
    // normalised shorts in texcoord 1 and as raw shorts in texcoord 2.
    format_.reset(video.CreateVertexFormat({
        {0, 0, kBillboardFloat3, 0, kBillboardPosition, 0},
        {0, 16, kBillboardFloat2, 0, kBillboardTexCoord, 0},
        {1, 0, kBillboardShort4N, 0, kBillboardTexCoord, 1},
        {1, 0, kBillboardShort4, 0, kBillboardTexCoord, 2},
    }));
    quad_.reset(video.CreateVertexBuffer(int32_t(sizeof(BillboardQuadVertex)), 4, false, true));
    if (quad_)
    {
        if (void* bytes = quad_->Lock({0, 4}, 0)) std::memcpy(bytes, kBillboardQuad, sizeof(kBillboardQuad));
        quad_->Unlock();
    }
    indices_.reset(video.CreateIndexBuffer(6, 4, false, true));
    if (indices_)
    {
        if (indices_->Lock({0, 6}, 0))
            for (int32_t i = 0; i < 6; ++i)
                *indices_->Index(i) = kBillboardIndices[i];
        indices_->Unlock();
    }
    instances_ =
        video.CreateVertexBufferHandle(int32_t(sizeof(krFoliageInstance)), kFoliageInstanceCapacity, true);
    if (instances_ && instances_->VertexBuffer)
    {
        instances_->VertexBuffer->Name = krString(u"Foliage");
        // The instance stream steps once per drawn instance.
        instances_->VertexBuffer->SetFrequency(kBillboardInstanceData, 1);
    }
}

void krBillboardFoliage::Render(const krRenderContext& message, const krFoliageMapView& map)
{
    RenderInEngineFrame(message, map, game_.GetEngine().GetFrameCounter());
}

void krBillboardFoliage::RenderInEngineFrame(const krRenderContext& message, const krFoliageMapView& map,
                                             int32_t engineFrame)
{
    // The first call, or a new engine frame, advances the layer's count; further passes in the
    // same engine frame reuse it. Example: engine frames 10, 10, 11 give layer frames 0, 0, 1.
    if (ownFrame_ < 0 || engineFrame != lastEngineFrame_)
    {
        ++ownFrame_;
        lastEngineFrame_ = engineFrame;
    }
    RenderAtFrame(message, map, ownFrame_);
}

bool krBillboardFoliage::ShouldDraw(const krRenderContext& message) const
{
    if (!shader_) return false;
    if ((krBlockPassMask(shader_.get(), message.style) & message.passBit) == 0) return false;
    const BillboardStyles& styles = BillboardStyleIds();
    if (message.style == styles.simple) return true;
    // A non-zero FoliageQuality draws in the no-motion world style, otherwise the post-light one;
    // SimpleRender draws either way.
    if (game_.GetSettings().Get(u"FoliageQuality").GetInt(0) != 0) return message.style == styles.noMotion;
    return message.style == styles.postLight;
}

void krBillboardFoliage::RenderAtFrame(const krRenderContext& message, const krFoliageMapView& map,
                                       int32_t frame)
{
    if (!ShouldDraw(message)) return;
    const bool even = (frame & 1) == 0;
    // On even frames the worker's result replaces what is drawn; odd frames draw the last upload
    // again.
    if (even && WaitForCycle()) Upload();
    if (drawnCount_ > 0) Draw(message, drawnCount_);
    // The next slot goes to the worker only after the upload, so generated_ is never overwritten
    // while it is being copied.
    if (even && workerRunning_) PrepareCameraSlot(message.camera, map.offset, map.size, currentSlot_ + 1);
}

void krBillboardFoliage::Upload()
{
    const int32_t n = generatedCount_;
    drawnCount_ = 0;
    if (!instances_ || !instances_->VertexBuffer || n <= 0) return;
    krBufferHandle& ring = *instances_;
    int32_t flags = krLockNoOverwrite;
    // If the batch would reach the end, the ring wraps to 0 with a discard; otherwise it appends
    // with no-overwrite, leaving the ranges earlier draws read untouched. Example: with a capacity
    // of 1000, position 900 and n 100 wrap.
    if (ring.Position + n >= kFoliageInstanceCapacity)
    {
        ring.Position = 0;
        flags = krLockDiscard;
    }
    void* target = ring.VertexBuffer->Lock({ring.Position, n}, flags);
    // A failed lock leaves drawnCount_ at 0, so nothing is drawn from this upload.
    if (!target) return;
    std::memcpy(target, generated_.data(), size_t(n) * sizeof(krFoliageInstance));
    ring.VertexBuffer->Unlock();
    ring.BatchStart = ring.Position;
    // The stream starts at this batch, so instance 0 of the draw is the first instance uploaded
    // now.
    ring.VertexBuffer->SetFirstVertex(ring.BatchStart);
    ring.Position += n;
    drawnCount_ = n;
}

void krBillboardFoliage::Draw(const krRenderContext& message, int32_t count)
{
    if (!video_ || !quad_ || !indices_ || !format_ || !instances_ || !instances_->VertexBuffer) return;
    // Stream 0 repeats the quad count times, once per instance.
    quad_->SetFrequency(kBillboardIndexedData, count);
    video_->SetVertexFormat(format_.get());
    video_->SetInstanceStreams(0, quad_.get());
    video_->SetInstanceStreams(1, instances_->VertexBuffer.get());
    video_->SetIndexBuffer(indices_.get());
    video_->SetShader(shader_.get(), message.pass, message.style);
    video_->DrawIndexedRange({0, 6}, {0, 4}, krTriangleList);
    // Stream 1 is unbound after the draw, so later draws on the device do not read the instance
    // buffer.
    video_->SetInstanceStreams(1, nullptr);
}
