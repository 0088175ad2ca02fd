/*
 * Runs occlusion tests on the video device. BeginView clears depth and stencil, fills depth with
 * the view's visible set and occluder pieces in the fill style, and pushes the view-projection
 * that EndView pops. Test draws each item's pieces and unit boxes in the test style inside a query
 * of its own. The query's callback writes a clamped pixel count into that item's slot of the
 * caller's samples and lowers a shared pending counter. Test then polls until nothing is pending
 * or waitPolls rounds have passed.
 */
#include "viscompiler/krVisDeviceOcclusion.h"

#include "engine/core/base/krTimer.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/mesh/krMesh.h"
#include "engine/video/krOcclusionQuery.h"
#include "engine/video/krVideo.h"
#include "engine/video/krVideoBuffers.h"
#include "engine/video/krVideoTypes.h"
#include "game/world/krWorldScene.h"
#include "game/world/objects/krWorldRender.h"

#include <algorithm>
#include <memory>

namespace
{

// Looks the parameter id up by name on every call.
uint32_t ParamId(const char16_t* name)
{
    return krShaderParams::IdOf(krString(name));
}

// One item's query: its result lands in the item's slot.
class krVisQuery : public krOcclusionQuery
{
public:
    krVisQuery(std::vector<int32_t>& samples, size_t slot, int32_t& pending)
        : samples_(samples), slot_(slot), pending_(pending)
    {
    }
    // Clamps the device's count to 0..kVisVisibleSamples, so 900 pixels store 2. The samples and
    // pending it writes belong to the Test call that made the query, and Test releases every query
    // before it returns.
    void OnPixelCount(int32_t pixels) override
    {
        samples_[slot_] = std::clamp(pixels, 0, kVisVisibleSamples);
        arrived = true;
        --pending_;
    }

    bool arrived = false;

private:
    std::vector<int32_t>& samples_;
    size_t slot_;
    int32_t& pending_;
};
} // namespace

void krVisMeshBoxSink::AddBox(const krMatrix34& world)
{
    unitBox_.DrawOne(world, 0, style_);
}

krVisDeviceOcclusion::krVisDeviceOcclusion(krVideo& video, krWorldScene& world, krMesh& unitBox,
                                           int32_t fillStyle, int32_t testStyle)
    : video_(video), world_(world), unitBox_(unitBox), fillStyle_(fillStyle), testStyle_(testStyle)
{
}

void krVisDeviceOcclusion::BeginView(const krVisView& view)
{
    // Depth is cleared to 1.0 and stencil to 0, so nothing from the previous view hides this one's
    // items.
    video_.Clear(krClearDepth | krClearStencil, nullptr, 1.0f, 0);
    if (view.camera && view.set)
    {
        krRenderContext payload{};
        payload.camera = view.camera;
        payload.pass = 0;
        payload.passBit = 1;
        payload.style = fillStyle_;
        world_.RenderVisibleSet(payload, view.set);
    }
    for (const krVisPiece& piece : view.occluders)
        DrawPiece(piece, fillStyle_);
    world_.params.PushMatrix44(ParamId(u"ViewProj"), &view.viewProjection.m[0][0]);
    viewProjectionPushed_ = true;
}

void krVisDeviceOcclusion::EndView()
{
    if (viewProjectionPushed_) world_.params.PopValue(ParamId(u"ViewProj"));
    viewProjectionPushed_ = false;
}

void krVisDeviceOcclusion::DrawPiece(const krVisPiece& piece, int32_t style)
{
    krWorldRender* render = world_.worldRender;
    // A piece with no world render, no entry, or a pool index outside vertexPools is skipped
    // without drawing.
    if (!render || !piece.entry || piece.pool < 0 || size_t(piece.pool) >= render->vertexPools.size()) return;
    krWorldVertexPool& pool = render->vertexPools[size_t(piece.pool)];
    const krWorldDrawEntry& entry = *piece.entry;
    if (entry.materialIndex < 0 || size_t(entry.materialIndex) >= pool.materials.size() || !pool.vertexBuffer)
        return;
    world_.params.SetMatrix34(ParamId(u"World"), &piece.world->m[0][0]);
    video_.SetShader(pool.materials[size_t(entry.materialIndex)].shader.get(), 0, style);
    pool.vertexBuffer->SetFrequency(0, 0);
    video_.SetInstanceStreams(0, pool.vertexBuffer.get());
    video_.SetInstanceStreams(1, nullptr);
    video_.SetIndexBuffer(pool.indexBuffer.get());
    video_.SetVertexFormat(pool.vertexFormat.get());
    video_.DrawIndexed(entry.baseVertex, krRange{entry.startIndex, entry.indexCount}, krTriangleList);
}

// Pieces and boxes all draw inside whichever query Test has begun, so their passing samples add up
// to one count for the item.
void krVisDeviceOcclusion::DrawItem(const krVisItem& item)
{
    for (const krVisPiece& piece : item.pieces)
        DrawPiece(piece, testStyle_);
    krVisMeshBoxSink boxes(unitBox_, testStyle_);
    for (const krMatrix34& box : item.boxes)
        boxes.AddBox(box);
}

void krVisDeviceOcclusion::Test(const krVisView&, const std::vector<const krVisItem*>& items,
                                std::vector<int32_t>& samples)
{
    // Every slot starts at 0, so an item whose result never comes reads as hidden.
    samples.assign(items.size(), 0);
    int32_t pending = 0;
    // Each query is held on the heap, so its address stays fixed while the vector grows.
    std::vector<std::unique_ptr<krVisQuery>> queries;
    queries.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i)
    {
        queries.push_back(std::make_unique<krVisQuery>(samples, i, pending));
        krVisQuery& query = *queries.back();
        video_.CreateQuery(&query);
        // Without a device query no result can come.
        if (!query.DeviceQuery) continue;
        ++pending;
        query.Begin(0);
        DrawItem(*items[i]);
        query.End(0);
        video_.PollQueries(true);
    }
    // With waitPolls at 500 this allows at most 500 polls with a 1 ms sleep between them, which is
    // about half a second plus the time spent polling.
    for (int32_t poll = 0; pending > 0 && poll < waitPolls; ++poll)
    {
        video_.PollQueries(true);
        if (pending > 0) SleepSeconds(0.001f);
    }
    int32_t missing = 0;
    for (const std::unique_ptr<krVisQuery>& query : queries)
    {
        // An item whose query got no device query was never pending, and it is counted here as
        // missing too.
        if (!query->arrived) ++missing;
        video_.ReleaseQuery(query.get());
    }
    if (missing > 0)
        krConsoleHub::Printf("Occlusion test: %d results did not arrive; counted as hidden", missing);
}
