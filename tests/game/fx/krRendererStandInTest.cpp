// The rings of the renderers' stand-ins: capacity N holds N - 1, retirement
// from the oldest end by each clock's rule, refused sizes.
#include "game/fx/particles/krFastQuadRendererStandIn.h"
#include "game/fx/particles/krScreenParticleRendererStandIn.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

namespace
{
// Capacity 4 holds 3. The quad size (3, 4) gives a bounding radius of 5, since sqrt(3*3 + 4*4) =
// 5.
TEST(krRendererStandInTest, QuadsRetireOldestFirstByTheirSteps)
{
    krFastQuadRenderer quads;
    ASSERT_TRUE(quads.Init(4));
    krQuadRecord quad;
    quad.lifeSteps = 30;
    quad.size[0] = 3.0f;
    quad.size[1] = 4.0f;
    for (int i = 0; i < 4; ++i)
        quads.AddQuad(quad);
    // Four adds into a ring that holds three leave three, so the first quad is gone.
    EXPECT_EQ(quads.GetRing().Size(), 3u) << "the fourth dropped the oldest";
    // Life 0 added later, behind the older ones: it waits for them.
    quad.lifeSteps = 0;
    quads.AddQuad(quad);
    // Every quad kept, including the life-0 one just added, carries radius 5 from its 3 by 4 size.
    quads.GetRing().ForEach([](const krQuadRecord& q) { EXPECT_EQ(q.boundingRadius, 5.0f); });
    // After 30 updates the life-30 quads are still there, and the life-0 quad waits behind them.
    // The 31st update retires all three, and the step count reads 31.
    for (int step = 0; step < 30; ++step)
        quads.Update();
    EXPECT_EQ(quads.GetRing().Size(), 3u);
    quads.Update();
    EXPECT_EQ(quads.GetRing().Size(), 0u);
    EXPECT_EQ(quads.GetStep(), 31u);
}

// Lifetime 0.5 with two updates of 0.25 each. The particle survives the first update and is gone
// once the clock reaches 0.5, not only past it.
TEST(krRendererStandInTest, ScreenParticlesRetireWhenTheClockReachesTheirEnd)
{
    krScreenParticleRenderer screen;
    ASSERT_TRUE(screen.Init(3));
    krScreenParticleRecord particle;
    particle.lifetime = 0.5f;
    screen.AddParticle(particle);
    screen.Update({0.25f, 4.0f, 1});
    EXPECT_EQ(screen.GetRing().Size(), 1u);
    screen.Update({0.25f, 4.0f, 1});
    EXPECT_EQ(screen.GetRing().Size(), 0u) << "at the end exactly";
}

// Sizes -1, 0, 1 and 2^20 + 1 are all refused. An add after each refused Init leaves both rings
// empty.
TEST(krRendererStandInTest, PoolsTooSmallOrTooLargeHoldNothing)
{
    const ConsoleCapture console;
    krFastQuadRenderer quads;
    krScreenParticleRenderer screen;
    for (const int32_t count : {-1, 0, 1, (1 << 20) + 1})
    {
        quads.Init(count);
        screen.Init(count);
        quads.AddQuad({});
        screen.AddParticle({});
        EXPECT_EQ(quads.GetRing().Size(), 0u) << count;
        EXPECT_EQ(screen.GetRing().Size(), 0u) << count;
    }
    // Eight refused Inits across both renderers are expected to leave exactly four console lines
    // containing "refused".
    EXPECT_EQ(console.Count(u"refused"), 4);
}
} // namespace
