/*
 * Exercises the visibility precomputation on small levels of boxes loaded through VisLevelRig.
 * Most cases add sample nodes, then run Look or Compute between PrepareOcclusionRendering and
 * RestoreOcclusionRenderState. They check what each node's entry lists: entities, vis nodes,
 * car-net traffic nodes and console lines. Other cases drive the CPU occlusion backend and
 * krVisSession::Run directly, or call the world scene's Query, to check sample thresholds and grid
 * filling. Views only record anything inside a prepared session, and the world render's
 * visComputeActive flag is set only while the precomputation's views query.
 */
#include "viscompiler/krVisPrecompute.h"

#include "game/camera/krCamera.h"
#include "game/roadnets/krCarNet.h"
#include "game/world/krWorldScene.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/viscompiler/krVisPrecomputeRig.h"
#include "viscompiler/krVisCpuOcclusion.h"
#include "viscompiler/krVisLevelGeometry.h"
#include "viscompiler/krVisSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{
// True when the value occurs at least once, found by a linear search.
template <class T> bool Has(const std::vector<T>& list, const T& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Counts every occurrence, so a duplicate listing shows up as a count above one.
template <class T> int32_t CountOf(const std::vector<T>& list, const T& value)
{
    return int32_t(std::count(list.begin(), list.end(), value));
}
} // namespace

// The rig's Look faces +z, so box 3 at z = -100 lies behind the camera. Box 1 at z = 200 sits
// behind the 300-wide wall at z = 100. Box 2 at x = -20, z = 40 is nearer than the wall and stays
// visible.
TEST(VisPrecompute, AWallHidesWhatIsBehindItAndLevelObjectsSeeThemselves)
{
    // 0: wall across the view; 1: behind it; 2: in front, off to the side; 3: behind the camera.
    VisLevelRig level(VisBoxLevel({{{0, 0, 100}, {300, 300, 2}},
                                   {{0, 0, 200}, {10, 10, 10}},
                                   {{-20, 0, 40}, {5, 5, 5}},
                                   {{0, 0, -100}, {10, 10, 10}}}));
    krVisSampleNode* node = level.AddNode({0, 0, 0});
    level.Look(node, {0, 0, 0});
    // Entry 0 holds what the node saw; the level's own world objects are listed here as receivers.
    const std::vector<krMessageReceiver*>& seen = node->FindEntry(0).visibleEntities;
    EXPECT_TRUE(Has<krMessageReceiver*>(seen, level.Object(0)));
    EXPECT_FALSE(Has<krMessageReceiver*>(seen, level.Object(1)));
    EXPECT_TRUE(Has<krMessageReceiver*>(seen, level.Object(2)));
    EXPECT_FALSE(Has<krMessageReceiver*>(seen, level.Object(3)));
}

TEST(VisPrecompute, TwoPassingSamplesListAnItemAndOneDoesNot)
{
    // With the identity view-projection clip space is world space: a pixel is
    // 2 / 1024 wide and its centre sits at odd multiples of 1 / 1024. The
    // boxes' back faces lie beyond the far plane, so each covered pixel
    // counts once.
    const float pixel = 2.0f / 1024.0f;
    // No vertex pools means no level triangles, so nothing but the item's own box reaches the
    // depth test.
    const std::vector<krWorldVertexPool> noPools;
    const krVisLevelGeometry geometry(noPools);
    krVisCpuOcclusion backend(geometry);
    const struct
    {
        float halfWidth;
        float centreX;
        int32_t samples;
    } cases[] = {{0.4f * pixel, 0.5f * pixel, 1}, {0.9f * pixel, pixel, 2}, {0.4f * pixel, pixel, 0}};
    for (const auto& c : cases)
    {
        // A fresh owner, target and job each round, so nothing found in an earlier case carries
        // over.
        krVisSampleNode owner, target;
        krVisJob job;
        job.node = &owner;
        // The session writes into this entry of the owner; it is created here because the job has
        // no node-side setup otherwise.
        job.entry = owner.FindOrAddEntry(0);
        krVisView view;
        krVisItem item;
        item.target = {krVisItemKind::VisNode, nullptr, &target, nullptr};
        krMatrix34 box = krMatrix34::Identity;
        box.m[0][0] = c.halfWidth;
        box.m[1][1] = 0.4f * pixel;
        // z runs 0.5..1.5 around 1.0, putting the back faces past depth 1 as the comment above
        // describes.
        box.m[2][2] = 0.5f;
        box.m[0][3] = c.centreX;
        box.m[1][3] = 0.5f * pixel;
        box.m[2][3] = 1.0f;
        item.boxes.push_back(box);
        view.items.push_back(item);
        EXPECT_EQ(backend.CountSamples(view.viewProjection, view.items[0]), c.samples) << c.centreX;
        job.views.push_back(view);
        krVisSession::Run(backend, job);
        // A count of 0 or 1 lists nothing; 2 or more lists the target exactly once.
        EXPECT_EQ(job.found.size(), c.samples >= 2 ? 1u : 0u) << c.centreX;
    }
}

// Compute covers every face of the node. One box spanning two faces must still be listed once, and
// a second Compute must replace the entry, not append to it.
TEST(VisPrecompute, ObjectsSeenInSeveralFacesAndComputationsAreListedOnce)
{
    // The big box straddles the +x and +z faces; node 1 is seen in several.
    VisLevelRig level(VisBoxLevel({{{200, 0, 200}, {150, 50, 150}}}));
    krVisSampleNode* node = level.AddNode({0, 0, 0});
    krVisSampleNode* other = level.AddNode({0, 0, 50});
    level.Compute(node, node->position);
    const krVisEntry first = node->FindEntry(0);
    EXPECT_EQ(CountOf<krMessageReceiver*>(first.visibleEntities, level.Object(0)), 1);
    EXPECT_EQ(CountOf<krVisNode*>(first.visibleNodes, other), 1);
    // The node counts itself among its visible nodes, once.
    EXPECT_EQ(CountOf<krVisNode*>(first.visibleNodes, node), 1);
    // Running again on the same node yields equal lists and still a single entry.
    level.Compute(node, node->position);
    EXPECT_EQ(node->FindEntry(0).visibleEntities, first.visibleEntities);
    EXPECT_EQ(node->FindEntry(0).visibleNodes, first.visibleNodes);
    EXPECT_EQ(node->entries.size(), 1u);
}

// Nodes 0 and 1 are visible between the walls. Node 2 is hidden but linked from 1, and node 4 is
// hidden but links into 0, so both are listed. Node 3 is reached only from the hidden node 2 and
// is left out.
TEST(VisPrecompute, TheTrafficListHoldsTheHiddenNodesLinkedToVisibleOnes)
{
    // Walls at z = +-100; car-net nodes 0 and 1 in between, 2 and 3 behind the
    // far wall (0 -> 1 -> 2 -> 3), 4 behind the near wall linking into 0.
    VisLevelRig level(VisBoxLevel({{{0, 0, 100}, {3000, 3000, 2}}, {{0, 0, -100}, {3000, 3000, 2}}},
                                  {{{0, -50, 30}, {1}},
                                   {{0, -50, 60}, {2}},
                                   {{0, -50, 300}, {3}},
                                   {{0, -50, 500}, {}},
                                   {{0, -50, -300}, {0}}}));
    krVisSampleNode* node = level.AddNode({0, 0, 0});
    krVisSampleNode* far = level.AddNode({0, 0, 400});
    // Captures console output from here on, so the count below sees only this Compute's message.
    ConsoleCapture console;
    level.Compute(node, node->position);
    // Indices into Nodes match the order the nodes were given to VisBoxLevel.
    const krArray<krNetNode>& net = level.Net().Nodes;
    EXPECT_EQ(node->trafficNodes, (std::vector<const krNetNode*>{&net[2], &net[4]}));
    // The far node appears among linked nodes although the last check shows it is not among the
    // visible ones.
    EXPECT_EQ(node->linkedNodes, (std::vector<krVisNode*>{far, node}));
    EXPECT_EQ(node->trafficNet, &level.Net());
    EXPECT_EQ(console.Count(u"Node has 2 traffic nodes"), 1);
    EXPECT_FALSE(Has<krVisNode*>(node->FindEntry(0).visibleNodes, far));
}

TEST(VisPrecompute, WithoutACarNetOnlyTheEntityAndNodeListsFill)
{
    VisLevelRig level(VisBoxLevel({{{0, 0, 60}, {10, 10, 10}}}, {{{0, 0, 20}, {}}}));
    // Net() hands out a const reference, so the cast is needed to tidy the node array in place.
    const_cast<krCarNet&>(level.Net()).Nodes.Tidy();
    krVisSampleNode* node = level.AddNode({0, 0, 0});
    krVisSampleNode* other = level.AddNode({0, 0, 30});
    level.Compute(node, node->position);
    EXPECT_TRUE(Has<krMessageReceiver*>(node->FindEntry(0).visibleEntities, level.Object(0)));
    EXPECT_TRUE(Has<krVisNode*>(node->FindEntry(0).visibleNodes, other));
    EXPECT_TRUE(node->trafficNodes.empty());
    EXPECT_TRUE(node->linkedNodes.empty());
}

// With world objects off, the level box is not listed. The self-drawing entity, the vis node and
// car-net node 0 at z = 40 still are. Car node 1 at z = -5000 lies behind the view.
TEST(VisPrecompute, WithoutWorldObjectsEntitiesThatDrawThemselvesNodesAndCarNodesAreStillTested)
{
    VisLevelRig level(VisBoxLevel({{{0, 0, 60}, {10, 10, 10}}}, {{{0, 0, 40}, {}}, {{0, 0, -5000}, {}}}));
    krVisSampleNode* node = level.AddNode({0, 0, 0});
    krVisSampleNode* other = level.AddNode({0, 0, 30});
    VisBoxEntity* drawn = level.AddBoxEntity(PlacedBox({40, 0, 100}, 5));
    ConsoleCapture console;
    // Seeding and saving the state lets the check below show that the view leaves the generator
    // untouched, although OnVisRender draws a number.
    SeedRandom(99);
    const uint32_t generator = GetRandomState();
    level.Look(node, {0, 0, 0}, false);
    EXPECT_EQ(GetRandomState(), generator);
    // One Look renders the entity exactly once.
    EXPECT_EQ(drawn->laps, 1);
    const krVisEntry& entry = node->FindEntry(0);
    EXPECT_EQ(entry.visibleEntities, (std::vector<krMessageReceiver*>{drawn}));
    EXPECT_TRUE(Has<krVisNode*>(entry.visibleNodes, other));
    // No border step: the visible car-net node itself stays.
    EXPECT_EQ(node->trafficNodes, (std::vector<const krNetNode*>{&level.Net().Nodes[0]}));
    // The count of 1 matches the single drawn entity listed above.
    EXPECT_EQ(console.Count(u"Node has 1 visible objects for RefID 0"), 1);
}

// No PrepareOcclusionRendering call here: the computation finds no session, records no entry and
// logs one "not prepared" line.
TEST(VisPrecompute, ViewsOutsideAPreparedSessionDoNothing)
{
    VisLevelRig level(VisBoxLevel({{{0, 0, 60}, {10, 10, 10}}}));
    krVisSampleNode* node = level.AddNode({0, 0, 0});
    ConsoleCapture console;
    ComputeNodeVisibility(level.Scene(), node, true, node->position, &level.Scene().levelObjects);
    EXPECT_TRUE(node->entries.empty());
    EXPECT_EQ(console.Count(u"not prepared"), 1);
}

// A level destroyed while its session is still open must not leave that session current for the
// next scene.
TEST(VisPrecompute, ASceneGoneWithItsSessionOpenTakesTheSessionAlong)
{
    {
        VisLevelRig level(VisBoxLevel({{{0, 0, 60}, {10, 10, 10}}}));
        PrepareOcclusionRendering(level.Scene());
        // ASSERT stops the case early if preparing did not open a session, since the rest depends
        // on it.
        ASSERT_NE(CurrentVisSession(level.Scene()), nullptr);
    }
    // The next level's session opens and closes without the last one's scene.
    VisLevelRig level(VisBoxLevel({{{0, 0, 60}, {10, 10, 10}}}));
    krVisSampleNode* node = level.AddNode({0, 0, 0});
    // The new scene starts with no session, and Look opens and closes its own.
    EXPECT_EQ(CurrentVisSession(level.Scene()), nullptr);
    level.Look(node, {0, 0, 0});
    EXPECT_EQ(CurrentVisSession(level.Scene()), nullptr);
    EXPECT_FALSE(node->entries.empty());
}

// The camera turned half about y looks along +z, so only object 0 at z = 100 is in the frustum.
// Querying twice must still leave one transform in the grid cell, showing the grid is filled
// afresh per query.
TEST(VisPrecompute, LevelObjectsAnswerByTheirBoxAndFillTheGridOncePerQuery)
{
    VisLevelRig level(VisBoxLevel({{{0, 0, 100}, {10, 10, 10}}, {{0, 0, -100}, {10, 10, 10}}}));
    krWorldScene& world = *level.rig.layer->World;
    krVisibleSet set;
    world.SizeVisGrid(&set.grid);
    krCamera camera;
    camera.orientation = krQuaternion{0, 1, 0, 0};
    // x, y, width, height of a 100 by 100 viewport.
    const int32_t viewport[4] = {0, 0, 100, 100};
    camera.SetViewport(viewport);
    camera.Update();
    const int32_t pair[2] = {0, 0};
    // The last argument is true in both of this file's Query calls; the second pass checks that
    // repeats do not add duplicates.
    for (int query = 0; query < 2; ++query)
        world.Query(&camera, pair, &set, &level.Scene().levelObjects, true);
    EXPECT_EQ(set.frustum, (std::vector<krMessageReceiver*>{level.Object(0)}));
    EXPECT_TRUE(set.visible.empty()) << "drawn by the world render, not on their own";
    EXPECT_EQ(set.grid.columns[0].rows[0][0].transforms,
              (std::vector<const krMatrix34*>{level.Object(0)->transform}));
}

// Notes, at each visibility test, whether the world render marks the query as
// a view of the precomputation.
class VisComputeWitness : public krMessageReceiver
{
    // Records, for each krVisTest it is sent, the world render's visComputeActive flag at that
    // moment.
    KR_CLASS(VisComputeWitness, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<VisComputeWitness>& messages)
    {
        messages.Handle<krVisTest, &VisComputeWitness::OnVisTest>();
    }
    // render must be set before any test message arrives; it is read without a check.
    void OnVisTest(const krVisTest&) { marks.push_back(render->visComputeActive); }

    const krWorldRender* render = nullptr;
    std::vector<bool> marks;
};

TEST(VisPrecompute, ThePrecomputationsViewsAreMarkedOnTheWorldRenderOnlyWhileTheyQuery)
{
    VisLevelRig level(VisBoxLevel({{{0, 0, 100}, {10, 10, 10}}}));
    krWorldScene& world = *level.rig.layer->World;
    VisComputeWitness witness;
    witness.render = world.worldRender;
    // Joining levelObjects makes the precomputation's view send the witness a krVisTest.
    level.Scene().levelObjects.push_back(&witness);
    level.Look(level.AddNode({0, 0, 0}), {0, 0, 0});
    EXPECT_EQ(witness.marks, std::vector<bool>{true});
    // The flag is cleared again once Look has returned.
    EXPECT_FALSE(world.worldRender->visComputeActive);

    krVisibleSet set;
    world.SizeVisGrid(&set.grid);
    krCamera camera;
    camera.Update();
    const int32_t pair[2] = {0, 0};
    // A camera query outside the precomputation appends false.
    world.Query(&camera, pair, &set, &level.Scene().levelObjects, true);
    EXPECT_EQ(witness.marks, (std::vector<bool>{true, false})) << "a plain query is not marked";
    // The witness is destroyed before the level, so it is taken off levelObjects to leave no
    // dangling pointer in the scene.
    level.Scene().levelObjects.pop_back();
}
