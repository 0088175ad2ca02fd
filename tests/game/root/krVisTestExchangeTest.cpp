/*
 * Tests the exchange that posts a vis test record to each entity of a list and sorts the entities
 * by their answers into the visible, draw and part-draw lists. Further tests cover the exchange's
 * PrintVis console trace and the record's viewer-node and node-visibility lookups. Answering
 * writes back the answers it was built with and keeps a copy of the record it received. Deaf
 * handles no message, so the record it gets stays as sent.
 */
#include "game/root/krVisTestExchange.h"
#include "engine/core/config/krVariables.h"
#include "game/world/krRacingSceneStandIn.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Answers every test as it is told, and keeps what it was sent.
class Answering : public krMessageReceiver
{
    KR_CLASS(Answering, krMessageReceiver)
public:
    Answering(uint8_t visible, uint8_t render, std::vector<uint8_t> parts = {})
        : visible_(visible), render_(render), parts_(std::move(parts))
    {
    }
    static void DeclareMessages(krMessageDeclarer<Answering>& messages)
    {
        messages.Handle<krVisTest, &Answering::OnVisTest>();
    }
    // Checks that the message arrives with the record's own size and both connections 0, then
    // copies it before overwriting the answers. reserved2 is set to 99 so a later entity would see
    // it if the record were reused.
    void OnVisTest(krVisTest* test, int32_t size, int32_t connection1, int32_t connection2)
    {
        EXPECT_EQ(size, int32_t(sizeof(krVisTest)));
        EXPECT_EQ(connection1, 0);
        EXPECT_EQ(connection2, 0);
        seen = *test;
        test->visible = visible_;
        test->render = render_;
        test->partFlags = parts_;
        test->reserved2 = 99;
    }
    krVisTest seen;

private:
    uint8_t visible_, render_;
    std::vector<uint8_t> parts_;
};

class Deaf : public krMessageReceiver
{
    KR_CLASS(Deaf, krMessageReceiver)
};

struct VisTestExchange : testing::Test
{
    krRacingScene scene;
    // The pass's fields reach the record as the checks below read them: {1, 31} as passValues, the
    // scene as visibility, 0xABCD + 2 as passKey and 5 as marking.
    krVisPass pass{nullptr, {1, 31}, &scene, 0xABCD + 2, 5};
    krVisResults results;
};

TEST_F(VisTestExchange, AnswersSortTheEntitiesIntoTheLists)
{
    Answering hidden(0, 1, {1}), listedOnly(1, 0), whole(1, 1), parted(1, 1, {0, 1, 1}), second(1, 1, {1});
    Deaf deaf;
    // The null entry is skipped. Deaf keeps the sent defaults, visible 0 and render 1, so it is
    // neither listed nor drawn.
    krMessageReceiver* const list[] = {&hidden, &listedOnly, nullptr, &deaf, &whole, &parted, &second};
    RunVisTestExchange(pass, list, results, true);

    // Listed as visible are the entities that answered visible 1, in list order.
    EXPECT_EQ(results.visible, (std::vector<krMessageReceiver*>{&listedOnly, &whole, &parted, &second}));
    // An entity is drawn whole only when it answered visible 1 and render 1 with no part flags;
    // with part flags it goes to drawParts instead. hidden is not drawn despite render 1, because
    // it is not visible.
    EXPECT_EQ(results.draw, std::vector<krMessageReceiver*>{&whole});
    ASSERT_EQ(results.drawParts.size(), 2u);
    EXPECT_EQ(results.drawParts[0].entity, &parted);
    EXPECT_EQ(results.drawParts[0].partFlags, (std::vector<uint8_t>{0, 1, 1}));
    EXPECT_EQ(results.drawParts[1].partFlags, std::vector<uint8_t>{1});

    // Each entity is sent the sender's fields with fresh answers; the parts
    // moved to the third list are gone from the record.
    for (const Answering* entity : {&hidden, &listedOnly, &whole, &second})
    {
        EXPECT_EQ(entity->seen.visible, 0);
        EXPECT_EQ(entity->seen.render, 1);
        // 0, not 99: each entity gets a fresh record.
        EXPECT_EQ(entity->seen.reserved2, 0);
        EXPECT_EQ(entity->seen.passValues[0], 1);
        EXPECT_EQ(entity->seen.passValues[1], 31);
        EXPECT_EQ(entity->seen.passKey, 0xABCD + 2);
        EXPECT_EQ(entity->seen.marking, 5);
        EXPECT_EQ(entity->seen.visibility, &scene);
    }
    // parted's flags were moved out of the record, so second received an empty partFlags.
    EXPECT_TRUE(second.seen.partFlags.empty());

    // Without collecting, nothing is listed as visible; the drawing is the same.
    krVisResults uncollected;
    RunVisTestExchange(pass, list, uncollected, false);
    EXPECT_TRUE(uncollected.visible.empty());
    EXPECT_EQ(uncollected.draw, results.draw);
}

TEST_F(VisTestExchange, PrintVisShowsOneLinePerEntity)
{
    RecordingSink sink;
    krConsoleHub::Global()->AddSink(&sink);
    Answering shown(1, 0);
    Deaf deaf;
    krMessageReceiver* const list[] = {&shown, &deaf};

    RunVisTestExchange(pass, list, results, true);
    EXPECT_TRUE(sink.lines.empty());

    krVariables.Set(krString(u"PrintVis"), krString(u"1"));
    RunVisTestExchange(pass, list, results, true);
    // Reset so that later tests run without the trace.
    krVariables.Set(krString(u"PrintVis"), krString(u"0"));
    EXPECT_EQ(sink.lines, (std::vector<std::u16string>{u"Posting Vis to Answering. Visible = 1, Render = 0",
                                                       u"Posting Vis to Deaf. Visible = 0, Render = 1"}));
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

    EXPECT_EQ(test.GetViewerVisNode(), nullptr);
    scene.viewerNodes.push_back(&viewer);
    scene.viewerNodes.push_back(nullptr);
    // With nullptr pushed after the viewer the lookup gives nullptr; once it is popped, the lookup
    // finds the viewer.
    EXPECT_EQ(test.GetViewerVisNode(), nullptr); // a pass without a node
    scene.viewerNodes.pop_back();
    EXPECT_EQ(test.GetViewerVisNode(), &viewer);

    // Without a viewer node nothing is culled, not even a missing object node.
    EXPECT_TRUE(test.IsVisNodeVisible(nullptr, &unseen));
    EXPECT_TRUE(test.IsVisNodeVisible(nullptr, nullptr));
    EXPECT_TRUE(test.IsVisNodeVisible(&viewer, &seen));
    EXPECT_FALSE(test.IsVisNodeVisible(&viewer, &unseen));
    // A key without an entry sees nothing.
    test.passKey = 8;
    EXPECT_FALSE(test.IsVisNodeVisible(&viewer, &seen));
}

} // namespace
