// The ring frame of the effect renderers, on the particle renderer: counts,
// the clock and retirement, trims, texture runs and wrap-split draws, the
// pass test, and what a renderer without a shader or a usable size does.
#include "game/base/krRunningGame.h"
#include "game/fx/particles/krFastParticleRenderer.h"
#include "game/fx/particles/krFastQuadRenderer.h"
#include "game/fx/particles/krFastSparks.h"
#include "game/fx/particles/krScreenParticleRenderer.h"
#include "tests/game/fx/particles/krEffectRendererRig.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

namespace
{
krUpdateData EffectRingStep(int32_t multiplier)
{
    krUpdateData step{};
    step.stepTime = 1.0f / 60.0f;
    step.speedMultiplier = multiplier;
    return step;
}

// A particle at x (visible when x > 0) of that lifetime in clock units.
krParticleRecord EffectRingParticle(float x, int32_t lifetime = 10000, krTexture* texture = nullptr)
{
    krParticleRecord p;
    p.worldPosition[0] = x;
    p.lifetime = lifetime;
    p.size[0] = p.size[1] = 0.5f;
    p.texture = texture;
    return p;
}

// Every row gets a fresh renderer, so its clock starts at zero and one update shows the size of a
// single step.
TEST(krEffectRingTest, TheClockStepShrinksWithTheMultiplierAndRetiresFromTheOldEndOnly)
{
    // The expected step is eight divided by the multiplier in whole numbers, with 0 counted as 1.
    // For example 3 gives 8 / 3 = 2, 5 gives 1 and 9 gives 0, so the clock stands still.
    const std::pair<int32_t, uint32_t> steps[] = {{1, 8}, {2, 4}, {3, 2}, {4, 2},
                                                  {5, 1}, {8, 1}, {9, 0}, {0, 8}};
    for (const auto& [multiplier, units] : steps)
    {
        krFastParticleRenderer particles{NoRunningGame()};
        particles.Init(4);
        krUpdateData step = EffectRingStep(multiplier);
        particles.Update(step);
        EXPECT_EQ(particles.GetClock(), units) << "multiplier " << multiplier;
    }

    krFastParticleRenderer particles{NoRunningGame()};
    ASSERT_TRUE(particles.Init(4));
    // Both particles are born at clock 0. The one with lifetime 16 is the oldest, and the one with
    // lifetime 0 sits behind it.
    particles.AddParticle(EffectRingParticle(1, 16));
    particles.AddParticle(EffectRingParticle(1, 0));
    krUpdateData step = EffectRingStep(1);
    // After two steps of 8 the clock is 16, which equals birth plus lifetime for the oldest
    // particle. Retirement stops at that live particle, so the younger one, already past its
    // lifetime, stays in the ring. At the third step the clock is 24 and both go.
    particles.Update(step);
    particles.Update(step);
    EXPECT_EQ(particles.GetRing().Size(), 2u)
        << "at birth + lifetime it still lives; the younger expired one waits";
    particles.Update(step);
    EXPECT_EQ(particles.GetRing().Size(), 0u);

    // A game reset empties the ring but leaves the clock at 24, after three steps of 8, so the
    // next particle added records that birth time.
    particles.AddParticle(EffectRingParticle(1));
    krSignalData reset;
    krSendMessage<krGameReset>(particles, reset);
    EXPECT_TRUE(particles.GetRing().Empty());
    particles.AddParticle(EffectRingParticle(1));
    EXPECT_EQ(particles.GetRing()[particles.GetRing().Oldest()].birthTime, 24u)
        << "the reset keeps the clock";
}

TEST(krEffectRingTest, CapacityNHoldsNMinusOneAndUnusableSizesKeepNoRing)
{
    krFastParticleRenderer particles{NoRunningGame()};
    // With three slots the ring holds two particles. Adding x 1, 2 and 3 overwrites the oldest
    // entry, so x 2 becomes the oldest.
    ASSERT_TRUE(particles.Init(3));
    for (float x : {1.0f, 2.0f, 3.0f})
        particles.AddParticle(EffectRingParticle(x));
    ASSERT_EQ(particles.GetRing().Size(), 2u);
    EXPECT_EQ(particles.GetRing()[particles.GetRing().Oldest()].worldPosition[0], 2.0f)
        << "the oldest dropped";

    // Counts the console lines written while this object is in scope.
    const ConsoleCapture console;
    krFastParticleRenderer refused{NoRunningGame()};
    krFastQuadRenderer quads{NoRunningGame()};
    krFastSparks sparks(NoRunningGame());
    krScreenParticleRenderer screen(NoRunningGame());
    // A count of 1 is refused along with the others, because one slot would hold nothing. After
    // each refused Init the add must store nothing in any of the four rings.
    for (const int32_t count : {-1, 0, 1, 16385})
    {
        EXPECT_FALSE(refused.Init(count));
        EXPECT_FALSE(quads.Init(count));
        EXPECT_FALSE(sparks.Init(count));
        EXPECT_FALSE(screen.Init(count));
        refused.AddParticle(EffectRingParticle(1));
        quads.AddQuad({});
        sparks.AddSpark({});
        screen.AddParticle({});
        EXPECT_EQ(refused.GetRing().Size() + quads.GetRing().Size() + sparks.GetRing().Size() +
                      screen.GetRing().Size(),
                  0u)
            << count;
    }
    // Sixteen failed Inits give only four lines, so each renderer reports only its first refusal.
    EXPECT_EQ(console.Count(u"refused"), 4) << "once for each renderer";
    // The exact maximum is accepted and one more is refused, which pins the boundary of the spark
    // pool.
    EXPECT_FALSE(sparks.Init(krFastSparks::kMaxSlots + 1)) << "twenty vertices a spark within 16-bit indices";
    EXPECT_TRUE(sparks.Init(krFastSparks::kMaxSlots));
}

// Trims at both ends and the draws of the range left, on a ring of 6 whose
// live slots start at `first`: visibility by x, draws as (first index, index
// count, first vertex, vertex count).
struct EffectRingDrawRow
{
    const char* name;
    // The number of expired particles added and retired before the live ones, so the ring's oldest
    // slot starts here.
    int32_t first;
    std::vector<float> xs;
    // The expected draw records for the row, in the order they are issued.
    std::vector<std::array<uint32_t, 4>> draws;
};

TEST(krEffectRingTest, TrimsLeaveTheMiddleAndRunsPastTheEndDrawInTwo)
{
    // Each slot takes 6 indices and 4 vertices. In "plain", slots 1 to 3 draw from index 6 and
    // vertex 4, which is 18 indices over 12 vertices. In "across the end", slots 4 and 5 draw from
    // index 24 and vertex 16, then slots 0 and 1 draw from 0. Invisible slots are trimmed only at
    // the two ends, so the middle slot of the second row is still drawn.
    const EffectRingDrawRow rows[] = {
        {"plain", 1, {1, 1, 1}, {{6, 18, 4, 12}}},
        {"trimmed at both ends, not in the middle", 0, {-1, 1, -1, 1, -1}, {{6, 18, 4, 12}}},
        {"across the end", 4, {1, 1, 1, 1}, {{24, 12, 16, 8}, {0, 12, 0, 8}}},
        {"ending exactly at the end", 3, {1, 1, 1}, {{18, 18, 12, 12}}},
        {"next is 0: the back trim starts at slot 5", 4, {1, -1}, {{24, 6, 16, 4}}},
        {"all out of view", 2, {-1, -1}, {}},
    };
    for (const EffectRingDrawRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        EffectRendererRig rig;
        krFastParticleRenderer particles{NoRunningGame()};
        particles.Init(6);
        particles.SetShader(krString(u"krParticle.KRS"));
        // Lifetime-0 particles born at clock 0 are retired by the first update, at clock 8. This
        // leaves the ring empty with its oldest slot moved forward to `first`.
        for (int32_t i = 0; i < row.first; ++i)
            particles.AddParticle(EffectRingParticle(1, 0));
        krUpdateData step = EffectRingStep(1);
        particles.Update(step);
        for (float x : row.xs)
            particles.AddParticle(EffectRingParticle(x));
        ASSERT_EQ(particles.GetRing().Oldest(), row.first);
        // Clears the recorder so only the draws of this Render are compared.
        rig.video->GetDevice()->GetRecorder().Clear();
        krRenderContext pass = rig.Pass();
        particles.Render(pass);
        ASSERT_EQ(rig.Draws().size(), row.draws.size());
        for (size_t d = 0; d < row.draws.size(); ++d)
        {
            const gfx::DrawRecord& draw = rig.Draws()[d];
            EXPECT_EQ((std::array<uint32_t, 4>{draw.startIndex, draw.elementCount, draw.minIndex,
                                               draw.numVertices}),
                      row.draws[d])
                << "draw " << d;
        }
        // With nothing visible, Render must return before it sets any device state at all.
        if (row.draws.empty())
        {
            EXPECT_EQ(rig.Calls(), 0u) << "no device state touched";
        }
    }
}

TEST(krEffectRingTest, RunsFollowTheCurrentTextureAndThePassTestGuardsTheDevice)
{
    EffectRendererRig rig;
    krFastParticleRenderer particles{NoRunningGame()};
    particles.Init(8);
    particles.SetTexture(krString(u"Textures\\Fade.KRT"));
    // The same file is loaded a second time, and the test checks it gives a different object from
    // the default texture. That lets a run boundary show up where particles switch between the two
    // textures.
    krTextureRef other(rig.video->LoadTexture(krString(u"Textures\\Fade.KRT")));
    ASSERT_NE(other.Get(), nullptr);
    ASSERT_NE(other.Get(), particles.GetDefaultTexture());
    // Null-texture particles draw with the default texture. Null, other, other, null therefore
    // gives three runs: default at slot 0, other over slots 1 and 2, and default again from slot
    // 3.
    for (krTexture* texture :
         {static_cast<krTexture*>(nullptr), other.Get(), other.Get(), static_cast<krTexture*>(nullptr)})
        particles.AddParticle(EffectRingParticle(1, 10000, texture));
    rig.video->GetDevice()->GetRecorder().Clear();

    // No shader has been set yet, so this pass must not reach the device.
    krRenderContext pass = rig.Pass();
    particles.Render(pass);
    EXPECT_EQ(rig.Calls(), 0u) << "a renderer without a shader touches nothing";

    particles.SetShader(krString(u"krParticle.KRS"));
    for (const char16_t* style : {u"RenderWorld", u"NoSuchStyleAnywhere"})
    {
        // Neither style draws anything: the shader does not draw in the first, and the second lies
        // past the end of its style table.
        pass = rig.Pass(style);
        particles.Render(pass);
    }
    EXPECT_EQ(rig.Draws().size(), 0u) << "a style the shader does not draw in, or beyond its table";

    pass = rig.Pass();
    // Under the default pass the three texture runs each produce one draw.
    particles.Render(pass);
    const std::vector<krRenderBatch>& runs = particles.GetBatches();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].texture, particles.GetDefaultTexture());
    EXPECT_EQ(runs[1].texture, other.Get());
    EXPECT_EQ(runs[1].count, 2);
    EXPECT_EQ(runs[2].firstSlot, 3);
    EXPECT_EQ(rig.Draws().size(), 3u);
    pass.style = 0;
    // A pass bit of 2 is bit 1, which the default style's mask lacks, so this Render adds no draw.
    pass.passBit = 2;
    particles.Render(pass);
    EXPECT_EQ(rig.Draws().size(), 3u) << "the default style's pass mask has no bit 1";
}

} // namespace
