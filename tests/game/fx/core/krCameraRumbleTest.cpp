// The camera rumble: shake by distance for each local player's camera, its
// own time to live, no shake without players or range.
#include "game/fx/core/krCameraRumble.h"
#include "tests/game/fx/core/krEffectTestRig.h"

#include "tests/support/krSourceRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
using fxfile::EffectFile;

TEST(krCameraRumbleTest, ShakeGrowsWithTheDistanceUpToTheRange)
{
    struct Case
    {
        float distance;
        float shake; // PosRange 10, PosIntensity 2, dt 0.5
    };
    // The measured distance is 1 / the fast inverse root: 10 units read
    // 10.000036, beyond the range.
    const Case cases[] = {{5.0f, 0.50000181f}, {10.0f, 0.0f}, {10.5f, 0.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases)
    {
        EffectRig rig;
        krEntityCamera& camera = rig.game.AddCamera({c.distance, 0.0f, 0.0f, 0.0f});
        krCameraRumble rumble(rig.game);
        rumble.posRange = 10.0f;
        rumble.posIntensity = 2.0f;
        krManualUpdateData step{0.5f};
        krSendMessage<krManualUpdate>(rumble, step);
        EXPECT_NEAR(camera.effectRumblePosition, c.shake, 1e-6f) << c.distance;
        EXPECT_EQ(camera.effectRumbleRotation, 0.0f);
    }
}

TEST(krCameraRumbleTest, EachPlayersCameraShakesByItsOwnDistance)
{
    EffectRig rig;
    krEntityCamera& near = rig.game.AddCamera({0.0f, 2.0f, 1.0f, 0.0f});
    krEntityCamera& far = rig.game.AddCamera({0.0f, 5.0f, 1.0f, 0.0f});
    rig.Put("FX\\Shake.xml", EffectFile().Add(fxfile::CameraRumble({{"TTL", "0.5"}}, 0, 0, 4, 8)).Text());
    krEffectSystem* effect = rig.Spawn("FX\\Shake.xml", {0.0f, 1.0f, 1.0f, 0.0f});
    const krCameraRumble* rumble = rig.PartOf<krCameraRumble>(*effect);
    ASSERT_TRUE(rumble);
    EXPECT_EQ(rumble->position.y, 1.0f);
    rig.Step();
    EXPECT_NEAR(near.effectRumbleRotation, 4 * 0.25f * 1 / 8, 1e-5f);
    EXPECT_NEAR(far.effectRumbleRotation, 4 * 0.25f * 4 / 8, 1e-5f);
    EXPECT_EQ(near.effectRumblePosition, 0.0f);
    // Its own TTL is over in the second step: no more shake; the record's
    // runs out with it and the component is released in the third.
    rig.Step();
    EXPECT_NEAR(far.effectRumbleRotation, 0.5f, 1e-5f);
    rig.Step();
    EXPECT_TRUE(rig.Effects().empty());
}

TEST(krCameraRumbleTest, WithoutPlayersOrRangeNothingShakes)
{
    EffectRig rig;
    krCameraRumble rumble(rig.game);
    rumble.posRange = rumble.rotRange = 10.0f;
    rumble.posIntensity = rumble.rotIntensity = 1.0f;
    krManualUpdateData step{0.5f};
    krSendMessage<krManualUpdate>(rumble, step);
    krEntityCamera& camera = rig.game.AddCamera({1.0f, 0.0f, 0.0f, 0.0f});
    krCameraRumble bare(rig.game);
    krSendMessage<krManualUpdate>(bare, step);
    EXPECT_EQ(camera.effectRumblePosition, 0.0f);
    EXPECT_EQ(camera.effectRumbleRotation, 0.0f);
}
} // namespace

namespace
{
// The demo's crate shakes the cameras near it where it breaks.
TEST(krCameraRumbleTest, TheDemoCrateRumbles)
{
    EffectRig rig;
    std::ifstream in(krSourcePath("demo/data/FX/CrateExplode.XML"), std::ios::binary);
    rig.Put("FX\\CrateExplode.XML", std::string(std::istreambuf_iterator<char>(in), {}));
    krEntityCamera& camera = rig.game.AddCamera({10.0f, 0.0f, 0.0f, 0.0f});
    krEffectSystem* effect = rig.Spawn("FX\\CrateExplode.XML");
    const krCameraRumble* rumble = rig.PartOf<krCameraRumble>(*effect);
    ASSERT_TRUE(rumble);
    EXPECT_EQ(std::max(rumble->posRange, rumble->rotRange), 30.0f);
    rig.Step();
    EXPECT_GT(camera.effectRumblePosition, 0.0f);
}
} // namespace
