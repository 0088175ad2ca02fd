/*
 * Tests how a sample vis node is saved and read back against a rig of four known nodes, a
 * two-point traffic net and a scene holding one entity. A version 10 round trip matches the
 * visnode writer's bytes, and older versions link the nearest nodes instead of children. A further
 * check covers the byte-swapped copy's layout. Reads with bad child counts, bad indexes or
 * unmatched references fail and leave the node's links as they were.
 */
#include "game/root/krVisSampleNode.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/net/krNetSessionStandIn.h"
#include "game/world/krRacingSceneStandIn.h"
#include "tests/support/krConsoleTestSink.h"
#include "tools/visnode/VisNodeWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace
{

// A racing scene's node list at known positions, a traffic net and a scene
// with one entity.
struct VisNodeRig
{
    // Nodes 0 to 3 sit at the origin, 10 along x, 10 along z and -10 along x. Each node's index is
    // its place in owned, and nodes holds the same pointers in the same order.
    VisNodeRig()
    {
        const std::array<krVertex, 4> positions = {krVertex{0, 0, 0, 1}, krVertex{10, 0, 0, 1},
                                                   krVertex{0, 0, 10, 1}, krVertex{-10, 0, 0, 1}};
        for (const krVertex& position : positions)
        {
            auto node = std::make_unique<krVisSampleNode>();
            node->position = position;
            node->index = int32_t(owned.size());
            nodes.push_back(node.get());
            owned.push_back(std::move(node));
        }
        scene.AddEntity(&entity);
        // links holds pointers to the rig's own members, so a test's later changes to nodes or
        // traffic are what the next read sees.
        links = {&scene, &nodes, &traffic};
    }
    ~VisNodeRig() { scene.DetachEntity(&entity, false); }

    int32_t Read(krVisSampleNode& node, const std::vector<uint8_t>& bytes, int32_t version)
    {
        krMemoryReadStream in(bytes, krString(u"node"));
        // Passes Read's own result back: 1 for a good read, 0 for a failed one, as the tests
        // expect.
        return node.Read(links, in, version, 0);
    }

    std::vector<std::unique_ptr<krVisSampleNode>> owned;
    std::vector<krVisNode*> nodes;
    std::vector<krVertex> traffic = {krVertex{0, 5, 0, 0}, krVertex{9, 0, 1, 0}};
    krNetScene scene;
    class Entity : public krMessageReceiver{KR_CLASS(Entity, krMessageReceiver)} entity;
    krVisNodeLinks links;
};

TEST(krVisSampleNode, AVersion10NodeReadsBackWhatItSaved)
{
    VisNodeRig rig;
    krVisSampleNode saved;
    saved.position = {1.5f, -2.0f, 3.25f, 1.0f};
    saved.flag = 1;
    saved.radius = 2.5f;
    saved.entries.push_back({0, {&rig.entity}, {rig.nodes[1]}});
    saved.linkedNodes = {rig.nodes[2], rig.nodes[0]};
    krMemoryWriteStream out;
    saved.SaveVisNode(out);

    visnode::NodeSpec spec;
    spec.position = saved.position;
    spec.flag = 1;
    spec.radius = 2.5f;
    // The writer's spec names the entity by its id and nodes by index; the read turns these back
    // into the rig's pointers.
    spec.entries = {{0, {rig.entity.GetEntityId()}, {1}}};
    spec.children = {2, 0};
    EXPECT_EQ(out.GetBytes(), visnode::WriteVisNode(spec));

    krVisSampleNode read;
    EXPECT_EQ(rig.Read(read, out.GetBytes(), 10), 1);
    EXPECT_EQ(read.position.x, 1.5f);
    EXPECT_EQ(read.position.w, 1.0f);
    EXPECT_EQ(read.flag, 1);
    EXPECT_EQ(read.radius, 2.5f);
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(read.entries[0].objects, std::vector<krMessageReceiver*>{&rig.entity});
    EXPECT_EQ(read.entries[0].visibleNodes, std::vector<krVisNode*>{rig.nodes[1]});
    EXPECT_EQ(read.linkedNodes, (std::vector<krVisNode*>{rig.nodes[2], rig.nodes[0]}));
}

TEST(krVisSampleNode, OlderFilesHaveNoRadiusAndLinkTheNearestNodes)
{
    VisNodeRig rig;
    visnode::NodeSpec spec;
    spec.version = 8;
    spec.traffic = {0, 1};
    krVisSampleNode read;
    // Traffic point 0 at (0,5,0) is nearest node 0, 5 away, and point 1 at (9,0,1) is nearest node
    // 1, about 1.4 away, so those two get linked. Version 8 reads no radius and gives -1.
    EXPECT_EQ(rig.Read(read, visnode::WriteVisNode(spec), 8), 1);
    EXPECT_EQ(read.radius, -1.0f);
    EXPECT_EQ(read.linkedNodes, (std::vector<krVisNode*>{rig.nodes[0], rig.nodes[1]}));

    // As near to node 1 as to node 3: the earlier in the list wins.
    rig.traffic = {krVertex{0, 0, -5, 0}};
    // With node 0 erased the list holds nodes 1 to 3. From (0,0,-5), nodes 1 and 3 are both √125
    // away and node 2 is 15 away.
    rig.nodes.erase(rig.nodes.begin());
    spec.version = 9;
    spec.traffic = {0};
    krVisSampleNode tie;
    EXPECT_EQ(rig.Read(tie, visnode::WriteVisNode(spec), 9), 1);
    // Version 9 does read a radius, 0 here, unlike version 8's -1.
    EXPECT_EQ(tie.radius, 0.0f);
    EXPECT_EQ(tie.linkedNodes, std::vector<krVisNode*>{rig.owned[1].get()});

    // No node to link: nothing appended.
    rig.nodes.clear();
    krVisSampleNode lonely;
    // The read still succeeds with an empty node list; only the linking finds nothing.
    EXPECT_EQ(rig.Read(lonely, visnode::WriteVisNode(spec), 9), 1);
    EXPECT_TRUE(lonely.linkedNodes.empty());
}

TEST(krVisSampleNode, TheSwappedCopyHasNoWAndAWideFlag)
{
    VisNodeRig rig;
    krVisSampleNode node;
    node.position = {1.0f, 2.0f, 3.0f, 4.0f};
    node.flag = 1;
    node.radius = -1.0f;
    node.entries.push_back({7, {&rig.entity}, {}});
    node.entries.push_back({0, {nullptr}, {rig.nodes[1]}});
    node.linkedNodes = {rig.nodes[3]};
    krMemoryWriteStream out;
    // In the swapped copy the floats are big-endian with w left out and the flag takes four bytes.
    // By the table's comments, only the key-0 entry appears, without its visible nodes, and the
    // null entity is written as all-ones bytes.
    node.SaveVisNodeSwapped(out);
    const std::vector<uint8_t> expected = {0x3F, 0x80, 0, 0, 0x40, 0,    0,    0,
                                           0x40, 0x40, 0, 0,                         // x, y, z
                                           0,    0,    0, 1,                         // flag
                                           0xBF, 0x80, 0, 0,                         // radius
                                           0,    0,    0, 1,                         // one key-0 entry
                                           0,    0,    0, 1, 0xFF, 0xFF, 0xFF, 0xFF, // its entities
                                           0,    0,    0, 1, 0,    0,    0,    3};   // children
    EXPECT_EQ(out.GetBytes(), expected);
}

TEST(krVisSampleNode, ABadChildCountOrIndexFailsAndKeepsTheChildren)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> children;
        std::optional<int32_t> count;
    };
    const Case cases[] = {
        {"index equal to the list size", {1, 4}, {}},
        {"negative index", {-1}, {}},
        {"negative count", {}, -1},
        {"count beyond the bytes", {2}, 0x7FFFFFFF},
        {"count one too many", {2}, 2},
    };
    VisNodeRig rig;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        visnode::NodeSpec spec;
        spec.children = test.children;
        spec.childCount = test.count;
        krVisSampleNode node;
        // The preset link shows that a failed read leaves linkedNodes untouched.
        node.linkedNodes = {rig.nodes[3]};
        // Index 4 equals the four-node list's size and is as out of range as -1. A count of 2 with
        // only one index written runs out of bytes.
        EXPECT_EQ(rig.Read(node, visnode::WriteVisNode(spec), 10), 0);
        EXPECT_EQ(node.linkedNodes, std::vector<krVisNode*>{rig.nodes[3]});
    }

    // A base record that names what is not there.
    ConsoleCapture console;
    visnode::NodeSpec spec;
    spec.entries = {{5, {999}, {9}}};
    spec.traffic = {2};
    krVisSampleNode node;
    EXPECT_EQ(rig.Read(node, visnode::WriteVisNode(spec), 10), 0);
    EXPECT_EQ(console.Count(u"Node 999 can not be matched"), 1);
    // The traffic net has two points, so index 2 is one past its end, and the line gives 2 as the
    // max.
    EXPECT_EQ(console.Count(u"Node 2 can not be matched -> max = 2"), 1);
    // After this failed read, CountTrafficNodes(1, 0) gives 0.
    EXPECT_EQ(node.CountTrafficNodes(1, 0), 0);
}

} // namespace
