// Quad containers and emitters: the pool's ring and step counter, the spawn
// rule, the record an emitter fills with its roll axis and its basis, and
// lifetimes in steps.
#include "game/fx/particles/krQuadEmitter.h"
#include "game/fx/particles/krQuadContainer.h"
#include "tests/game/fx/particles/krPoolTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Reads a global effect holding one QuadContainer named "Glow" with `count` slots and returns it
// from the scene; emitters in these tests reach it through Container="Glow".
krQuadContainer* QuadPool(PoolRig& rig, int32_t count)
{
    return rig.Pool<krQuadContainer>("<FX><QuadContainer Name=\"Glow\" MaxQuads=\"" + std::to_string(count) +
                                     "\" Texture=\"Glow.KRT\"/></FX>");
}

std::vector<krQuadRecord> QuadsOf(const krQuadContainer& pool)
{
    std::vector<krQuadRecord> quads;
    // Copies the records in the ring's visiting order; the first test reads front() as the oldest
    // quad still held.
    pool.GetRing().ForEach([&](const krQuadRecord& q) { quads.push_back(q); });
    return quads;
}

// Four slots hold at most three quads: adding lives 5, 6, 7 and 8 drops the life-5 quad, so 6, 7
// and 8 remain.
TEST(krQuadEmitterTest, TheRingHoldsOneLessAndRetiresOldestFirstByStep)
{
    PoolRig rig;
    krQuadContainer* pool = QuadPool(rig, 4);
    krQuadRecord quad;
    for (uint32_t life : {5u, 6u, 7u, 8u})
    {
        quad.lifetime = life;
        pool->AddQuad(quad);
    }
    ASSERT_EQ(pool->GetRing().Size(), 3u);
    EXPECT_EQ(QuadsOf(*pool).front().lifetime, 6u) << "the fourth drops the oldest";

    // A long-lived oldest quad keeps a younger expired one; life 0 goes at the next step.
    pool->Init(4);
    quad.lifetime = 2;
    pool->AddQuad(quad);
    quad.lifetime = 0;
    pool->AddQuad(quad);
    // After one step the life-0 quad is spent but is not removed, because the older life-2 quad in
    // front of it is still alive; the size stays 2.
    rig.WorldStep(1.0f / 60.0f);
    EXPECT_EQ(pool->GetRing().Size(), 2u);
    rig.WorldStep(1.0f / 60.0f);
    rig.WorldStep(1.0f / 60.0f);
    // By the third step the life-2 quad has run out too, and both leave together.
    EXPECT_EQ(pool->GetRing().Size(), 0u);
}

// At 8 a second the interval is 0.125 s, so a 0.25 s step gives an accumulator of 2 intervals,
// plus one, which is 3 quads. A TTL of 0.5 s is stored as 30 steps, that is 60 steps a second.
TEST(krQuadEmitterTest, AStepSpawnsTheAccumulatorOverTheIntervalPlusOne)
{
    PoolRig rig;
    krQuadContainer* pool = QuadPool(rig, 64);
    rig.Put("FX\\Sparkle.xml", R"(<FX><QuadEmitter Container="Glow" SpawnFreq0="8" SpawnFreq1="8">)"
                               R"(<TTL Min="0.5" Max="0.5"/></QuadEmitter></FX>)");
    rig.Spawn("FX\\Sparkle.xml");
    rig.WorldStep(0.25f);
    ASSERT_EQ(pool->GetRing().Size(), 3u);
    for (const krQuadRecord& q : QuadsOf(*pool))
        EXPECT_EQ(q.lifetime, 30u);
}

TEST(krQuadEmitterTest, TheRecordCarriesTheSettingsTheBasisAndAFlatRollAxis)
{
    PoolRig rig;
    krQuadContainer* pool = QuadPool(rig, 8);
    rig.Put(
        "FX\\Flat.xml",
        R"(<FX><QuadEmitter Container="Glow"><Pos Emitter="Box" MinX="1" MaxX="1" AxisZ="1" AxisY="0"/>)"
        R"(<RollX Min="0" Max="0"/><RollY Min="0" Max="0"/><Fade Start0="2" Start1="2" Speed0="3" Speed1="3"/>)"
        R"(<Roll Start0="1" Start1="1"/><Size x="3" y="4"/><Gravity y="-9"/><Grow Speed0="5" Speed1="5"/>)"
        R"(</QuadEmitter></FX>)");
    // The effect stands at x = 10, and the box puts the quad at local x = 1.
    rig.Spawn("FX\\Flat.xml", {10.0f, 0.0f, 0.0f, 0.0f});
    // The seed makes any random draw repeatable. Every range here has zero width, so the record
    // should hold the settings unchanged.
    SeedRandom(1);
    rig.WorldStep(0.25f);
    ASSERT_EQ(pool->GetRing().Size(), 1u);
    const krQuadRecord q = QuadsOf(*pool).front();
    // Local x along the Z axis's basis is world -x.
    EXPECT_NEAR(q.position[0], 9.0f, 1e-4f);
    EXPECT_NEAR(q.position[1], 0.0f, 1e-4f);
    EXPECT_EQ(q.rollAxis[0], 0.0f);
    EXPECT_EQ(q.rollAxis[1], 0.0f);
    // Only the sign of the z component is left open; its size must be 1.
    EXPECT_NEAR(std::fabs(q.rollAxis[2]), 1.0f, 1e-3f);
    EXPECT_EQ(q.roll, 1.0f);
    EXPECT_EQ(q.fadeStart, 2.0f);
    EXPECT_EQ(q.fadeSpeed, 3.0f);
    EXPECT_EQ(q.growSpeed, 5.0f);
    EXPECT_EQ(q.gravity[1], -9.0f);
    EXPECT_FLOAT_EQ(q.cullRadius, 5.0000181f);
    EXPECT_EQ(q.textureExtent[1], 1.0f);
    EXPECT_EQ(q.texture, nullptr);
}
} // namespace
