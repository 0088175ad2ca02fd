/*
 * Draws sparks as ribbons. Each added spark fills its ring slot with two vertices per point along
 * its length, and one shared index table joins each pair of neighbouring points with two
 * triangles. The clock runs in seconds of step time. Each vertex carries its own birth and
 * lifetime, and the shader places it on the spark's ballistic path using EffectTime. Init sizes
 * the ring and the geometry together, and SetTexture only works after SetShader has loaded a
 * shader. Render draws only the span of slots that survives a camera test on each spark's path
 * box.
 */
#include "game/fx/particles/krFastSparks.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/video/krVertexElementList.h"
#include "engine/video/krVideo.h"
#include "game/base/krRunningGame.h"
#include "game/camera/krCamera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace
{
// Segment k of the ribbon: triangles b, b+1, b+2 and b+1, b+3, b+2 with b = 2k.
std::array<uint32_t, krFastSparks::kIndicesPerSpark> SparkRibbonIndices()
{
    std::array<uint32_t, krFastSparks::kIndicesPerSpark> indices{};
    for (uint32_t k = 0; k + 1 < uint32_t(krFastSparks::kSparkPoints); ++k)
    {
        // Each point k owns vertices 2k and 2k + 1. For example, k = 1 gives the indices 2, 3, 4,
        // 3, 5, 4.
        const uint32_t b = 2 * k;
        const uint32_t segment[6] = {b, b + 1, b + 2, b + 1, b + 3, b + 2};
        std::copy_n(segment, 6, indices.begin() + 6 * k);
    }
    return indices;
}
const std::array<uint32_t, krFastSparks::kIndicesPerSpark> kSparkRibbon = SparkRibbonIndices();

// position + velocity t + acceleration t^2 / 2.
krVertex SparkPathAt(const krSparkRecord& s, float t)
{
    return {s.position[0] + s.velocity[0] * t + 0.5f * s.gravity[0] * t * t,
            s.position[1] + s.velocity[1] * t + 0.5f * s.gravity[1] * t * t,
            s.position[2] + s.velocity[2] * t + 0.5f * s.gravity[2] * t * t, 0.0f};
}
} // namespace

// The geometry is built with the vertex count and the index table of one spark, and every slot
// reuses them.
krFastSparks::krFastSparks(krRunningGame& game) : game_(game), geometry_(kVerticesPerSpark, kSparkRibbon) {}

std::vector<krVertexElement> krFastSparks::VertexLayout()
{
    std::vector<krVertexElement> layout;
    krAppendVertexElement(layout, krDeclFloat3, krDeclPosition, 0);
    krAppendVertexElement(layout, krDeclFloat4, krDeclColour, 0);
    krAppendVertexElement(layout, krDeclFloat4, krDeclColour, 1);
    krAppendVertexElement(layout, krDeclFloat2, krDeclTexCoord, 0);
    krAppendVertexElement(layout, krDeclFloat3, krDeclTexCoord, 1);
    krAppendVertexElement(layout, krDeclFloat3, krDeclTexCoord, 2);
    krAppendVertexElement(layout, krDeclFloat4, krDeclTexCoord, 3);
    krAppendVertexElement(layout, krDeclFloat3, krDeclTexCoord, 4);
    return layout;
}

krFastSparks::~krFastSparks() = default;

bool krFastSparks::Init(int32_t count)
{
    clock_ = 0.0f;
    const bool taken = ring_.Resize(count, kMaxSlots, krSparkRecord{});
    // The refusal is printed once per object, because refusalLogged_ is only ever set here.
    if (!taken && !refusalLogged_)
    {
        refusalLogged_ = true;
        krConsoleHub::Printf("^1Spark pool of %d refused: 2 to %d", count, kMaxSlots);
    }
    // A refused count builds geometry with 0 slots, so LockSlot has nothing to hand out.
    geometry_.Create(game_.GetVideo(), VertexLayout(), int32_t(sizeof(krSparkVertex)), taken ? count : 0,
                     krString(u"FastSparkRenderer"));
    return taken;
}

void krFastSparks::SetShader(const krString& name)
{
    krVideo* video = game_.GetVideo();
    if (!video) return;
    krShader* loaded = video->LoadShader(name, krPropertyTable());
    // The shader is replaced only when the load returns a different one, so loading the same name
    // again does not destroy the shader in use.
    if (loaded != shader_.get()) shader_.reset(loaded);
    if (shader_) shader_->SetParent(game_.GetWorldParams());
}

void krFastSparks::SetTexture(const krString& name)
{
    krVideo* video = game_.GetVideo();
    // Tex0 is a parameter of the shader, so nothing is set until a shader exists.
    if (!shader_ || !video) return;
    const uint32_t tex0 = shader_->AddParam(krString(u"Tex0"), krShaderParamTexture, false, false);
    krTexture* loaded = video->LoadTexture(name);
    if (loaded != texture_.Get()) texture_.Reset(loaded);
    shader_->SetTexture(tex0, texture_.Get());
}

void krFastSparks::AddSpark(const krSparkRecord& record)
{
    const int32_t slot = ring_.Add(record);
    if (slot < 0) return;
    // The birth time is stamped in seconds on the ring's copy. Culling reads it in Render to get
    // the spark's age.
    ring_[slot].birthTime = clock_;
    auto* vertices = static_cast<krSparkVertex*>(geometry_.LockSlot(slot));
    if (!vertices) return;
    for (int32_t i = 0; i < kSparkPoints; ++i)
    {
        const float t = float(i) / float(kSparkPoints - 1);
        // along eases from 0 to 1 along the spark. For example, t = 0.25 gives about 0.146, and t
        // = 0.5 gives 0.5.
        const float along = 0.5f - 0.5f * std::cos(3.1415927f * t);
        // The head point (t = 1) has no shift. The tail point (t = 0) is shifted by timeOffset, so
        // it acts as if born that much earlier and sits that far further along the path.
        const float shift = (1.0f - t) * record.timeOffset;
        for (int32_t side = 0; side < 2; ++side)
        {
            krSparkVertex v;
            std::memcpy(v.position, record.position, sizeof v.position);
            std::memcpy(v.colour0, record.colour0, sizeof v.colour0);
            std::memcpy(v.colour1, record.colour1, sizeof v.colour1);
            v.sideAlong[0] = float(side);
            v.sideAlong[1] = along;
            std::memcpy(v.gravity, record.gravity, sizeof v.gravity);
            std::memcpy(v.velocity, record.velocity, sizeof v.velocity);
            v.times[0] = clock_ - shift;
            v.times[1] = record.fadeStart;
            v.times[2] = record.fadeSpeed;
            v.times[3] = record.lifetime - shift;
            // Side 0 goes to -width and side 1 to +width. These are vertices 2i and 2i + 1, the
            // pair the index table expects.
            v.width[0] = side == 0 ? -record.width : record.width;
            v.width[1] = v.width[2] = 0.0f;
            std::memcpy(vertices + 2 * i + side, &v, sizeof v);
        }
    }
    geometry_.UnlockSlot();
}

void krFastSparks::Update(const krUpdateData& step)
{
    clock_ += step.stepTime;
    const float clock = clock_;
    // A NaN end never passes: such a spark leaves when the ring drops it.
    ring_.Retire([clock](const krSparkRecord& s) { return clock > s.birthTime + s.lifetime; });
}

krBox krFastSparks::GetSparkBounds(int32_t slot, float age) const
{
    const krSparkRecord& s = ring_[slot];
    const float a0 = age;
    // The ribbon covers the path from the head at `age` to the tail at age + timeOffset, so the
    // box spans that stretch of time.
    const float a1 = age + s.timeOffset;
    krVertex low = SparkPathAt(s, a0);
    krVertex high = low;
    const auto extend = [&](const krVertex& p)
    {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z), 0.0f};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z), 0.0f};
    };
    extend(SparkPathAt(s, a1));
    for (int axis = 0; axis < 3; ++axis)
    {
        if (s.gravity[axis] == 0.0f) continue;
        // The path peaks where velocity + gravity t = 0 on an axis. For example, v = 5 and g = -10
        // turn at t = 0.5, and that point is added only if it lies inside the stretch.
        const float turn = -s.velocity[axis] / s.gravity[axis];
        if (a0 < turn && turn < a1) extend(SparkPathAt(s, turn));
    }
    krBox box;
    box.center = {(low.x + high.x) / 2.0f, (low.y + high.y) / 2.0f, (low.z + high.z) / 2.0f, 0.0f};
    // The half extents are padded by the ribbon's width on every axis.
    box.halfExtents = {high.x - box.center.x + s.width, high.y - box.center.y + s.width,
                       high.z - box.center.z + s.width, 0.0f};
    return box;
}

void krFastSparks::Render(const krRenderContext& pass)
{
    krVideo* video = game_.GetVideo();
    if (!video || ring_.Empty() || !krShaderDrawsInPass(shader_.get(), pass)) return;
    const krRingRange range = ring_.Trim(
        [&](const krSparkRecord& s)
        {
            // The slot comes from the record's distance to the first element, which assumes the
            // ring stores records contiguously. With no camera, every spark counts as visible.
            const int32_t slot = int32_t(&s - &ring_[0]);
            return !pass.camera || pass.camera->IsBoxVisible(GetSparkBounds(slot, clock_ - s.birthTime)) != 0;
        });
    if (range.from == range.to || !geometry_.IsReady()) return;
    // The shader derives each vertex's age from this clock and the vertex's own birth time.
    shader_->SetFloat(shader_->AddParam(krString(u"EffectTime"), krShaderParamFloat, false, false), clock_);
    geometry_.Bind(*video, shader_.get(), pass);
    // One call draws the whole span of slots from range.from onward.
    geometry_.DrawSlots(*video, range.from, ring_.Span(range));
}
