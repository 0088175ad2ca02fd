// Screen-particle containers and emitters: "HitID" choosing the player whose
// view gets the particles, the spawn rule, each renderer drawn only in its
// own player's view, the record, and hostile variables.
#include "game/fx/particles/krScreenParticleEmitter.h"
#include "game/fx/particles/krScreenParticleContainer.h"
#include "tests/game/fx/particles/krPoolTestRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Four local players whose cars are 100 to 103, a "Hud" container of 16 per
// renderer, and an emitter of four a second living half a second.
struct ScreenRig : PoolRig
{
    ScreenRig()
    {
        for (int i = 1; i < 4; ++i)
            game.AddCamera({});
        game.cars = {100, 101, 102, 103};
        pool = Pool<krScreenParticleContainer>(
            R"(<FX><ScreenParticleContainer Name="Hud" MaxParticles="16" Texture="Drop.KRT"/></FX>)");
        Put("FX\\Splash.xml",
            R"(<FX><ScreenParticleEmitter Container="Hud" SpawnFreq0="4" SpawnFreq1="4"><TTL Min="0.5" Max="0.5"/>)"
            R"(<Pos Width="0" Height="0" OffsetX="0.25" OffsetY="0.5"/><Size Width="0.1" Height="0.2"/>)"
            R"(</ScreenParticleEmitter></FX>)");
        effect = Spawn("FX\\Splash.xml");
    }
    void Hit(const char16_t* id)
    {
        krUpdateEffectVarData hit{int32_t(krString(u"HitID").Hash()), id};
        krSendMessage<krUpdateEffectVar>(*effect, hit);
    }
    size_t Live(int32_t slot) { return pool->GetRenderer(slot)->GetRing().Size(); }

    krScreenParticleContainer* pool = nullptr;
    krEffectSystem* effect = nullptr;
};

TEST(krScreenParticleEmitterTest, HitIdChoosesTheViewAndTheRuleSpawnsTwoEveryOtherStep)
{
    ScreenRig rig;
    rig.WorldStep(0.25f);
    EXPECT_EQ(rig.Live(0) + rig.Live(1), 0u) << "no HitID, no particles";
    rig.Hit(u"101");
    std::vector<size_t> counts;
    for (int step = 0; step < 3; ++step)
    {
        rig.WorldStep(0.25f);
        counts.push_back(rig.Live(1));
    }
    // The first pair retires when the clock reaches its birth plus half a second.
    EXPECT_EQ(counts, (std::vector<size_t>{2, 2, 2}));
    EXPECT_EQ(rig.Live(0), 0u);
    rig.pool->GetRenderer(1)->GetRing().ForEach(
        [](const krScreenParticleRecord& p)
        {
            EXPECT_EQ(p.x, 0.25f);
            EXPECT_EQ(p.y, 0.5f);
            EXPECT_EQ(p.size[1], 0.2f);
            EXPECT_EQ(p.lifetime, 0.5f);
        });

    krSignalData reset;
    krSendMessage<krGameReset>(*rig.pool, reset);
    EXPECT_EQ(rig.Live(1), 0u);
}

// Players after the second have no renderer; text, 0 and a car that is no
// player's leave the slot unchosen.
TEST(krScreenParticleEmitterTest, AHitBeyondTheTwoRenderersOrOfNoPlayerSpawnsNothing)
{
    for (const char16_t* id : {u"102", u"103", u"abc", u"0", u"555", u""})
    {
        ScreenRig rig;
        rig.Hit(id);
        for (int step = 0; step < 4; ++step)
            rig.WorldStep(0.25f);
        EXPECT_EQ(rig.Live(0) + rig.Live(1), 0u)
            << std::string(id, id + std::char_traits<char16_t>::length(id));
    }
    ScreenRig rig;
    rig.game.slots = 0;
    rig.Hit(u"100");
    rig.WorldStep(0.25f);
    EXPECT_EQ(rig.Live(0), 0u) << "no player slots";
}
} // namespace
