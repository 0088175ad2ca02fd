/*
 * Drives the world render's instanced path on a recording Direct3D 9 device. A batch set is built
 * from the materials' draw items, and transforms are submitted into its rows. FillInstanceBuffer
 * copies them into a shared instance buffer and records each batch's start. DrawBatches then
 * issues one instanced draw per non-empty batch whose shader style holds the pass, and
 * ReleaseInstanceBuffer hands the buffer back. Fills come before draws and nest by count, each
 * needing its own release. The capacity wrap, oversized sets, a device without instancing, and the
 * timer and camera shader parameters are covered too.
 */
#include "game/world/objects/krWorldRender.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/video/krVideoBuffers.h"
#include "engine/video/shaders/krShader.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "game/camera/krCamera.h"
#include "game/world/vis/krVisGrid.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krShaderParamValue.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>

namespace
{

// A world render on the recording device with one vertex pool (a triangle)
// of two materials, each with the items given, and the batch set for them.
struct RenderRig : ShaderTestMount
{
    // Each number in items is one material and says how many draw items it has. The default {2, 1}
    // gives material 0 two items and material 1 one, so the batch set has three batch slots.
    explicit RenderRig(std::initializer_list<int32_t> items = {2, 1})
    {
        // Both shaders come from in-memory files; only Shadow.KRS carries the "Shadow" style,
        // which the pass-mask test relies on.
        files.Put(u"Shaders\\World.KRS", TestShaderText(1));
        files.Put(u"Shaders\\Shadow.KRS", TestShaderText(1, "Shadow"));
        CreateTestRenderer(*video, window, 64, 64);
        render = std::make_unique<krWorldRender>(nullptr, &params, video.get());
        krWorldVertexPool& pool = render->vertexPools.emplace_back();
        pool.elements = {{0, 0, 2, 0, 0, 0}};
        pool.vertexFormat.reset(video->CreateVertexFormat(pool.elements));
        pool.instancedVertexFormat.reset(
            video->CreateVertexFormat(krWorldRender::InstancedElements(pool.elements)));
        pool.vertexBuffer.reset(video->CreateVertexBuffer(12, 3, false, true));
        // Three vertices of three floats each make one triangle, so every instanced draw below has
        // one primitive.
        const float corners[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        std::memcpy(pool.vertexBuffer->Lock({0, 3}, 0), corners, sizeof corners);
        pool.vertexBuffer->Unlock();
        pool.indexBuffer.reset(video->CreateIndexBuffer(3, 3, false, true));
        const uint16_t indices[3] = {0, 1, 2};
        std::memcpy(pool.indexBuffer->Lock({0, 3}, 0), indices, sizeof indices);
        pool.indexBuffer->Unlock();
        // Entries live in a deque, so the pointers kept in drawItems stay valid as more entries
        // are pushed; each entry carries its own material's index.
        for (int32_t count : items)
        {
            krWorldMaterial& material = pool.materials.emplace_back();
            material.instancedShader.reset(video->LoadShader(krString(u"World.KRS"), krPropertyTable()));
            for (int32_t item = 0; item < count; ++item)
            {
                entries.push_back({item, 0, int32_t(pool.materials.size() - 1), 0, 0, 3});
                material.drawItems.push_back(&entries.back());
            }
        }
        // The set's rows are sized from the materials' draw items, so rows[material][item] exists
        // for every pair made above.
        render->BuildBatchSet(set);
    }

    // Pushes count pointers, not copies, into one batch's transform list and keeps instanceCount
    // in step for the fill to read; a null transform uses the rig's identity.
    void Submit(int32_t material, int32_t item, int32_t count, const krMatrix34* transform = nullptr)
    {
        for (int32_t i = 0; i < count; ++i)
            set.columns[0].rows[uint32_t(material)][uint32_t(item)].transforms.push_back(
                transform ? transform : &identity);
        set.instanceCount += count;
    }
    // The draw calls of one DrawBatches on the filled set.
    std::vector<gfx::DrawRecord> Draw(int32_t style = 0, uint32_t passMask = 1)
    {
        // Clearing first leaves only this call's draws in the record.
        video->GetDevice()->GetRecorder().Clear();
        video->BeginScene();
        render->DrawBatches({nullptr, &params, passMask, style, 0}, &set);
        video->EndScene();
        return video->GetDevice()->GetRecorder().Draws();
    }
    std::vector<uint32_t> LockFlags() const
    {
        std::vector<uint32_t> flags;
        // Argument 2 of each recorded buffer lock holds the lock flags, such as NoOverwrite or
        // Discard.
        for (const gfx::CallRecord& call : RecordedCalls(*video, {gfx::Call::LockBuffer}))
            flags.push_back(call.args[2]);
        return flags;
    }

    std::unique_ptr<D3D9Video> video = MakeTestVideo();
    TestVideoWindow window;
    krShaderParams params;
    std::unique_ptr<krWorldRender> render;
    std::deque<krWorldDrawEntry> entries;
    krVisGrid set;
    krMatrix34 identity = krMatrix34::Identity;
};

// An instanced draw puts its count in the stream frequency; the mask drops the top two bits, which
// Direct3D 9 uses for the indexed-data and instance-data flags.
uint32_t Instances(const gfx::DrawRecord& draw)
{
    return draw.state->streams[0].frequency & 0x3FFFFFFFu;
}

TEST(krWorldRender, AFillCopiesEveryTransformInBatchOrderAndEachBatchIsOneDraw)
{
    RenderRig rig;
    // Two instance buffers start free; a fill takes one and its release returns it.
    EXPECT_EQ(rig.render->FreeInstanceBuffers(), 2u);
    krMatrix34 shared = krMatrix34::Identity;
    shared.m[0][3] = 5.0f;
    // Two objects on one stored transform still make two instances.
    rig.Submit(0, 1, 2, &shared);
    rig.Submit(1, 0, 1);
    rig.video->GetDevice()->GetRecorder().Clear();
    rig.render->FillInstanceBuffer(&rig.set);
    ASSERT_NE(rig.set.currentBuffer, nullptr);
    EXPECT_EQ(rig.render->FreeInstanceBuffers(), 1u);
    // Only materials with submitted transforms are listed: material 0 through item 1 and material
    // 1 through item 0.
    EXPECT_EQ(rig.set.columns[0].usedMaterials, (std::vector<int32_t>{0, 1}));
    // Starts run in batch order: batch (0,0) is empty and shares start 0 with (0,1), whose two
    // instances take slots 0 and 1, so (1,0) starts at 2.
    EXPECT_EQ(rig.set.columns[0].rows[0][0].startIndex, 0);
    EXPECT_EQ(rig.set.columns[0].rows[0][1].startIndex, 0);
    EXPECT_EQ(rig.set.columns[0].rows[1][0].startIndex, 2);
    EXPECT_EQ(rig.LockFlags(), (std::vector<uint32_t>{gfx::LockFlags::NoOverwrite}));
    krVertexBuffer& instances = *rig.set.currentBuffer->VertexBuffer;
    EXPECT_EQ(instances.Name.ToUtf8(), "Instancing");
    // Each instance is twelve floats, a 3x4 matrix, so float 3 is the first row's translation: 5
    // for instances 0 and 1 from shared, 0 for instance 2 from the identity.
    const auto* written = static_cast<const float*>(instances.Lock({0, 3}, 0));
    EXPECT_EQ(written[3], 5.0f);
    EXPECT_EQ(written[12 + 3], 5.0f);
    EXPECT_EQ(written[24 + 3], 0.0f);
    instances.Unlock();

    const std::vector<gfx::DrawRecord> draws = rig.Draw();
    ASSERT_EQ(draws.size(), 2u) << "an empty batch draws nothing";
    EXPECT_EQ(Instances(draws[0]), 2u);
    EXPECT_EQ(Instances(draws[1]), 1u);
    EXPECT_EQ(draws[0].primitiveCount, 1u);
    // Three primitives: one triangle drawn for 2 instances plus one triangle for 1 instance.
    EXPECT_EQ(rig.video->Stats.Primitives, 3);
    rig.render->ReleaseInstanceBuffer(&rig.set);
    EXPECT_EQ(rig.set.currentBuffer, nullptr);
    EXPECT_EQ(rig.render->FreeInstanceBuffers(), 2u);
}

TEST(krWorldRender, FillsNestAndAnEmptySetTakesNoBuffer)
{
    RenderRig rig;
    // With nothing submitted, a fill takes no buffer and nothing is drawn.
    rig.render->FillInstanceBuffer(&rig.set);
    EXPECT_EQ(rig.set.currentBuffer, nullptr);
    EXPECT_TRUE(rig.Draw().empty());
    rig.Submit(0, 0, 1);
    rig.render->FillInstanceBuffer(&rig.set);
    rig.render->FillInstanceBuffer(&rig.set);
    // fillCount counts nested fills; each release lowers it, and only the release that brings it
    // to zero gives the buffer back.
    EXPECT_EQ(rig.set.fillCount, 2);
    rig.render->ReleaseInstanceBuffer(&rig.set);
    EXPECT_NE(rig.set.currentBuffer, nullptr) << "the inner release keeps the buffer";
    EXPECT_EQ(rig.Draw().size(), 1u);
    rig.render->ReleaseInstanceBuffer(&rig.set);
    EXPECT_EQ(rig.set.currentBuffer, nullptr);
    // A release with no fill left changes nothing, and both buffers are free again.
    rig.render->ReleaseInstanceBuffer(&rig.set);
    EXPECT_EQ(rig.render->FreeInstanceBuffers(), 2u);
}

TEST(krWorldRender, AFillThatReachesTheCapacityStartsAgainWithADiscard)
{
    RenderRig rig({1});
    // Walk: fill one puts capacity - 400 instances from 0; fill two's 399 follow at capacity - 400
    // and end at capacity - 1; fill three's single instance would reach the capacity, so it starts
    // again at 0 with a Discard lock.
    const int32_t capacity = krWorldRender::kInstanceCapacity;
    const struct
    {
        int32_t count;
        int32_t start;
        uint32_t flags;
    } fills[] = {{capacity - 400, 0, gfx::LockFlags::NoOverwrite},
                 {399, capacity - 400, gfx::LockFlags::NoOverwrite},
                 {1, 0, gfx::LockFlags::Discard}};
    // Both buffers take turns; hold one so the same buffer comes back.
    krVisGrid other;
    rig.render->BuildBatchSet(other);
    other.columns[0].rows[0][0].transforms = {&rig.identity};
    other.instanceCount = 1;
    rig.render->FillInstanceBuffer(&other);
    for (const auto& fill : fills)
    {
        rig.set.columns[0].rows[0][0].transforms.clear();
        rig.set.instanceCount = 0;
        rig.Submit(0, 0, fill.count);
        rig.video->GetDevice()->GetRecorder().Clear();
        rig.render->FillInstanceBuffer(&rig.set);
        ASSERT_NE(rig.set.currentBuffer, nullptr);
        EXPECT_EQ(rig.set.currentBuffer->BatchStart, fill.start) << fill.count;
        EXPECT_EQ(rig.LockFlags(), std::vector<uint32_t>{fill.flags}) << fill.count;
        EXPECT_EQ(rig.Draw().size(), 1u) << fill.count;
        rig.render->ReleaseInstanceBuffer(&rig.set);
    }
    rig.render->ReleaseInstanceBuffer(&other);
}

TEST(krWorldRender, OversizedSetsAreDrawnInPiecesThatFitTheBuffer)
{
    RenderRig rig({1});
    // 20000 instances are more than one buffer holds yet fit in two pieces, so drawing splits at
    // the capacity and the two counts add back to 20000.
    rig.Submit(0, 0, 20000);
    rig.render->FillInstanceBuffer(&rig.set);
    const std::vector<gfx::DrawRecord> draws = rig.Draw();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(Instances(draws[0]) + Instances(draws[1]), 20000u);
    for (const gfx::DrawRecord& draw : draws)
        EXPECT_LE(Instances(draw), uint32_t(krWorldRender::kInstanceCapacity));
    // A second draw of the same fill writes and draws it all again.
    EXPECT_EQ(rig.Draw().size(), 2u);
    rig.render->ReleaseInstanceBuffer(&rig.set);
}

TEST(krWorldRender, AMaterialWhoseStyleMissesThePassMaskIsSkipped)
{
    RenderRig rig;
    // Material 1 now uses the shader with the Shadow style, while material 0 keeps World.KRS.
    rig.render->vertexPools[0].materials[1].instancedShader.reset(
        rig.video->LoadShader(krString(u"Shadow.KRS"), krPropertyTable()));
    rig.Submit(0, 0, 1);
    rig.Submit(1, 0, 1);
    rig.render->FillInstanceBuffer(&rig.set);
    EXPECT_EQ(rig.Draw().size(), 2u) << "each shader's default style";
    EXPECT_EQ(rig.Draw(GetShaderStyleId(krString(u"Shadow"))).size(), 1u) << "only the shader with the style";
    EXPECT_EQ(rig.Draw(0, 2).size(), 0u) << "no shader draws pass 1";
    rig.render->ReleaseInstanceBuffer(&rig.set);
}

TEST(krWorldRender, WithoutInstancingNothingIsFilledOrDrawnAndOneLineSaysSo)
{
    ConsoleCapture console;
    // Instancing is turned off only while the renderer is created and then restored; the device's
    // Instancing flag keeps the value it read at creation.
    krVariables.Set(krString(u"AllowInstancing"), krString(u"0"));
    std::unique_ptr<D3D9Video> video = MakeTestVideo();
    TestVideoWindow window;
    CreateTestRenderer(*video, window, 64, 64);
    krVariables.Set(krString(u"AllowInstancing"), krString(u"1"));
    ASSERT_FALSE(video->Instancing);
    krWorldRender render(nullptr, nullptr, video.get());
    // Without instancing the render holds no instance buffers and logs one line when it is
    // constructed.
    EXPECT_EQ(render.FreeInstanceBuffers(), 0u);
    EXPECT_EQ(console.Count(u"draws no instances"), 1);
    krWorldVertexPool& pool = render.vertexPools.emplace_back();
    pool.materials.resize(1);
    krWorldDrawEntry entry;
    pool.materials[0].drawItems = {&entry};
    krVisGrid set;
    render.BuildBatchSet(set);
    const krMatrix34 transform = krMatrix34::Identity;
    set.columns[0].rows[0][0].transforms = {&transform};
    set.instanceCount = 1;
    // The fill takes no buffer, and the draw and release on that set still run without one.
    render.FillInstanceBuffer(&set);
    EXPECT_EQ(set.currentBuffer, nullptr);
    render.DrawBatches({}, &set);
    render.ReleaseInstanceBuffer(&set);
}

TEST(krWorldRender, TheTimerCountsGameSecondsAndCamDirIsTheCameraForward)
{
    krShaderParams params;
    krWorldRender render(nullptr, &params, nullptr);
    krCamera camera;
    const auto timer = [&]
    {
        render.SetCameraParameters(camera);
        return ShaderParamValue(params, u"Timer").at(0);
    };
    EXPECT_NEAR(timer(), 8947848.5f, 1.0f) << "before the first update";
    // The first update sets the timer to 0, and 60 more updates at multiplier 1 bring it to 1
    // second.
    krUpdateData update{};
    update.speedMultiplier = 1;
    render.HandleMessage(krUpdate::ClassId, &update, int32_t(sizeof(update)), 0, 0);
    EXPECT_EQ(timer(), 0.0f);
    for (int i = 0; i < 60; ++i)
        render.HandleMessage(krUpdate::ClassId, &update, int32_t(sizeof(update)), 0, 0);
    EXPECT_EQ(timer(), 1.0f);
    update.speedMultiplier = 9;
    render.OnUpdate(update);
    EXPECT_EQ(render.GetFrameCounter(), 488);
    update.speedMultiplier = 0;
    // The zero-multiplier update still moves the counter, from 488 to 496.
    render.OnUpdate(update);
    EXPECT_EQ(render.GetFrameCounter(), 496) << "a multiplier below 1 counts as 1";
    EXPECT_EQ(render.HandlesMessage(krUserInput::ClassId), 1);

    // (2(xz - yw), 2(yz + xw), 1 - 2x² - 2y²) of (0.5, 0.5, 0.5, 0.5).
    camera.orientation = krQuaternion{0.5f, 0.5f, 0.5f, 0.5f};
    camera.position = {1.0f, 2.0f, 3.0f, 0.0f};
    render.SetCameraParameters(camera);
    // For (0.5, 0.5, 0.5, 0.5) the formula gives 2(0.25 - 0.25) = 0, 2(0.25 + 0.25) = 1 and 1 -
    // 0.5 - 0.5 = 0.
    EXPECT_EQ(ShaderParamValue(params, u"CamDir"), (std::vector<float>{0.0f, 1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(render.GetCameraPosition().y, 2.0f);
}

} // namespace
