/*
 * Tests the per-node visibility record: finding and adding entries by key, reading records of
 * several versions through krVisNodeLinks, and the plain and swapped saves. VisNodeRig supplies
 * four sample nodes, a two-node traffic net and entities 103 and 1000. Its links let Read turn
 * stored indices and ids into pointers. Expected bytes come from the external visnode writer, so
 * each test builds a NodeLayout, reads or saves a node, and compares the two.
 */
#include "engine/core/io/krMemoryStream.h"
#include "game/world/vis/krVisSampleNode.h"
#include "tests/game/world/vis/krVisTestSupport.h"
#include "tests/support/krConsoleTestSink.h"
#include "tools/visnode/VisNodeWriter.h"

#include <gtest/gtest.h>

namespace
{

// Four sample nodes at known positions, a traffic net of two nodes and a
// scene with entities 103 and 1000.
struct VisNodeRig
{
    // Node positions are chosen so that nearest-node distances in the LinkNearestNodes test are
    // easy to work out.
    VisNodeRig()
    {
        const krVertex positions[] = {{0, 0, 0, 1}, {10, 0, 0, 1}, {0, 0, 10, 1}, {-10, 0, 0, 1}};
        for (const krVertex& position : positions)
        {
            nodes.push_back(std::make_unique<krVisSampleNode>());
            nodes.back()->position = position;
            // Each node's index equals its slot, which is how stored vis-node and child indices
            // are resolved.
            nodes.back()->index = int32_t(nodes.size() - 1);
        }
        entity103 = entities.Add(103);
        entity1000 = entities.Add(1000);
        // Holds pointers to the rig's own members, so the rig must stay where it is while links is
        // used.
        links = {&entities.scene, &nodes, net.get()};
    }

    // idBase is added to stored keys and entity ids on reading; 0 leaves them as stored.
    krVisReadResult Read(krVisSampleNode& node, const std::vector<uint8_t>& bytes, int32_t version,
                         int32_t idBase = 0)
    {
        krMemoryReadStream in(bytes, krString(u"node"));
        return node.Read(links, in, version, idBase);
    }

    std::vector<std::unique_ptr<krVisSampleNode>> nodes;
    std::unique_ptr<krCarNet> net = MakeVisTrafficNet({{0, 5, 0, 0}, {9, 0, 1, 0}});
    VisEntityScene entities;
    VisPlainEntity* entity103 = nullptr;
    VisPlainEntity* entity1000 = nullptr;
    krVisNodeLinks links;
};

// FindEntry never adds: a missing key returns the shared krEmptyVisEntry. FindOrAddEntry returns
// an index, appending only for a key not yet present. GetEntry appends too, which is why key 9
// makes a third entry.
TEST(krVisNode, EntriesAreFoundOrAddedByKeyAndAMissingKeyFindsTheEmptyEntry)
{
    krVisNode node;
    EXPECT_EQ(&node.FindEntry(3), &krEmptyVisEntry);
    EXPECT_EQ(node.FindOrAddEntry(3), 0);
    ASSERT_EQ(node.entries.size(), 1u);
    EXPECT_EQ(node.entries[0].key, 3);
    EXPECT_EQ(node.FindOrAddEntry(3), 0);
    EXPECT_EQ(node.FindOrAddEntry(0), 1);
    node.GetEntry(9).visibleNodes.push_back(&node);
    EXPECT_EQ(node.entries.size(), 3u);
    EXPECT_EQ(node.FindEntry(9).visibleNodes, std::vector<krVisNode*>{&node});
    EXPECT_EQ(&node.FindEntry(3), &node.entries[0]);
    // Writing to the node's entries must not reach the shared empty entry.
    EXPECT_TRUE(krEmptyVisEntry.visibleEntities.empty());
}

// The swapped record writes only the key-0 entry, so a node with just key 7 writes a count of
// zero: four zero bytes.
TEST(krVisNode, TheSwappedRecordOfANodeWithoutADefaultEntryIsASingleZero)
{
    VisNodeRig rig;
    krVisNode node;
    node.entries.push_back({7, {rig.entity103}, {}});
    krMemoryWriteStream out;
    node.SaveVisNodeSwapped(out);
    EXPECT_EQ(out.GetBytes(), (std::vector<uint8_t>{0, 0, 0, 0}));
}

// With idBase 100, key 5 becomes 105 and entity 3 becomes 103, which matches rig.entity103. Key 0
// keeps its value, and the -1 entity slot stays null.
TEST(krVisNode, ReadMovesKeysAndIdsByTheIdBaseButNotKey0OrEmptySlots)
{
    VisNodeRig rig;
    ConsoleCapture console;
    visnode::NodeLayout layout;
    layout.entries = {{0, {3}, {}}, {5, {-1, 3}, {1}}};
    krVisSampleNode node;
    // The -1 slot alone makes the result Unmatched, yet prints no console line.
    EXPECT_EQ(rig.Read(node, visnode::WriteVisNode(layout), 10, 100), krVisReadResult::Unmatched);
    ASSERT_EQ(node.entries.size(), 2u);
    EXPECT_EQ(node.entries[0].key, 0);
    EXPECT_EQ(node.entries[1].key, 105);
    EXPECT_EQ(node.entries[0].visibleEntities, std::vector<krMessageReceiver*>{rig.entity103});
    // -1 would be entity 99 after the move; it stays an empty slot.
    EXPECT_EQ(node.entries[1].visibleEntities, (std::vector<krMessageReceiver*>{nullptr, rig.entity103}));
    EXPECT_EQ(node.entries[1].visibleNodes, std::vector<krVisNode*>{rig.nodes[1].get()});
    // Empty slots are not reported, so the console stays silent.
    EXPECT_TRUE(console.Lines().empty());

    // With a base of 1001 the empty slot would have become entity 1000.
    layout.entries = {{0, {-1}, {}}};
    // -1 + 1001 would be 1000, an entity that exists, so -1 must be recognised before the base is
    // added.
    EXPECT_EQ(rig.Read(node, visnode::WriteVisNode(layout), 10, 1001), krVisReadResult::Unmatched);
    EXPECT_EQ(node.entries[0].visibleEntities, std::vector<krMessageReceiver*>{nullptr});
}

// Out-of-range indices of every kind become null slots. Entity 999 has no match, vis node 4 is
// past the four nodes, traffic 2 equals the net's size and -3 is negative, and each unmatched id
// prints its own line.
TEST(krVisNode, UnmatchedReferencesStayEmptySlotsWithTheirLines)
{
    VisNodeRig rig;
    ConsoleCapture console;
    visnode::NodeLayout layout;
    layout.entries = {{0, {999, 103}, {4, 2, -1}}};
    layout.traffic = {2, 1, -3};
    layout.children = {1, 4};
    krVisSampleNode node;
    // No idBase is given, so ids are matched as stored.
    EXPECT_EQ(rig.Read(node, visnode::WriteVisNode(layout), 10), krVisReadResult::Unmatched);
    EXPECT_EQ(node.entries[0].visibleEntities, (std::vector<krMessageReceiver*>{nullptr, rig.entity103}));
    EXPECT_EQ(node.entries[0].visibleNodes, (std::vector<krVisNode*>{nullptr, rig.nodes[2].get(), nullptr}));
    EXPECT_EQ(node.trafficNodes, (std::vector<const krNetNode*>{nullptr, &rig.net->Nodes[1], nullptr}));
    // A child index equal to the list's size.
    EXPECT_EQ(node.linkedNodes, (std::vector<krVisNode*>{rig.nodes[1].get(), nullptr}));
    EXPECT_EQ(console.Count(u"Node 999 can not be matched"), 1);
    // The traffic index equal to the net's size: both numbers the same.
    EXPECT_EQ(console.Count(u"Node 2 can not be matched -> max = 2"), 1);
    EXPECT_EQ(console.Count(u"Node -3 can not be matched -> max = 2"), 1);

    // Saved, the empty slots are -1.
    krMemoryWriteStream out;
    // Save writes -1 for each null slot, so a reload would treat them as empty slots rather than
    // as ids.
    node.Save(out);
    visnode::NodeLayout saved;
    saved.entries = {{0, {-1, 103}, {-1, 2, -1}}};
    saved.traffic = {-1, 1, -1};
    saved.children = {1, -1};
    EXPECT_EQ(out.GetBytes(), visnode::WriteVisNode(saved));
}

// A version-10 save must equal the writer's layout byte for byte, and reading it back must resolve
// every pointer and return Matched.
TEST(krVisSampleNode, AVersion10NodeReadsBackWhatItSaved)
{
    VisNodeRig rig;
    krVisSampleNode saved;
    saved.position = {1.5f, -2.0f, 3.25f, 1.0f};
    saved.active = 1;
    saved.radius = 2.5f;
    saved.entries.push_back({0, {rig.entity103}, {rig.nodes[1].get()}});
    saved.entries.push_back({1010, {}, {}});
    saved.trafficNet = rig.net.get();
    saved.trafficNodes = {&rig.net->Nodes[1]};
    saved.linkedNodes = {rig.nodes[2].get(), rig.nodes[0].get()};
    krMemoryWriteStream out;
    saved.Save(out);

    visnode::NodeLayout layout;
    layout.position = saved.position;
    layout.flag = 1;
    layout.radius = 2.5f;
    layout.entries = {{0, {103}, {1}}, {1010, {}, {}}};
    layout.traffic = {1};
    layout.children = {2, 0};
    // The active byte is written as the layout's flag.
    EXPECT_EQ(out.GetBytes(), visnode::WriteVisNode(layout));

    krVisSampleNode read;
    EXPECT_EQ(rig.Read(read, out.GetBytes(), 10), krVisReadResult::Matched);
    EXPECT_EQ(read.position.x, 1.5f);
    EXPECT_EQ(read.position.w, 1.0f);
    EXPECT_EQ(read.active, 1);
    EXPECT_EQ(read.radius, 2.5f);
    ASSERT_EQ(read.entries.size(), 2u);
    EXPECT_EQ(read.entries[0].visibleEntities, std::vector<krMessageReceiver*>{rig.entity103});
    EXPECT_EQ(read.entries[0].visibleNodes, std::vector<krVisNode*>{rig.nodes[1].get()});
    EXPECT_EQ(read.trafficNodes, std::vector<const krNetNode*>{&rig.net->Nodes[1]});
    EXPECT_EQ(read.linkedNodes, (std::vector<krVisNode*>{rig.nodes[2].get(), rig.nodes[0].get()}));
}

// A version-8 record carries no radius, so it loads as -1. LinkNearestNodes then replaces the
// existing links with, for each traffic node, the nearest vis node. Traffic (0,5,0) is 5 from node
// 0 at the origin, and traffic (9,0,1) is nearest node 1 at (10,0,0).
TEST(krVisSampleNode, OlderRecordsHaveNoRadiusAndLinkTheNearestNodesOnRequest)
{
    VisNodeRig rig;
    visnode::NodeLayout layout;
    layout.version = 8;
    layout.traffic = {0, 1};
    krVisSampleNode read;
    read.linkedNodes = {rig.nodes[3].get()};
    EXPECT_EQ(rig.Read(read, visnode::WriteVisNode(layout), 8), krVisReadResult::Matched);
    EXPECT_EQ(read.radius, -1.0f);
    read.LinkNearestNodes(rig.nodes);
    EXPECT_EQ(read.linkedNodes, (std::vector<krVisNode*>{rig.nodes[0].get(), rig.nodes[1].get()}));

    // As near to node 1 as to node 3: the earlier in the list wins; an empty
    // traffic slot gets an empty link.
    rig.net->Nodes[0].Position = {0, 0, -5, 0};
    // After node 0 is erased, traffic (0,0,-5) is about 11.18 from both (10,0,0) and (-10,0,0) and
    // 15 from (0,0,10), so the tie goes to the earlier node.
    rig.nodes.erase(rig.nodes.begin());
    read.trafficNodes = {&rig.net->Nodes[0], nullptr};
    read.LinkNearestNodes(rig.nodes);
    EXPECT_EQ(read.linkedNodes, (std::vector<krVisNode*>{rig.nodes[0].get(), nullptr}));
}

// The swapped record writes x, y and z without w, and the active value widened to four bytes. The
// key-7 entry is left out, just as in the record without a default entry.
TEST(krVisSampleNode, TheSwappedCopyHasNoWAndAWideActiveByte)
{
    VisNodeRig rig;
    krVisSampleNode node;
    node.position = {1.0f, 2.0f, 3.0f, 4.0f};
    node.active = 1;
    node.radius = -1.0f;
    node.entries.push_back({7, {rig.entity103}, {}});
    node.entries.push_back({0, {nullptr}, {rig.nodes[1].get()}});
    node.trafficNet = rig.net.get();
    node.trafficNodes = {&rig.net->Nodes[0]};
    node.linkedNodes = {rig.nodes[3].get()};
    krMemoryWriteStream out;
    // The expected bytes below are listed most significant byte first.
    node.SaveSwapped(out);
    const std::vector<uint8_t> expected = {0x3F, 0x80, 0, 0, 0x40, 0,    0,    0,
                                           0x40, 0x40, 0, 0,                         // x, y, z
                                           0,    0,    0, 1,                         // active
                                           0xBF, 0x80, 0, 0,                         // radius
                                           0,    0,    0, 1,                         // one key-0 entry
                                           0,    0,    0, 1, 0xFF, 0xFF, 0xFF, 0xFF, // its entities
                                           0,    0,    0, 1, 0,    0,    0,    3};   // linked nodes
    EXPECT_EQ(out.GetBytes(), expected);
}

} // namespace
