/*
 * Tests how krNetNode picks links, on a star whose node 0 links to every other node.
 * GetLinkTowards picks the link whose horizontal direction best matches a given one.
 * PickRandomLinkExcept draws links with the shared generator and draws again when it lands on the
 * excluded node. A scene lookup by class id finds a ConnectionNet but no krPedNet.
 */
#include "game/roadnets/krNetNode.h"

#include "engine/core/math/krRandom.h"
#include "engine/net/krNetScene.h"
#include "game/roadnets/krConnectionNet.h"
#include "game/roadnets/krPedNet.h"

#include <gtest/gtest.h>

#include <array>

namespace
{

// Node 0 with links to the others, in order.
struct Star
{
    explicit Star(std::vector<krVertex> positions)
    {
        // Sized before any address is taken, since growing nodes later could move them and leave
        // node 0's links dangling.
        nodes.resize(positions.size() + 1);
        for (size_t i = 0; i < positions.size(); ++i)
        {
            nodes[i + 1].Position = positions[i];
            nodes[0].Links.push_back(&nodes[i + 1]);
        }
    }
    krNetNode& Centre() { return nodes[0]; }

    std::vector<krNetNode> nodes;
};

TEST(krNetNode, GetLinkTowardsTakesTheNearestHorizontalDirection)
{
    struct Case
    {
        const char* what;
        std::vector<krVertex> links;
        krVertex direction;
        size_t expected; // node number, 0 for null
    };
    // Links are compared by x and z only, and a link straight up counts as pointing to -z. A link
    // of length 0.5 is passed over for a longer one, even one pointing away, unless it is the only
    // link. The direction need not be of unit length: (0.01, 9, 0) still picks the link along +x.
    const Case cases[] = {
        {"no links", {}, {1, 0, 0}, 0},
        {"the far link whatever the direction", {{0.5f, 0, 0}, {-5, 0, 0}}, {1, 0, 0}, 2},
        {"only a near link", {{0.5f, 0, 0}}, {-1, 0, 0}, 1},
        {"straight up counts as -z", {{0, 0, -3}, {0, 2, 0}}, {0, 0, -1}, 1},
        {"straight up beats +z for -z", {{0, 0, 3}, {0, 2, 0}}, {0, 0, -1}, 2},
        {"equal scores keep the earlier", {{3, 0, 3}, {3, 0, -3}}, {1, 0, 0}, 1},
        {"height is left out", {{4, -50, 1}, {3, 0, -3}}, {1, 0, 0}, 1},
        {"any length", {{0, 0, 5}, {5, 0, 0}}, {0.01f, 9, 0}, 2},
    };
    for (const Case& c : cases)
    {
        Star star(c.links);
        krNetNode* chosen = star.Centre().GetLinkTowards(c.direction);
        EXPECT_EQ(chosen, c.expected == 0 ? nullptr : &star.nodes[c.expected]) << c.what;
    }
}

TEST(krNetNode, PickRandomLinkExceptAvoidsTheExcludedNode)
{
    Star star({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    krNetNode* a = &star.nodes[1];
    krNetNode* b = &star.nodes[2];
    krNetNode* c = &star.nodes[3];
    krNetNode lone;
    // With no links the node returns itself; with one link it returns that link even when it is
    // excluded.
    EXPECT_EQ(lone.PickRandomLinkExcept(nullptr), &lone) << "no link: the node itself";
    lone.Links = {a};
    EXPECT_EQ(lone.PickRandomLinkExcept(a), a) << "one link, even when excluded";
    // Seed 1 draws 41, 18467, 6334, ...: link 41 % 3 = 2 first.
    SeedRandom(1);
    EXPECT_EQ(star.Centre().PickRandomLinkExcept(nullptr), c);
    SeedRandom(1);
    // With c excluded, draws that land on c are taken again until one lands elsewhere.
    EXPECT_EQ(star.Centre().PickRandomLinkExcept(c), b) << "18467 % 3 = 2, then 6334 % 3 = 1";
    krNetNode twice;
    twice.Links = {a, a};
    SeedRandom(1);
    EXPECT_EQ(twice.PickRandomLinkExcept(a), a) << "every link excluded: the first";
    twice.Links = {a, b};
    SeedRandom(1);
    EXPECT_EQ(twice.PickRandomLinkExcept(a), b) << "41 % 2 = 1";
    SeedRandom(1);
    EXPECT_EQ(twice.PickRandomLinkExcept(b), a) << "41 and 18467 give b, 6334 gives a";
}

// ClassId is the id computed from the class name. A scene holding only a ConnectionNet finds it by
// its id and finds nothing for krPedNet's.
TEST(krNetNode, NoSceneHoldsAPedestrianNet)
{
    EXPECT_EQ(krPedNet::ClassId, ComputeClassId("krPedNet"));
    EXPECT_EQ(krPedNet::ClassName().View(), u"krPedNet");
    krNetScene scene;
    scene.AddEntity(std::make_unique<ConnectionNet>());
    EXPECT_NE(scene.FindEntityOfClass(ConnectionNet::ClassId), nullptr);
    EXPECT_EQ(scene.FindEntityOfClass(krPedNet::ClassId), nullptr);
}

} // namespace
