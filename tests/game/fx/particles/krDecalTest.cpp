// Decal containers and decal emitters: the container's element, registry and
// clock; the probe's nearest contact; spawns into a real physics world where
// the ray finds a box below it; and the cases where a spawn draws nothing.
#include "engine/core/math/krRandom.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/fx/particles/krDecalContainer.h"
#include "game/fx/particles/krDecalEmitter.h"
#include "tests/game/fx/particles/krKindTestFeed.h"
#include "tests/game/fx/particles/krPoolTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
// A level with one static box whose top is at y 1, under x 10, z 10.
struct DecalRig : PoolRig
{
    DecalRig()
    {
        const krVertex bounds[2] = {{0, 0, 0}, {512, 0, 512}};
        world.CreateSpace(bounds, 2);
        ground.SetPosition({10, 0, 10});
        ground.SetCategoryBits(1);
        ground.SetCollideBits(0xFFFFFFFFu);
        world.AddGeometry(&ground);
        game.physicsWorld = &world;
    }
    ~DecalRig() { world.RemoveGeometry(&ground); }

    krDecalContainer* Decals(const std::string& attributes = R"(Name="Marks" Count="32")")
    {
        return Pool<krDecalContainer>("<FX><DecalContainer " + attributes + "/></FX>");
    }

    krPhysicsWorld world;
    krBoxGeometry ground{{4, 1, 4}};
};

// A kind bound to "Marks" that throws down, with a 2-unit probe.
void ReadDecalKind(krDecalEmitter& kind)
{
    FeedKind(kind, "DecalEmitter", {{"Container", "Marks"}, {"Radius", "2"}});
    FeedKind(kind, "TTL", {{"Min", "3"}, {"Max", "3"}});
    FeedKind(kind, "Size", {{"x", "0.5"}, {"y", "0.5"}, {"z", "1"}, {"Offset", "0.05"}});
}

TEST(krDecalTest, TheContainerReadsItsElementAndKeepsItsNameThroughAReset)
{
    DecalRig rig;
    krDecalContainer* decals = rig.Decals(R"(Name="Marks" Count="12")");
    EXPECT_EQ(decals->GetCapacity(), 12u);
    EXPECT_EQ(krContainerRegistry<krDecalContainer>::Find(rig.game, krString(u"MARKS").Hash()), decals);
    // No shader: entering binds nothing, and nothing fails.
    EXPECT_EQ(decals->shader, nullptr);
    rig.WorldStep(0.25f);
    EXPECT_FLOAT_EQ(decals->elapsed, 0.25f);
    krSignalData signal{};
    krSendMessage<krGameReset>(*decals, signal);
    EXPECT_EQ(krContainerRegistry<krDecalContainer>::Find(rig.game, krString(u"Marks").Hash()), decals);
    EXPECT_EQ(decals->AddDecal({}, {}, {}, 0, {}, {}, 1), -1);

    // Names differing in case are one: the first keeps the key.
    rig.Decals(R"(Name="MARKS")");
    EXPECT_EQ(krContainerRegistry<krDecalContainer>::Find(rig.game, krString(u"Marks").Hash()), decals);
    rig.DeleteContainers(*rig.Effects()[1]);
    EXPECT_EQ(krContainerRegistry<krDecalContainer>::Find(rig.game, krString(u"Marks").Hash()), nullptr);
}

TEST(krDecalTest, TheNearestContactWinsAndAnEquallyNearOneKeepsTheFirst)
{
    DecalRig rig;
    rig.Decals();
    krDecalEmitter kind(rig.game);
    ReadDecalKind(kind);
    krMessageReceiver* ear = kind.GetRay().receiver;
    ASSERT_NE(ear, nullptr);
    EXPECT_EQ(ear->GetClassName().ToUtf8(), "krDecalEmitter::krDecalEmitterEntity");
    EXPECT_EQ(kind.GetRay().GetCategoryBits(), 0x10u);
    EXPECT_EQ(kind.GetRay().GetCollideBits(), 0x1u);
    EXPECT_FALSE(kind.GetRay().IsEnabled());
    EXPECT_TRUE(kind.GetRay().HasFlag(krGeometry::Query));
    EXPECT_FLOAT_EQ(kind.GetRay().GetLength(), 2.0f);

    // The ray starts at the origin here.
    kind.nearestDistanceSquared = krDecalEmitter::kNoContact;
    struct Offer
    {
        krVertex position;
        krVertex normal;
    };
    const Offer offers[] = {{{0, -3, 0}, {0, 1, 0}},
                            {{0, 0, -2}, {0, 0, 1}},
                            {{2, 0, 0}, {-1, 0, 0}},
                            {{0, 0, 2.5f}, {0, 0, -1}}};
    for (const Offer& offer : offers)
    {
        krContact contact;
        contact.position = offer.position;
        contact.normal = offer.normal;
        krSendMessage<krContact>(*ear, contact);
    }
    EXPECT_EQ(kind.nearestDistanceSquared, 4.0f);
    EXPECT_EQ(kind.nearestPosition.z, -2.0f);
    EXPECT_EQ(kind.nearestNormal.z, 1.0f);
}

TEST(krDecalTest, AProbeFindsTheBoxBelowWithinItsRadiusAndDrawsOnlyOnAHit)
{
    DecalRig rig;
    krDecalContainer* decals = rig.Decals();
    krDecalEmitter kind(rig.game);
    ReadDecalKind(kind);
    const std::unique_ptr<krEntityEmitterKind> copy = kind.Clone();

    SeedRandom(1);
    copy->Spawn(&rig.scene, {10, 2.5f, 10}, {}, {0, -5, 0}, {});
    const auto& hit = static_cast<const krDecalEmitter&>(*copy);
    EXPECT_NEAR(hit.nearestPosition.y, 1.0f, 1e-4f) << "the top of the box";
    EXPECT_NEAR(hit.nearestPosition.x, 10.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(hit.nearestNormal.y), 1.0f, 1e-4f);
    // A hit draws the life and the roll; the pool refuses the decal.
    const int32_t afterHit = RandomInt();
    SeedRandom(1);
    RandomInt();
    RandomInt();
    EXPECT_EQ(afterHit, RandomInt());
    EXPECT_EQ(decals->nextDecal, 0);

    // Beyond the radius, still, along NaN, or not finite: no draws, no decal.
    struct Miss
    {
        const char* name;
        krVertex position;
        krVertex velocity;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Miss misses[] = {{"out of reach", {10, 3.5f, 10}, {0, -1, 0}},
                           {"still", {10, 2, 10}, {0, 0, 0}},
                           {"NaN velocity", {10, 2, 10}, {nan, -1, 0}},
                           {"NaN position", {nan, 2, 10}, {0, -1, 0}},
                           {"upwards", {10, 2, 10}, {0, 1, 0}}};
    for (const Miss& miss : misses)
    {
        SCOPED_TRACE(miss.name);
        SeedRandom(1);
        kind.Spawn(&rig.scene, miss.position, {}, miss.velocity, {});
        EXPECT_EQ(RandomInt(), 41) << "nothing drawn";
    }
    // From inside the box the ray may touch its faces; nothing fails.
    kind.Spawn(&rig.scene, {10, 0, 10}, {}, {0, -1, 0}, {});
}
} // namespace
