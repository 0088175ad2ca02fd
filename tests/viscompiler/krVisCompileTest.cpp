/*
 * Checks the visibility compile over a small box level: where the cursor starts and ends, the
 * order of the per-node console lines and the periodic temporary saves, and that the thread count
 * leaves the saved file unchanged. It also checks the progress panel's text and the device
 * occlusion backend, whose queued results and render-target push and pop are tested both with and
 * without a window.
 */
#include "viscompiler/krVisCompile.h"

#include "engine/core/io/krMemoryStream.h"
#include "engine/runtime/krResourceVideo.h"
#include "viscompiler/krVisCompilePanel.h"
#include "tests/viscompiler/krVisPrecomputeRig.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Three boxes and a short car net; nodes around them.
krLevelData CompileLevel()
{
    // Three boxes, then three net nodes at z 20, 200 and 400, linked from 0 to 1 to 2.
    return VisBoxLevel({{{0, 0, 100}, {60, 20, 2}}, {{0, 0, 160}, {10, 10, 10}}, {{90, 0, 40}, {5, 30, 5}}},
                       {{{0, 0, 20}, {1}}, {{0, 0, 200}, {2}}, {{0, 0, 400}, {}}});
}

std::vector<uint8_t> Saved(const krRacingScene& scene)
{
    krMemoryWriteStream out;
    SaveVisData(scene, out);
    return out.GetBytes();
}

int32_t CursorOf(const std::string& file)
{
    // "KR2", version, flag byte, split range, then the cursor.
    int32_t cursor = -1;
    // A file shorter than 20 bytes holds no cursor and gives -1.
    if (file.size() >= 20) std::memcpy(&cursor, file.data() + 16, 4);
    return cursor;
}
} // namespace

TEST(VisCompile, ACursorAtTheEndComputesNothing)
{
    VisLevelRig level(CompileLevel());
    krVisSampleNode* node = level.AddNode({0, 0, 0});
    // With one node, a cursor of 1 already stands at the end, so nothing is computed, logged or
    // saved.
    level.Scene().compileCursor = 1;
    ConsoleCapture console;
    CompileVisData(level.Scene(), true);
    EXPECT_TRUE(node->entries.empty());
    EXPECT_EQ(level.Scene().compileCursor, 1);
    EXPECT_EQ(console.Count(u"Computing node"), 0);
    EXPECT_FALSE(level.files.Has(u"Maps\\TempVis.KRV"));
}

TEST(VisCompile, NodesAreComputedInOrderWithSavesAtEveryFiftiethNode)
{
    VisLevelRig level(CompileLevel());
    for (int32_t i = 0; i < 52; ++i)
        level.AddNode({float(i), 0, 0}, i == 0 || i == 51);
    ConsoleCapture console;
    CompileVisData(level.Scene(), true);
    EXPECT_EQ(level.Scene().compileCursor, 52);
    const std::vector<std::u16string>& lines = console.Lines();
    const auto at = [&](const std::u16string& line)
    { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
    EXPECT_LT(at(u"Computing node 0"), at(u"Counting node 0"));
    EXPECT_LT(at(u"Counting node 0"), at(u"Saving visdata"));
    EXPECT_LT(at(u"Saving visdata"), at(u"Finished 0"));
    EXPECT_LT(at(u"Finished 0"), at(u"Computing node 1"));
    // Saves fall at nodes 0 and 50, the second one even though node 50 is inactive; the temp file
    // keeps a cursor of 50, while the scene's cursor ends at 52.
    EXPECT_EQ(console.Count(u"Saving visdata"), 2);
    EXPECT_EQ(console.Count(u"Node has"), 2) << "inactive nodes are skipped";
    EXPECT_EQ(CursorOf(level.files.Get(u"Maps\\TempVis.KRV")), 50);
    EXPECT_FALSE(level.Scene().visNodes[0]->FindEntry(0).visibleEntities.empty());
    EXPECT_TRUE(level.Scene().visNodes[1]->entries.empty());
    EXPECT_FALSE(level.Scene().visNodes[51]->entries.empty());
}

TEST(VisCompile, AnyNumberOfThreadsGivesTheSameFile)
{
    std::vector<uint8_t> files[2];
    const char16_t* threads[2] = {u"1", u"3"};
    for (int run = 0; run < 2; ++run)
    {
        VisLevelRig level(CompileLevel());
        // The thread count is set before any node exists, and both runs build the same level,
        // nodes and box, so the thread count is the only difference.
        level.rig.Set(u"VisThreads", threads[run]);
        for (const krVertex& position : {krVertex{0, 0, 0}, krVertex{0, 0, 130}, krVertex{120, 0, 60},
                                         krVertex{-80, 0, 300}, krVertex{0, 0, 250}})
            level.AddNode(position);
        level.AddBoxEntity(PlacedBox({30, 0, 120}, 4));
        CompileVisData(level.Scene(), true);
        files[run] = Saved(level.Scene());
    }
    EXPECT_EQ(files[0], files[1]);
}

TEST(VisCompile, ThePanelShowsCountsAndEstimates)
{
    krVisCompileProgress progress;
    progress.entities = 30000;
    progress.visNodes = 15000;
    progress.trafficNodes = 5000;
    progress.elapsed = 120.0f;
    // With 99 of 1000, the total shows as 999; 18.00min matches 120 s over 100 nodes, or 1.2 s
    // each, times the 900 nodes left, which gives 1080 s.
    const std::vector<krString> lines = VisCompilePanelLines(progress, 99, 1000);
    const std::vector<std::u16string> expected = {
        u"Computing 99/999",     u"30000 visible entities", u"15000 visible visnodes", u"5000 traffic nodes",
        u"120.00 seconds elapsed", u"Est. filesize = 1953kb", u"Est. time left = 18.00min"};
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(std::u16string(lines[i].View()), expected[i]);
}

TEST(VisCompile, TheDeviceBackendCountsScriptedResultsAndGivesUpOnMissingOnes)
{
    // With a window and, through the resource device, without one.
    for (const bool window : {true, false})
    {
        VisLevelRig level(VisBoxLevel({}, {{{0, 0, -5000}, {}}}), window);
        level.rig.Set(u"VisOcclusion", u"device");
        krVisSampleNode* seen = level.AddNode({0, 0, 500});
        level.AddNode({0, 0, 1000}); // one sample
        level.AddNode({0, 0, 1500}); // no result
        auto& video = static_cast<D3D9Video&>(*GetResourceVideo(level.rig.engine));
        gfx::FailureInjector& failures = video.GetDevice()->Failures();
        // With the results queued here, the checks below expect only the node at 500 to be seen
        // and one result to be reported as missing.
        failures.QueueOcclusion({0, 5});
        failures.QueueOcclusion({3, 1});
        failures.QueueOcclusion({0xFFFFFFFFu, 9});
        krVisSampleNode camera;
        ConsoleCapture console;
        const size_t targets = video.RenderTargetStack.size();
        // Preparing pushes one render target and restoring pops it, so the two calls must be
        // paired around the collection.
        krOcclusionTargets* record = PrepareOcclusionRendering(level.Scene());
        ASSERT_NE(record->renderTexture, nullptr) << window;
        ASSERT_NE(record->depthSurface, nullptr) << window;
        EXPECT_EQ(video.RenderTargetStack.size(), targets + 1) << window;
        CollectVisibleObjects(level.Scene(), &camera, false, {0, 0, 0}, krQuaternion{0, 1, 0, 0}, 1.0f, 1.0f,
                              &level.Scene().levelObjects);
        RestoreOcclusionRenderState(level.Scene());
        EXPECT_EQ(video.RenderTargetStack.size(), targets) << window;
        EXPECT_EQ(camera.FindEntry(0).visibleNodes, (std::vector<krVisNode*>{seen})) << window;
        EXPECT_EQ(console.Count(u"1 results did not arrive"), 1) << window;
    }
}

TEST(VisCompile, WithAVideoDeviceEachNodeIsShownOnThePanelWhicheverBackendTests)
{
    for (const bool device : {false, true})
    {
        VisLevelRig level(CompileLevel(), true);
        level.rig.Set(u"VisOcclusion", device ? u"device" : u"cpu");
        level.rig.engine.Start();
        level.AddNode({0, 0, 0});
        level.AddNode({0, 0, 130});
        // A default result answers every query, so the device backend has results for both nodes.
        level.rig.video->GetDevice()->Failures().SetDefaultOcclusion({0, 2});
        const size_t targets = level.rig.video->RenderTargetStack.size();
        // The record is cleared so that only the compile's calls are counted: one Present per
        // node, which makes two here.
        level.rig.video->GetDevice()->GetRecorder().Clear();
        CompileVisData(level.Scene(), true);
        EXPECT_EQ(RecordedKinds(*level.rig.video, {gfx::Call::Present}).size(), 2u) << device;
        EXPECT_EQ(level.rig.video->RenderTargetStack.size(), targets) << device;
        EXPECT_EQ(level.Scene().compileCursor, 2) << device;
        EXPECT_FALSE(level.Scene().visNodes[1]->FindEntry(0).visibleNodes.empty()) << device;
    }
}
