// The demo's smoke: the level's global effect declares the pools and the
// crate's explosion puffs smoke into "Smoke" until its emitter's life is over.
#include "game/fx/particles/krParticleContainer.h"
#include "game/fx/particles/krQuadContainer.h"
#include "tests/game/fx/particles/krPoolTestRig.h"
#include "tests/support/krSourceRoot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{
std::string DemoSmokeFile(const char* path)
{
    std::ifstream in(krSourcePath(std::string("demo/data/") + path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(krDemoSmokeTest, TheCratesExplosionPuffsSmokeIntoTheGlobalPool)
{
    PoolRig rig;
    rig.Put("FX\\CrateExplode.XML", DemoSmokeFile("FX/CrateExplode.XML"));
    auto* smoke = rig.Pool<krParticleContainer>(DemoSmokeFile("Misc/GlobalFX.xml"));
    EXPECT_EQ(smoke->GetName().ToUtf8(), "Smoke");
    EXPECT_NE(krContainerRegistry<krQuadContainer>::Find(rig.game, krString(u"Glow").Hash()), nullptr);
    rig.Spawn("FX\\CrateExplode.XML");
    for (int step = 0; step < 60; ++step)
        rig.WorldStep(1.0f / 60.0f);
    // Forty a second for half a second, each living at least a second.
    EXPECT_NEAR(double(smoke->GetRing().Size()), 20.0, 1.0);
}
} // namespace
