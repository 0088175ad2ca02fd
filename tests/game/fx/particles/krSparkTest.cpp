// Spark containers and spark emitters: the record a spawn fills and its draw
// order, the pool's ring and clock in seconds, binding by name while read and
// resolving at each spawn, and sparks thrown by an effect file.
#include "engine/core/math/krRandom.h"
#include "game/carattach/krMeshObjectKinds.h"
#include "game/fx/mesh/krMeshEffectParts.h"
#include "game/fx/particles/krSparkContainer.h"
#include "game/fx/particles/krSparkEmitter.h"
#include "tests/game/fx/particles/krKindTestFeed.h"
#include "tests/game/fx/particles/krPoolTestRig.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace
{
// These lines pin the byte layout of krSparkRecord. Gravity sits at 32, each float after birthTime
// takes 4 bytes, and each colour takes 16 bytes from 72 and 88. Moving or resizing a field stops
// the build.
static_assert(offsetof(krSparkRecord, gravity) == 32);
static_assert(offsetof(krSparkRecord, birthTime) == 48);
static_assert(offsetof(krSparkRecord, timeOffset) == 52);
static_assert(offsetof(krSparkRecord, lifetime) == 56);
static_assert(offsetof(krSparkRecord, width) == 60);
static_assert(offsetof(krSparkRecord, fadeSpeed) == 64);
static_assert(offsetof(krSparkRecord, fadeStart) == 68);
static_assert(offsetof(krSparkRecord, colour0) == 72);
static_assert(offsetof(krSparkRecord, colour1) == 88);

struct SparkRig : PoolRig
{
    // Each call reads one more global effect with its own SparkContainer; the default is "Sparks"
    // with 16 slots.
    krSparkContainer* Sparks(const std::string& attributes = R"(Name="Sparks" MaxSparks="16")")
    {
        return Pool<krSparkContainer>("<FX><SparkContainer " + attributes + "/></FX>");
    }
};

TEST(krSparkTest, ASpawnFillsTheRecordDrawingWidthTimeOffsetLifetimeFadeStartFadeSpeed)
{
    SparkRig rig;
    krSparkContainer* sparks = rig.Sparks();
    krSparkEmitter kind(rig.game);
    // Each element goes to the emitter one at a time. "ttl" and "MIN" are still expected to set
    // the lifetime range, since the result falls within 0.5..1.5.
    FeedKind(kind, "SparkEmitter", {{"Container", "Sparks"}});
    FeedKind(kind, "Width", {{"Min", "0.1"}, {"Max", "0.3"}});
    FeedKind(kind, "TimeOffset", {{"Min", "0"}, {"Max", "0.05"}});
    FeedKind(kind, "ttl", {{"MIN", "0.5"}, {"Max", "1.5"}});
    FeedKind(kind, "Gravity", {{"x", "1"}, {"y", "-9.81"}, {"z", "2"}});
    FeedKind(kind, "Color1", {{"r", "0.5"}, {"a", "0.25"}});
    SeedRandom(1);
    // The first vertex becomes the record's position and the fourth argument becomes its velocity,
    // as the per-channel checks below show.
    kind.Spawn(&rig.scene, {1, 2, 3, 4}, {}, {5, 6, 7, 8}, {});
    ASSERT_EQ(sparks->GetRing().Size(), 1u);
    sparks->GetRing().ForEach(
        [](const krSparkRecord& s)
        {
            // These are the seeded draws inside Width 0.1..0.3, TimeOffset 0..0.05 and TTL
            // 0.5..1.5.
            EXPECT_FLOAT_EQ(s.width, 0.10025025f);
            EXPECT_FLOAT_EQ(s.timeOffset, 0.028179267f);
            EXPECT_FLOAT_EQ(s.lifetime, 0.69330424f);
            // Defaults: fade start 0..0, fade speed 1..1 (each still draws).
            EXPECT_EQ(s.fadeStart, 0.0f);
            EXPECT_EQ(s.fadeSpeed, 1.0f);
            for (int i = 0; i < 4; ++i)
            {
                EXPECT_EQ(s.position[i], float(i + 1));
                EXPECT_EQ(s.velocity[i], float(i + 5));
                // colour0 defaults to 1 in every channel. Color1 sets only r and a, so its g stays
                // at 1.
                EXPECT_EQ(s.colour0[i], 1.0f);
            }
            EXPECT_EQ(s.gravity[1], -9.81f);
            EXPECT_EQ(s.gravity[3], 0.0f);
            EXPECT_EQ(s.colour1[0], 0.5f);
            EXPECT_EQ(s.colour1[1], 1.0f);
            EXPECT_EQ(s.colour1[3], 0.25f);
            // The spark takes the pool's clock, which has not yet moved.
            EXPECT_EQ(s.birthTime, 0.0f);
        });
    // Five draws per spark: the sixth value of the generator comes next.
    EXPECT_EQ(RandomInt(), 15724);
}

TEST(krSparkTest, ThePoolHoldsOneLessThanItsSlotsAndRetiresByItsClockInSeconds)
{
    SparkRig rig;
    krSparkContainer* sparks =
        rig.Sparks(R"(Name="Sparks" MaxSparks="4" Texture="Spark.tga" Shader="Spark")");
    krSparkRecord spark;
    spark.lifetime = 0.5f;
    // Four slots keep three sparks, so of five adds only the last three remain.
    for (int i = 0; i < 5; ++i)
        sparks->AddSpark(spark);
    EXPECT_EQ(sparks->GetRing().Size(), 3u);
    rig.WorldStep(0.25f);
    rig.WorldStep(0.25f);
    // Two steps of 0.25 s take the clock, which counts seconds, to 0.5.
    EXPECT_FLOAT_EQ(sparks->GetClock(), 0.5f);
    EXPECT_EQ(sparks->GetRing().Size(), 3u) << "past its end only after it";
    spark.lifetime = 10.0f;
    sparks->AddSpark(spark);
    // At 0.75 the three sparks born at 0 with lifetime 0.5 are past their end and leave. The spark
    // added at clock 0.5 stays, with birthTime 0.5.
    rig.WorldStep(0.25f);
    EXPECT_EQ(sparks->GetRing().Size(), 1u);
    sparks->GetRing().ForEach([](const krSparkRecord& s) { EXPECT_EQ(s.birthTime, 0.5f); });

    // One slot shows nothing.
    krSparkContainer* single = rig.Sparks(R"(Name="One" MaxSparks="1")");
    single->AddSpark(spark);
    // One slot less than one leaves no room, so the add shows nothing.
    EXPECT_EQ(single->GetRing().Size(), 0u);
}

TEST(krSparkTest, EmittersBindWhileReadByTheContainersOwnKeyAndResolveAtEachSpawn)
{
    SparkRig rig;
    krSparkContainer* sparks = rig.Sparks();
    krSparkEmitter kind(rig.game);
    FeedKind(kind, "SparkEmitter", {{"Container", "Nowhere"}});
    // An unknown name is reported once on the console when it is read.
    EXPECT_TRUE(rig.console.Count(u"SparkContainer Nowhere not found") == 1);
    SeedRandom(1);
    kind.Spawn(&rig.scene, {}, {}, {}, {});
    // 41 is the generator's first value after seeding, so the spawn drew nothing.
    EXPECT_EQ(RandomInt(), 41) << "no container, no draws";

    // Letter case is one name; a later unknown name keeps the binding.
    FeedKind(kind, "SparkEmitter", {{"Container", "sPARKS"}, {"Container", "Other"}});
    const std::unique_ptr<krEntityEmitterKind> copy = kind.Clone();
    copy->Spawn(&rig.scene, {}, {}, {}, {});
    EXPECT_EQ(sparks->GetRing().Size(), 1u);

    // A name beyond ASCII finds the container that registered it.
    krSparkContainer* smoke = rig.Sparks("Name=\"Fum\xC3\xA9\xC3\xA9\" MaxSparks=\"4\"");
    krSparkEmitter accented(rig.game);
    FeedKind(accented, "SparkEmitter", {{"Container", "Fum\xC3\xA9\xC3\xA9"}});
    accented.Spawn(&rig.scene, {}, {}, {}, {});
    EXPECT_EQ(smoke->GetRing().Size(), 1u);

    // A container that has left its scene is never reached again.
    rig.DeleteContainers(*rig.Effects()[0]);
    EXPECT_EQ(krContainerRegistry<krSparkContainer>::Find(rig.game, krString(u"Sparks").Hash()), nullptr);
    copy->Spawn(&rig.scene, {}, {}, {}, {});
    kind.Spawn(&rig.scene, {}, {}, {}, {});
}

TEST(krSparkTest, AnEffectFileThrowsSparksThroughItsEntityEmitter)
{
    SparkRig rig;
    RegisterMeshEffectParts();
    RegisterMeshObjectKinds();
    krSparkContainer* sparks = rig.Sparks();
    // 10 sparks a second over 60 steps of 1/60 s gives 10 sparks in all. A TTL of 2 s means none
    // of them retires yet.
    rig.Put("FX\\Hit.xml", R"(<FX><SparkEmitter Container="Sparks" SpawnFreq0="10" SpawnFreq1="10" TTL="1">)"
                           R"(<TTL Min="2" Max="2"/><Width Min="0.1" Max="0.1"/><Gravity y="-10"/>)"
                           R"(</SparkEmitter></FX>)");
    rig.Spawn("FX\\Hit.xml", {0, 5, 0});
    for (int step = 0; step < 60; ++step)
        rig.WorldStep(1.0f / 60.0f);
    ASSERT_EQ(sparks->GetRing().Size(), 10u);
    sparks->GetRing().ForEach(
        [](const krSparkRecord& s)
        {
            EXPECT_EQ(s.position[1], 5.0f);
            EXPECT_EQ(s.gravity[1], -10.0f);
            EXPECT_EQ(s.width, 0.1f);
        });
    // The "Emitter" part maker is reset to null when this test ends.
    RegisterEffectPartMaker("Emitter", nullptr);
}
} // namespace
