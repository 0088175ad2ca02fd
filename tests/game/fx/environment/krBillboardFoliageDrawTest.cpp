// The billboard layer on the recording device: which passes draw, one
// instanced draw of the quad, uploads on even frames only (of the layer's own
// count), and the instance ring's locks at the wrap. Threaded: run under ThreadSanitizer too.
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/config/krVariables.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "game/camera/krEntityCamera.h"
#include "game/fx/environment/krBillboardFoliage.h"
#include "game/fx/environment/krFoliage.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"
#include "tests/support/krTestRunningGame.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
int32_t BillboardStyle(const char16_t* name)
{
    return GetShaderStyleId(krString(name));
}

// One layer over a 4 x 4 map whose cell (1, 1) asks for amount instances.
struct BillboardRig : ShaderTestMount
{
    explicit BillboardRig(int32_t amount)
    {
        files.Put(u"Shaders\\Foliage.KRS",
                  "<Shader>" + TestStyleText(1, "SimpleRender") + TestStyleText(1, "RenderWorldNoMotion") +
                      TestStyleText(1, "RenderWorldPostLight") + TestStyleText(1) + "</Shader>");
        CreateTestRenderer(*video, window, 64, 64);
        map[5] = 0x10000u;
        layer = std::make_unique<krBillboardFoliage>(NoRunningGame(), video.get());
        layer->mask = 0x10000u;
        layer->shift = 16;
        layer->amounts = {0, amount};
        layer->objects.resize(1);
        layer->weightedObjects = {0};
        layer->SetShader(foliage, video->LoadShader(krString(u"Foliage.KRS"), krPropertyTable()));
        view = {map.data(), 4, 4, 0xFFFF, 65536, {}, {4.0f, 1.0f, 4.0f, 0.0f}};
        layer->Build(foliage, view);
        // Planes that accept everything, so every cycle after the first sees the cell.
        for (int i = 0; i < 6; ++i)
            camera.planes[i] = {krVertex::Zero, -1e30f, krVertex::Zero};
        camera.position = {1.5f, 0.0f, 1.5f, 0.0f};
        layer->WaitForCycle();
        layer->PrepareCameraSlot(&camera, view.offset, view.size, 1);
    }

    // Draws and lock flags of one render at the frame.
    std::pair<std::vector<gfx::DrawRecord>, std::vector<uint32_t>> Render(int32_t style, int32_t frame,
                                                                          uint32_t passBit = 1)
    {
        video->GetDevice()->GetRecorder().Clear();
        video->BeginScene();
        krRenderContext message;
        message.camera = &camera;
        message.passBit = passBit;
        message.style = style;
        if (engineFrames)
            layer->RenderInEngineFrame(message, view, frame);
        else
            layer->RenderAtFrame(message, view, frame);
        video->EndScene();
        std::vector<uint32_t> flags;
        for (const gfx::CallRecord& call : RecordedCalls(*video, {gfx::Call::LockBuffer}))
            flags.push_back(call.args[2] & (gfx::LockFlags::NoOverwrite | gfx::LockFlags::Discard));
        return {video->GetDevice()->GetRecorder().Draws(), flags};
    }

    std::unique_ptr<D3D9Video> video = MakeTestVideo();
    TestVideoWindow window;
    // The map outlives the foliage, whose layers' workers read it.
    std::vector<uint32_t> map = std::vector<uint32_t>(16, 0);
    krFoliage foliage{NoRunningGame(), nullptr, nullptr};
    krFoliageMapView view;
    krCamera camera;
    std::unique_ptr<krBillboardFoliage> layer;
    // Render's frames are the engine's, as the foliage's render gives them.
    bool engineFrames = false;
};
} // namespace

TEST(BillboardFoliageDraw, PassesThatDraw)
{
    BillboardRig rig(3);
    const int32_t simple = BillboardStyle(u"SimpleRender");
    const int32_t noMotion = BillboardStyle(u"RenderWorldNoMotion");
    const int32_t postLight = BillboardStyle(u"RenderWorldPostLight");
    struct Case
    {
        int32_t style;
        const char16_t* quality;
        uint32_t passBit;
        bool draws;
    };
    const Case cases[] = {
        {simple, u"0", 1, true},   {postLight, u"0", 1, true},  {noMotion, u"0", 1, false},
        {noMotion, u"1", 1, true}, {postLight, u"1", 1, false}, {simple, u"1", 1, true},
        {0, u"0", 1, false},       {simple, u"0", 2, false},
    };
    int32_t frame = 0;
    for (const Case& c : cases)
    {
        krVariables.Set(krString(u"FoliageQuality"), krString(c.quality));
        const auto [draws, locks] = rig.Render(c.style, frame += 2, c.passBit);
        EXPECT_EQ(draws.size(), c.draws ? 1u : 0u) << c.style << " " << c.passBit;
        if (c.draws && !draws.empty())
        {
            EXPECT_EQ(draws[0].state->streams[0].frequency & 0x3FFFFFFFu, 3u) << "the quad once per instance";
            EXPECT_EQ(draws[0].primitiveCount, 2u);
        }
    }
    krVariables.Set(krString(u"FoliageQuality"), krString(u"0"));
}

TEST(BillboardFoliageDraw, TheRingWrapsWithADiscard)
{
    const uint32_t keep = gfx::LockFlags::NoOverwrite;
    const uint32_t discard = gfx::LockFlags::Discard;
    // 3 x 400,000 do not fit the ring's 1,179,648; 3 x 393,216 fill it
    // exactly, and a batch that reaches the end wraps too.
    for (const int32_t amount : {400000, 393216})
    {
        SCOPED_TRACE(amount);
        BillboardRig rig(amount);
        const int32_t simple = BillboardStyle(u"SimpleRender");
        krBufferHandle& ring = *rig.layer->GetInstanceBuffer();
        const auto upload = [&](int32_t frame)
        {
            const auto locks = rig.Render(simple, frame).second;
            return std::pair(locks.size() == 1 ? locks[0] : 0u, ring.BatchStart);
        };
        EXPECT_EQ(upload(0), std::pair(keep, 0));
        EXPECT_EQ(rig.layer->GetDrawnCount(), amount);
        // Odd frames draw the last upload again without locking.
        const auto [draws, locks] = rig.Render(simple, 1);
        EXPECT_EQ(draws.size(), 1u);
        EXPECT_TRUE(locks.empty());
        EXPECT_EQ(upload(2), std::pair(keep, amount));
        EXPECT_EQ(upload(4), std::pair(discard, 0));
        EXPECT_EQ(upload(6), std::pair(keep, amount));
    }
}

TEST(BillboardFoliageDraw, OnlyLocalPlayersCamerasSeeFoliage)
{
    BillboardRig rig(3);
    krRenderContext message;
    krEntityCamera stranger{nullptr};
    message.camera = &stranger;
    message.style = BillboardStyle(u"SimpleRender");
    message.passBit = 1;
    rig.foliage.layers.push_back(std::move(rig.layer));
    rig.foliage.OnRender(message);
    EXPECT_EQ(static_cast<krBillboardFoliage&>(*rig.foliage.layers[0]).GetDrawnCount(), 0);
}

// Frames before the level's first come as the wall clock makes them: the
// layer's uploads follow the frames it was drawn in, whether the first of them
// is an odd or an even engine frame, so a seeded run draws the same grass.
TEST(BillboardFoliageDraw, UploadsFollowTheFramesTheLayerDrewNotTheEnginesCount)
{
    const int32_t simple = BillboardStyle(u"SimpleRender");
    for (const int32_t first : {7, 8})
    {
        BillboardRig rig(3);
        rig.engineFrames = true;
        std::vector<size_t> uploads;
        for (int32_t frame = first; frame < first + 3; ++frame)
        {
            // A pass that draws no grass comes first: passes of one frame are one frame.
            EXPECT_TRUE(rig.Render(0, frame).first.empty());
            uploads.push_back(rig.Render(simple, frame).second.size());
        }
        EXPECT_EQ(uploads, (std::vector<size_t>{1, 0, 1})) << "first drawn in engine frame " << first;
    }
}
