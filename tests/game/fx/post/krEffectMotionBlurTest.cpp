// The effect's motion blur: what each local camera gains by its distance,
// the effect component's own lifetime, ranges of no width, and an effect that moves.
#include "game/fx/post/krEffectMotionBlur.h"
#include "tests/game/fx/core/krEffectTestRig.h"
#include "tests/game/fx/core/krElementReading.h"

#include <gtest/gtest.h>

// Full gain is intensity times step, 2 × 0.02 = 0.04. At 30, halfway from 10 to 50, the gain is
// half of that, about 0.02. At 50 and beyond it is 0, and 0 counts as within full range.
TEST(krEffectMotionBlur, EachCameraGainsByItsDistance)
{
    // Intensity 2, full up to 10, none from 50, steps of 0.02 s.
    const struct
    {
        float distance;
        float gain;
    } cases[] = {{5, 0.04f}, {30, 0.0199999982f}, {60, 0}, {0, 0.04f}, {50, 0}};
    EffectRig rig;
    for (const auto& c : cases)
        rig.game.AddCamera({0, 0, c.distance, 0});
    krEffectMotionBlur blur(rig.game);
    ReadElementsInto(blur,
                     R"(<MotionBlur TTL="1"><Blur Intensity="2" MinRange="10" MaxRange="50"/></MotionBlur>)");
    EXPECT_EQ(blur.ttl, 1.0f);
    krManualUpdateData step{0.02f};
    krSendMessage<krManualUpdate>(blur, step);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NEAR(rig.game.cameras[i]->motionBlur, cases[i].gain, 1e-9f) << cases[i].distance;
}

TEST(krEffectMotionBlur, ItAddsOnlyWhileItsOwnTimeLasts)
{
    EffectRig rig;
    krEntityCamera& camera = rig.game.AddCamera({});
    krEffectMotionBlur blur(rig.game);
    ReadElementsInto(blur,
                     R"(<MotionBlur TTL="0.5"><Blur Intensity="1" MinRange="1" MaxRange="2"/></MotionBlur>)");
    // At distance 0 with MinRange 1 the strength is full, so each 0.2 s step adds 0.2. The third
    // step would carry the blur's own time to 0.6, past its TTL of 0.5, so the total stays at 0.4.
    const float expected[] = {0.2f, 0.4f, 0.4f, 0.4f};
    for (const float total : expected)
    {
        krManualUpdateData step{0.2f};
        krSendMessage<krManualUpdate>(blur, step);
        EXPECT_NEAR(camera.motionBlur, total, 1e-6f);
    }
    // Without a Blur element nothing is added; without TTL it lasts.
    krEffectMotionBlur bare(rig.game);
    ReadElementsInto(bare, "<MotionBlur/>");
    // With no TTL the lifetime is very large.
    EXPECT_GT(bare.ttl, 1e6f);
    krManualUpdateData step{0.2f};
    krSendMessage<krManualUpdate>(bare, step);
    EXPECT_NEAR(camera.motionBlur, 0.4f, 1e-6f);
}

TEST(krEffectMotionBlur, RangesOfNoWidthAndReversedRangesAreSteps)
{
    const struct
    {
        float minRange, maxRange, distance, strength;
    } cases[] = {{10, 10, 5, 1}, {10, 10, 10, 1}, {10, 10, 20, 0},
                 {50, 10, 5, 0}, {50, 10, 60, 1}, {50, 10, 30, 0.5f}};
    for (const auto& c : cases)
    {
        // Strength reads only the two ranges, so no running game is needed.
        krEffectMotionBlur blur(NoRunningGame());
        blur.minRange = c.minRange;
        blur.maxRange = c.maxRange;
        EXPECT_EQ(blur.Strength(c.distance), c.strength)
            << c.minRange << " to " << c.maxRange << " at " << c.distance;
    }
}

TEST(krEffectMotionBlur, AnEffectsBlurFollowsTheEffect)
{
    EffectRig rig;
    krEntityCamera& camera = rig.game.AddCamera({100, 0, 0, 0});
    rig.Put("FX\\Blur.xml",
            "<FX><MotionBlur TTL='5'><Blur Intensity='1' MinRange='1' MaxRange='2'/></MotionBlur></FX>");
    krEffectSystem* effect = rig.Spawn("FX\\Blur.xml", {});
    rig.Step();
    // The camera is 100 away from the effect at the origin, beyond MaxRange 2.
    EXPECT_EQ(camera.motionBlur, 0.0f) << "far from the effect";
    const krEffectMotionBlur* blur = rig.PartOf<krEffectMotionBlur>(*effect);
    ASSERT_NE(blur, nullptr);
    // Placing the effect moves the blur's position at once, before the next step.
    EffectRig::Place(*effect, {100, 0, 0, 0});
    EXPECT_EQ(blur->position.x, 100.0f);
    rig.Step();
    // At distance 0 the full intensity of 1 is applied for the rig's step, which gives 0.25.
    EXPECT_NEAR(camera.motionBlur, 0.25f, 1e-6f);
}
