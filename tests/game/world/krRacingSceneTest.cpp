/*
 * Tests how krRacingScene sorts entities into its lists by the messages they handle, picks the
 * nearest vis sample node, and answers visibility queries. Each query posts a krVisTest to every
 * candidate and sorts the answers into a krVisibleSet. The test receivers answer krVisTest with
 * fixed values and record the message they were sent, so each test can check both the question and
 * the result. The RacingQuery fixture links its scene to the global krVariables, so flipping
 * PrintVis there changes what the scene prints.
 */
#include "game/world/krRacingScene.h"
#include "engine/core/config/krVariables.h"
#include "game/base/messages/krVisibilityMessages.h"
#include "game/camera/krCamera.h"
#include "game/roadnets/krCarNet.h"
#include "game/world/vis/krVisibleSet.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

namespace
{

// Answers krVisTest as it is told and keeps what it was sent.
class Answering : public krMessageReceiver
{
    KR_CLASS(Answering, krMessageReceiver)
public:
    // visible and render are written back as the answer to every test. A non-empty parts list
    // becomes partFlags, which can put the entity in the set's groups instead of its visible list.
    Answering(uint8_t visible, uint8_t render, std::vector<uint8_t> parts = {})
        : visible_(visible), render_(render), parts_(std::move(parts))
    {
    }
    static void DeclareMessages(krMessageDeclarer<Answering>& messages)
    {
        messages.Handle<krVisTest, &Answering::OnVisTest>();
    }
    // The size must equal sizeof(krVisTest) and both connection values must be zero. A copy is
    // stored before the answer is written, so seen holds what the scene sent, not what came back.
    void OnVisTest(krVisTest& test, int32_t size, int32_t connection1, int32_t connection2)
    {
        EXPECT_EQ(size, int32_t(sizeof(krVisTest)));
        EXPECT_EQ(connection1 | connection2, 0);
        seen.push_back(test);
        // The viewer node is read during the query, because the scene's viewer stack is empty
        // again once the query returns.
        viewers.push_back(test.GetViewerVisNode());
        test.visible = visible_;
        test.render = render_;
        test.partFlags = parts_;
        test.reserved2 = 99;
    }
    std::vector<krVisTest> seen;
    std::vector<krVisNode*> viewers;

private:
    uint8_t visible_, render_;
    std::vector<uint8_t> parts_;
};

// Handles no messages, so it joins neither visTest nor plainRender. As a candidate it never
// reaches frustum or visible.
class Deaf : public krMessageReceiver
{
    KR_CLASS(Deaf, krMessageReceiver)
};

// Handles only krRender, which places it in plainRender.
class Drawn : public krMessageReceiver
{
    KR_CLASS(Drawn, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<Drawn>& messages)
    {
        messages.Handle<krRender, &Drawn::OnRender>();
    }
    void OnRender(const krRenderContext&) {}
};

// Handles krVisTest and krRender.
class TestedAndDrawn : public Answering
{
    KR_CLASS(TestedAndDrawn, Answering)
public:
    TestedAndDrawn() : Answering(1, 1) {}
    // krVisTest handling is inherited from Answering. Handling krRender as well keeps it in
    // visTest and out of plainRender.
    static void DeclareMessages(krMessageDeclarer<TestedAndDrawn>& messages)
    {
        messages.Handle<krRender, &TestedAndDrawn::OnRender>();
    }
    void OnRender(const krRenderContext&) {}
};

// Takes part in the precomputed data only, whatever else it handles.
class Occluder : public Answering
{
    KR_CLASS(Occluder, Answering)
public:
    Occluder() : Answering(1, 1) {}
    // Handling krOcclusionData keeps it out of visTest even though it inherits a krVisTest
    // handler.
    static void DeclareMessages(krMessageDeclarer<Occluder>& messages)
    {
        messages.Handle<krOcclusionData, &Occluder::OnOcclusion>();
    }
    void OnOcclusion(void*) {}
};

// Each node is owned through a unique_ptr, so the returned reference stays valid as later calls
// grow visNodes. index matches the node's slot, which is the order that FindNearestVisNode ties
// are settled by.
krVisSampleNode& AddNode(krRacingScene& scene, const krVertex& position, uint8_t active = 1)
{
    scene.visNodes.push_back(std::make_unique<krVisSampleNode>());
    krVisSampleNode& node = *scene.visNodes.back();
    node.index = int32_t(scene.visNodes.size() - 1);
    node.position = position;
    node.active = active;
    return node;
}

struct RacingQuery : testing::Test
{
    // Without this settings link the scene would not see the PrintVis variable set in krVariables.
    static krRacingSceneLinks WithSettings()
    {
        krRacingSceneLinks links;
        links.settings = &krVariables;
        return links;
    }

    // The scene hands these two values to each candidate as krVisTest::passValues.
    const int32_t pair[2] = {1, 31};
    krRacingScene scene{nullptr, WithSettings()};
    krVisibleSet set;
    krCamera camera;
};

TEST(krRacingScene, EntitiesAreSortedByTheMessagesTheyHandle)
{
    krRacingScene scene;
    Answering tested(1, 1);
    TestedAndDrawn both;
    Occluder occluder;
    Drawn drawn;
    Deaf deaf;
    for (krMessageReceiver* entity :
         std::initializer_list<krMessageReceiver*>{&tested, &both, &occluder, &drawn, &deaf})
        scene.EntityAdded(entity);
    // visTest keeps the order of addition and holds only entities that answer krVisTest.
    EXPECT_EQ(scene.visTest, (std::vector<krMessageReceiver*>{&tested, &both}));
    EXPECT_EQ(scene.plainRender, std::vector<krMessageReceiver*>{&drawn});

    scene.EntityDetached(&both);
    scene.EntityDetached(&drawn);
    EXPECT_EQ(scene.visTest, std::vector<krMessageReceiver*>{&tested});
    EXPECT_TRUE(scene.plainRender.empty());

    // Level objects may be listed twice; removing takes the first.
    scene.AddLevelObject(&deaf);
    scene.AddLevelObject(&deaf);
    // Removing one copy leaves the other copy in place.
    scene.RemoveLevelObject(&deaf);
    EXPECT_EQ(scene.levelObjects, std::vector<krMessageReceiver*>{&deaf});

    // A destroyed entity leaves every list and every vis entry.
    scene.AddLevelObject(&tested);
    krVisSampleNode& node = AddNode(scene, {});
    // The first entry lists deaf twice. EntityDestroyed must remove every copy, from every entry
    // whatever its key.
    node.entries.push_back({0, {&deaf, &tested, &deaf}, {}});
    node.entries.push_back({4, {&tested}, {}});
    scene.EntityDestroyed(&tested);
    scene.EntityDestroyed(&deaf);
    EXPECT_TRUE(scene.visTest.empty());
    EXPECT_TRUE(scene.levelObjects.empty());
    EXPECT_TRUE(node.entries[0].visibleEntities.empty());
    EXPECT_TRUE(node.entries[1].visibleEntities.empty());
}

TEST(krRacingScene, TheNearestNodeCountsHeightFourTimesAndTiesGoToTheLowerIndex)
{
    krRacingScene scene;
    EXPECT_EQ(scene.FindNearestVisNode({}, false), nullptr);
    // 1 unit above: 16; 3 units away at the same height: 9.
    AddNode(scene, {0, 1, 0, 0});
    // 9 is less than 16, so the level node 3 units away wins over the node only 1 unit above.
    krVisSampleNode& level = AddNode(scene, {3, 0, 0, 0});
    EXPECT_EQ(scene.FindNearestVisNode({}, false), &level);

    krRacingScene tie;
    // Both nodes are 2 units away in z, so each scores 4 and the tie goes to index 0.
    krVisSampleNode& first = AddNode(tie, {0, 0, 2, 0});
    AddNode(tie, {0, 0, -2, 0});
    EXPECT_EQ(tie.FindNearestVisNode({}, false), &first);
    first.active = 0;
    // true skips inactive nodes. false, on the next line, ignores the active flag.
    EXPECT_EQ(tie.FindNearestVisNode({}, true), tie.visNodes[1].get());
    EXPECT_EQ(tie.FindNearestVisNode({}, false), &first);
    // Beyond the start bound nothing is found.
    krRacingScene far;
    AddNode(far, {1e6f, 0, 0, 0});
    EXPECT_EQ(far.FindNearestVisNode({}, false), nullptr);
}

TEST_F(RacingQuery, AnswersSortTheCandidatesIntoTheSet)
{
    // hidden answers invisible but carries parts. parted answers visible with three part flags.
    // after comes right after parted, to show that parts do not leak on.
    Answering hidden(0, 1, {1}), frustumOnly(1, 0), whole(1, 1), parted(1, 1, {0, 1, 1}), after(1, 1);
    Deaf deaf;
    const std::vector<krMessageReceiver*> candidates = {&hidden, &frustumOnly, nullptr, &deaf,
                                                        &whole,  &parted,      &after};
    set.visible = {&deaf};
    set.frustum = {&deaf};
    // nullptr and deaf are skipped. With append true, the earlier deaf entries are gone
    // afterwards. The third argument arrives as passKey.
    scene.QueryCandidates(&camera, pair, 0xABCD + 2, &set, &candidates, true);

    // frustum takes every candidate that answered visible, including the one with render 0.
    EXPECT_EQ(set.frustum, (std::vector<krMessageReceiver*>{&frustumOnly, &whole, &parted, &after}));
    // The sub-items of the hidden one did not pass to the next drawn one.
    EXPECT_EQ(set.visible, (std::vector<krMessageReceiver*>{&whole, &after}));
    ASSERT_EQ(set.groups.size(), 1u);
    EXPECT_EQ(set.groups[0].entity, &parted);
    // The byte part flags come back widened to uint32_t sub-items, in the same order.
    EXPECT_EQ(set.groups[0].subItems, (std::vector<uint32_t>{0, 1, 1}));
    for (const Answering* entity : {&hidden, &frustumOnly, &whole, &after})
    {
        ASSERT_EQ(entity->seen.size(), 1u);
        const krVisTest& seen = entity->seen[0];
        // Each candidate gets fresh defaults: visible 0, render 1, reserved2 0, no part flags. No
        // earlier candidate's answer shows through.
        EXPECT_EQ(seen.visible, 0);
        EXPECT_EQ(seen.render, 1);
        EXPECT_EQ(seen.reserved2, 0);
        EXPECT_TRUE(seen.partFlags.empty());
        EXPECT_EQ(seen.camera, &camera);
        EXPECT_EQ(seen.passValues[0], 1);
        EXPECT_EQ(seen.passValues[1], 31);
        EXPECT_EQ(seen.passKey, 0xABCD + 2);
        // The plain query always sends marking 0. The marked query is the one that sets it.
        EXPECT_EQ(seen.marking, 0);
        EXPECT_EQ(seen.visibility, &scene);
    }

    // Without append the frustum list is neither emptied nor filled.
    scene.QueryCandidates(&camera, pair, 0, &set, &candidates, false);
    EXPECT_EQ(set.frustum.size(), 4u);
    EXPECT_EQ(set.visible.size(), 2u);
}

TEST_F(RacingQuery, PrintVisShowsOneLinePerCandidate)
{
    Answering shown(1, 0);
    Deaf deaf;
    const std::vector<krMessageReceiver*> candidates = {&shown, &deaf};
    // Nothing is printed while PrintVis is unset. Once it is set, each non-null candidate prints
    // one line.
    ConsoleCapture console;
    scene.QueryCandidates(&camera, pair, 0, &set, &candidates, true);
    EXPECT_TRUE(console.Lines().empty());
    krVariables.Set(krString(u"PrintVis"), krString(u"1"));
    scene.QueryCandidates(&camera, pair, 0, &set, &candidates, true);
    // PrintVis is set back to 0 so that later tests in the same process print nothing.
    krVariables.Set(krString(u"PrintVis"), krString(u"0"));
    EXPECT_EQ(console.Lines(),
              (std::vector<std::u16string>{u"Posting Vis to Answering. Visible = 1, Render = 0",
                                           u"Posting Vis to Deaf. Visible = 0, Render = 1"}));
}

TEST_F(RacingQuery, TheMarkedQueryMarksVisibleCandidatesWhenAskedWithAnExtraWord)
{
    Answering seen(1, 1), unseen(0, 1);
    const std::vector<krMessageReceiver*> candidates = {&unseen, &seen, &seen};
    std::vector<int32_t> marks = {0, 0};
    // 7 is the mark value and 3 is the extra word, which arrives as marking. The slot of each
    // visible candidate gets 7. unseen keeps 0 at index 0.
    scene.QueryCandidatesMarked(&camera, pair, &set, &candidates, &marks, 7, 3, true, true);
    // The third candidate has no mark slot.
    EXPECT_EQ(marks, (std::vector<int32_t>{0, 7}));
    EXPECT_EQ(seen.seen[0].marking, 3);
    // The marked query sends passKey 0. The seen candidate appears twice, so frustum holds two
    // entries.
    EXPECT_EQ(seen.seen[0].passKey, 0);
    EXPECT_EQ(set.frustum.size(), 2u);

    marks = {0, 0, 0};
    // An extra word of 0 gives no marks. So does false in the first flag on the next call, even
    // with a nonzero word and a slot for every candidate.
    scene.QueryCandidatesMarked(&camera, pair, &set, &candidates, &marks, 7, 0, true, true);
    scene.QueryCandidatesMarked(&camera, pair, &set, &candidates, &marks, 7, 3, false, true);
    EXPECT_EQ(marks, (std::vector<int32_t>{0, 0, 0}));
}

TEST_F(RacingQuery, CameraQueriesOfferTheViewersCandidatesThenTheVisTestList)
{
    Answering placed(1, 1), seenFromNode(1, 1), tested(1, 1);
    scene.AddLevelObject(&placed);
    scene.EntityAdded(&tested);

    // No node: the level objects, then the vis-test list; no viewer node.
    scene.QueryWithCamera(&camera, pair, 0, &set);
    // Level objects come first, then the vis-test list, and each list is asked in its own order.
    EXPECT_EQ(set.frustum, (std::vector<krMessageReceiver*>{&placed, &tested}));
    EXPECT_EQ(set.visible, (std::vector<krMessageReceiver*>{&placed, &tested}));
    EXPECT_EQ(placed.viewers, std::vector<krVisNode*>{nullptr});

    // This is the only node, so the query uses it. Its entry with key 2 matches the query's key
    // argument.
    krVisSampleNode& node = AddNode(scene, {0, 0, 5, 0});
    node.entries.push_back({2, {&seenFromNode}, {}});
    scene.QueryWithCamera(&camera, pair, 2, &set);
    // The node's entry replaces the level objects, but the vis-test list is still appended after
    // it.
    EXPECT_EQ(set.frustum, (std::vector<krMessageReceiver*>{&seenFromNode, &tested}));
    EXPECT_EQ(seenFromNode.viewers, std::vector<krVisNode*>{&node});
    // The node is pushed on viewerNodes during the query and popped afterwards, so candidates see
    // it only while they are being asked.
    EXPECT_TRUE(scene.viewerNodes.empty());

    // A key the node has no entry for offers no candidates.
    scene.QueryWithCamera(&camera, pair, 3, &set);
    EXPECT_EQ(set.frustum, std::vector<krMessageReceiver*>{&tested});

    // Visibility off, or an inactive node: the level objects again.
    scene.visibilityEnabled = 0;
    scene.QueryWithCamera(&camera, pair, 2, &set);
    EXPECT_EQ(set.frustum, (std::vector<krMessageReceiver*>{&placed, &tested}));
    // QueryWithVisNode falls back to the level objects too when visibility is off, even though it
    // is given a node.
    scene.QueryWithVisNode(&camera, pair, 2, &set, &node);
    EXPECT_EQ(set.frustum, (std::vector<krMessageReceiver*>{&placed, &tested}));
    scene.visibilityEnabled = 1;
    node.active = 0;
    scene.QueryWithCamera(&camera, pair, 2, &set);
    EXPECT_EQ(set.frustum, (std::vector<krMessageReceiver*>{&placed, &tested}));
    // The caller's node need not be active.
    scene.QueryWithVisNode(&camera, pair, 2, &set, &node);
    EXPECT_EQ(set.frustum, (std::vector<krMessageReceiver*>{&seenFromNode, &tested}));
}

TEST(krRacingScene, TheDebugViewMarksTheNearestNodeAndWhatItSees)
{
    krRacingScene scene;
    // With no nodes there is no nearest node, so no lines are made.
    EXPECT_TRUE(scene.GetDebugLines({}).empty());
    krVisSampleNode& near = AddNode(scene, {1, 0, 0, 0});
    AddNode(scene, {5, 0, 0, 0});
    krVisSampleNode& off = AddNode(scene, {0, 0, 0, 0}, 0);
    // The null in each list adds no line: five lines result, with one each for the off node and
    // the traffic node.
    near.entries.push_back({0, {}, {&off, nullptr}});
    auto net = std::make_unique<krCarNet>(krBox{}, nullptr);
    net->Nodes.Resize(1);
    net->Nodes[0].Position = {7, 0, 0, 0};
    near.trafficNodes = {&net->Nodes[0], nullptr};

    const std::vector<krVisLine> lines = scene.GetDebugLines({});
    ASSERT_EQ(lines.size(), 5u);
    // The first line marks the nearest node. It is blue and reaches y 1000.
    EXPECT_EQ(lines[0].colour.b, 1.0f);
    EXPECT_EQ(lines[0].to.y, 1000.0f);
    EXPECT_EQ(lines[1].colour.r, 1.0f);
    EXPECT_EQ(lines[1].colour.g, 0.0f);
    EXPECT_EQ(lines[2].colour.g, 1.0f);
    EXPECT_EQ(lines[2].colour.r, 1.0f);
    // This line starts at the off node at x 0 and reaches y 10. The next line starts at the
    // traffic node at x 7.
    EXPECT_EQ(lines[3].from.x, 0.0f);
    EXPECT_EQ(lines[3].to.y, 10.0f);
    EXPECT_EQ(lines[4].from.x, 7.0f);
    for (size_t i = 3; i < 5; ++i)
        EXPECT_EQ(lines[i].colour.g + lines[i].colour.r + lines[i].colour.b, 1.0f);

    // Without a video device the handler draws nothing and does not fail.
    scene.showVisNodes = 1;
    krRenderContext render{};
    render.pass = krRacingScene::kDebugPass;
    krCamera camera;
    render.camera = &camera;
    // The render message is dispatched straight through HandleMessage, with its class id and size.
    scene.HandleMessage(krRender::ClassId, &render, int32_t(sizeof(render)), 0, 0);
}

TEST(krVisTest, NodeOperations)
{
    krRacingScene scene;
    krVisTest test;
    test.visibility = &scene;
    test.passKey = 7;
    krVisNode viewer, seen, unseen;
    viewer.entries.push_back({3, {}, {&unseen}});
    viewer.entries.push_back({7, {}, {&seen}});

    // GetViewerVisNode returns the last entry of the scene's viewerNodes, or null when that list
    // is empty.
    EXPECT_EQ(test.GetViewerVisNode(), nullptr);
    scene.viewerNodes.push_back(&viewer);
    scene.viewerNodes.push_back(nullptr);
    EXPECT_EQ(test.GetViewerVisNode(), nullptr); // a pass without a node
    scene.viewerNodes.pop_back();
    EXPECT_EQ(test.GetViewerVisNode(), &viewer);

    // Without a viewer node nothing is culled, not even a missing object node.
    EXPECT_TRUE(test.IsVisNodeVisible(nullptr, &unseen));
    EXPECT_TRUE(test.IsVisNodeVisible(nullptr, nullptr));
    // The viewer's entry whose key equals passKey decides the result: key 7 lists seen and does
    // not list unseen.
    EXPECT_TRUE(test.IsVisNodeVisible(&viewer, &seen));
    EXPECT_FALSE(test.IsVisNodeVisible(&viewer, &unseen));
    // A key without an entry sees nothing.
    test.passKey = 8;
    EXPECT_FALSE(test.IsVisNodeVisible(&viewer, &seen));
    // The list is cleared so that the scene holds no pointer to the local viewer.
    scene.viewerNodes.clear();
}

} // namespace
