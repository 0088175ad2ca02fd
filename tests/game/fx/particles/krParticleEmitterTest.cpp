// Particle containers and emitters: the pool's ring and clock, the spawn
// accumulator step by step, the record an emitter fills, the distance gate
// and amount variable, and hostile settings.
#include "game/fx/particles/krParticleEmitter.h"
#include "engine/core/math/krRandom.h"
#include "engine/video/krAnimatedTexture.h"
#include "game/fx/particles/krParticleContainer.h"
#include "game/fx/particles/krQuadContainer.h"
#include "game/fx/particles/krScreenParticleContainer.h"
#include "tests/game/fx/particles/krEffectRendererRig.h"
#include "tests/game/fx/particles/krPoolTestRig.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
using Pools = krContainerRegistry<krParticleContainer>;

struct ParticleRig : PoolRig
{
    // The global effect's pool "Smoke" of that many particles, in the scene.
    krParticleContainer* Pool(int32_t count)
    {
        return PoolRig::Pool<krParticleContainer>("<FX><ParticleContainer Name=\"Smoke\" MaxParticles=\"" +
                                                  std::to_string(count) + "\"/></FX>");
    }
};

// The number of particles live in the pool's ring.
size_t Live(const krParticleContainer& pool)
{
    return pool.GetRing().Size();
}

TEST(krParticleEmitterTest, TenPerSecondSpawnInEverySixthStep)
{
    ParticleRig rig;
    // Sixty-five slots hold 64 particles, more than the ten this test spawns.
    krParticleContainer* pool = rig.Pool(65);
    rig.Put("FX\\Puff.xml", R"(<FX><ParticleEmitter Container="Smoke" SpawnFreq0="10" SpawnFreq1="10">)"
                            R"(<TTL Min="1" Max="1"/><Size x="1" y="1"/></ParticleEmitter></FX>)");
    rig.Spawn("FX\\Puff.xml");
    std::vector<int> steps;
    const float dt = 1.0f / 60.0f;
    // Sixty steps of 1/60 s make one second. The first step spawns, then one more every six steps,
    // giving ten spawns from step 1 to step 55.
    for (int step = 1; step <= 60; ++step)
    {
        const size_t before = Live(*pool);
        rig.WorldStep(dt);
        if (Live(*pool) > before) steps.push_back(step);
    }
    EXPECT_EQ(steps, (std::vector<int>{1, 7, 13, 19, 25, 31, 37, 43, 49, 55}));
}

TEST(krParticleEmitterTest, ThePoolHoldsOneLessThanItsSlotsAndRetiresByTicks)
{
    ParticleRig rig;
    // Five hundred slots hold 499. The 600 adds keep overwriting the oldest entry, so the ring
    // stays full.
    krParticleContainer* pool = rig.Pool(500);
    krParticleRecord record;
    record.lifetime = 240;
    record.size[0] = 3.0f;
    record.size[1] = 4.0f;
    for (int i = 0; i < 600; ++i)
        pool->AddParticle(record);
    EXPECT_EQ(Live(*pool), 499u);
    pool->GetRing().ForEach([](const krParticleRecord& p) { EXPECT_FLOAT_EQ(p.cullRadius, 5.0000181f); });
    struct Clock
    {
        int32_t multiplier;
        int32_t ticks;
    };
    // A multiplier of 0 or less counts as 1; above 8 the clock stands still.
    for (const Clock c : {Clock{1, 8}, Clock{2, 4}, Clock{0, 8}, Clock{-3, 8}, Clock{9, 0}})
    {
        // A fresh container is used so the clock starts at zero and one update shows a single
        // step.
        krParticleContainer fresh(rig.game);
        krUpdateData update{};
        update.speedMultiplier = c.multiplier;
        krSendMessage<krUpdate>(fresh, update);
        EXPECT_EQ(fresh.GetClock(), c.ticks) << c.multiplier;
    }
    // Born at tick 0 with 240 ticks: alive while the clock is at most 240.
    for (int step = 0; step < 30; ++step)
        rig.WorldStep(1.0f / 60.0f);
    EXPECT_EQ(Live(*pool), 499u);
    // Thirty steps of 8 ticks bring the clock to 240, where the particles still live. The 31st
    // step makes it 248, past their lifetime.
    rig.WorldStep(1.0f / 60.0f);
    EXPECT_EQ(Live(*pool), 0u);
}

TEST(krParticleEmitterTest, TheRecordCarriesTheEmittersSettingsAndDrawsInOrder)
{
    ParticleRig rig;
    krParticleContainer* pool = rig.Pool(8);
    rig.Put(
        "FX\\Full.xml",
        R"(<FX><ParticleEmitter Container="Smoke"><Pos Emitter="Sphere" Min="2" Max="2" OffsetY="1"/>)"
        R"(<Vel Emitter="Sphere" Min="5" Max="5"/><Gravity y="-9"/><Color0 r="0.5"/><Fade Curve="2"/>)"
        R"(<Roll Start0="1" Start1="1" Speed0="2" Speed1="2"/><TTL Min="0.5" Max="0.5"/>)"
        R"(<Size x="1" y="2"/><Grow Start0="3" Start1="3" Speed0="4" Speed1="4"/></ParticleEmitter></FX>)");
    rig.Spawn("FX\\Full.xml", {10.0f, 0.0f, 0.0f, 0.0f});
    // Seeding after the spawn makes the first update draw from seed 1. The position therefore
    // matches the shape test's sphere sample, with OffsetY 1 added to y and the spawn's x 10 added
    // in world space.
    SeedRandom(1);
    rig.WorldStep(0.25f);
    ASSERT_EQ(Live(*pool), 1u);
    pool->GetRing().ForEach(
        [](const krParticleRecord& p)
        {
            EXPECT_NEAR(p.localPosition[0], 1.9601682f, 1e-5f);
            EXPECT_NEAR(p.localPosition[1], 1.015410948f, 1e-5f);
            EXPECT_NEAR(p.worldPosition[0], 11.9601682f, 1e-5f);
            EXPECT_NEAR(p.velocity[0], 4.9003992f, 1e-5f);
            EXPECT_EQ(p.gravity[1], -9.0f);
            EXPECT_EQ(p.colour0[0], 0.5f);
            EXPECT_EQ(p.colour1[0], 1.0f);
            EXPECT_EQ(p.textureExtent[0], 1.0f);
            EXPECT_EQ(p.fadeCurve, 2.5f);
            EXPECT_EQ(p.rollStart, 1.0f);
            EXPECT_EQ(p.rollSpeed, 2.0f);
            // A TTL of 0.5 s gives 240 ticks, which is 480 ticks per second.
            EXPECT_EQ(p.lifetime, 240);
            EXPECT_EQ(p.growStart, 3.0f);
            EXPECT_EQ(p.growSpeed, 4.0f);
            EXPECT_EQ(p.size[1], 2.0f);
        });
}

// Each further particle of one update starts 1/120 s further along the
// emitter's motion.
TEST(krParticleEmitterTest, ParticlesOfOneUpdateSpreadAlongTheEmittersMotion)
{
    ParticleRig rig;
    krParticleContainer* pool = rig.Pool(16);
    rig.Put("FX\\Trail.xml", R"(<FX><ParticleEmitter Container="Smoke" SpawnFreq0="30" SpawnFreq1="30">)"
                             R"(<TTL Min="1" Max="1"/></ParticleEmitter></FX>)");
    krEffectSystem* effect = rig.Spawn("FX\\Trail.xml");
    krUpdateOrientationData moving{};
    moving.transform = krMatrix34::Identity;
    // At 120 units a second the emitter moves one unit in 1/120 s, so the three particles sit at x
    // 0, 1 and 2.
    moving.velocity = {120.0f, 0.0f, 0.0f, 0.0f};
    krSendMessage<krUpdateOrientation>(*effect, moving);
    // 0.09 s at 30 a second: three particles in the one update.
    rig.WorldStep(0.09f);
    std::vector<float> x;
    pool->GetRing().ForEach([&](const krParticleRecord& p) { x.push_back(p.worldPosition[0]); });
    EXPECT_EQ(x, (std::vector<float>{0.0f, 1.0f, 2.0f}));
}

// Without its container an emitter adds nothing but draws its random numbers
// as it would with it, so that a seeded run stays in step.
TEST(krParticleEmitterTest, WithoutItsContainerAnEmitterStillDraws)
{
    std::vector<int32_t> next;
    // Both runs use the same seed. The first random number drawn after the update must match, so
    // the missing container changes nothing about the draws.
    for (const std::string container : {"Smoke", "Nowhere"})
    {
        ParticleRig rig;
        krParticleContainer* pool = rig.Pool(64);
        rig.Put("FX\\Puff.xml",
                "<FX><ParticleEmitter Container=\"" + container +
                    R"(" SpawnFreq0="20" SpawnFreq1="40"><Pos Emitter="Sphere" Min="1" Max="2"/>)"
                    R"(<Roll Start0="0" Start1="1"/><TTL Min="1" Max="2"/></ParticleEmitter></FX>)");
        rig.Spawn("FX\\Puff.xml");
        SeedRandom(5);
        rig.WorldStep(0.25f);
        next.push_back(RandomInt());
        EXPECT_EQ(Live(*pool) > 0, container == "Smoke") << container;
    }
    EXPECT_EQ(next[0], next[1]);
}

// Animated: each particle draws with an instance of its own of the pool's
// animation, 2 x RandomFloat(0, 1) seconds in, drawn after the grow speed and
// before the spawn interval; the instance goes when its particle does. A pool
// whose texture is not animated takes the particle as it stands, the draw made.
TEST(krParticleEmitterTest, AnimatedParticlesTakeInstancesOfTheirOwnAtARandomTime)
{
    EffectRendererRig device;
    krt::File animation;
    animation.version = 1;
    for (int32_t i = 0; i < 4; ++i)
    {
        // Four frames, each shown for 0.5 s.
        animation.frames.push_back(krt::MakeFrame(krt::DrawPattern(8, 8, 2, 0xFFFFFFFFu, 0xFF000000u), 0, 0));
        animation.sequence.push_back({i, 0.5f});
    }
    const std::vector<uint8_t> bytes = krt::Write(animation);
    device.textures.Put(u"Textures\\Anim.KRT", std::string(bytes.begin(), bytes.end()));
    // 0.25 s at 10 a second: three particles, each with five draws of its
    // look, the animation time and the interval.
    SeedRandom(3);
    // Repeats the emitter's draw order from seed 3 and keeps the animation time drawn for each
    // particle.
    std::vector<float> times;
    for (int particle = 0; particle < 3; ++particle)
    {
        for (int look = 0; look < 5; ++look)
            RandomFloat(0.0f, 1.0f);
        times.push_back(2.0f * RandomFloat(0.0f, 1.0f));
        RandomFloat(0.0f, 1.0f);
    }
    // The random number that should come next once the emitter has made its three particles.
    const int32_t next = RandomInt();
    // The number of live animated textures before any pool exists, used as the baseline for the
    // counts below.
    const size_t before = LiveAnimatedTextures().size();
    for (const std::string texture : {"Anim", "Fade"})
    {
        SCOPED_TRACE(texture);
        ParticleRig rig;
        krParticleContainer* pool = rig.PoolRig::Pool<krParticleContainer>(
            R"(<FX><ParticleContainer Name="Smoke" MaxParticles="8" Texture="Textures\)" + texture +
            R"(.KRT"/></FX>)");
        rig.Put("FX\\Anim.xml", R"(<FX><ParticleEmitter Container="Smoke" Animated="1" SpawnFreq0="10" )"
                                R"(SpawnFreq1="10"><TTL Min="1" Max="1"/></ParticleEmitter></FX>)");
        rig.Spawn("FX\\Anim.xml");
        SeedRandom(3);
        rig.WorldStep(0.25f);
        // Both textures consume the same draws, so the random stream ends in the same place.
        EXPECT_EQ(RandomInt(), next);
        ASSERT_EQ(Live(*pool), 3u);
        if (texture == "Fade")
        {
            pool->GetRing().ForEach([](const krParticleRecord& p) { EXPECT_EQ(p.texture, nullptr); });
            continue;
        }
        // The pool's default texture is the one instance shared by the pool, not owned by any
        // particle.
        auto* shared = static_cast<krAnimatedTextureInstance*>(pool->GetDefaultTexture());
        std::vector<krTexture*> seen;
        pool->GetRing().ForEach(
            [&](const krParticleRecord& p)
            {
                ASSERT_NE(p.texture, nullptr);
                ASSERT_EQ(p.texture->GetType(), krTexture::kAnimatedKind);
                const auto* own = static_cast<const krAnimatedTextureInstance*>(p.texture);
                // A new instance advanced by the particle's drawn time must agree with the
                // particle's own frame index and time.
                std::unique_ptr<krAnimatedTextureInstance> expected(shared->Animation->NewInstance());
                expected->Advance(times[seen.size()]);
                EXPECT_EQ(own->Index, expected->Index);
                EXPECT_EQ(own->Time, expected->Time);
                EXPECT_NE(p.texture, shared);
                seen.push_back(p.texture);
            });
        EXPECT_EQ(std::set<krTexture*>(seen.begin(), seen.end()).size(), 3u);
        // The shared instance and one per particle make four more than the baseline.
        EXPECT_EQ(LiveAnimatedTextures().size(), before + 4);
        // Born at tick 0 with 480 ticks: retired at the 61st update.
        krUpdateData update = EffectRig::UpdateOf(1.0f / 60.0f);
        for (int step = 0; step < 61; ++step)
            krSendMessage<krUpdate>(*pool, update);
        EXPECT_EQ(Live(*pool), 0u);
        // Only the pool's shared instance remains once the particles have gone.
        EXPECT_EQ(LiveAnimatedTextures().size(), before + 1);
    }
}

TEST(krParticleEmitterTest, NothingSpawnsWithoutAPlayerNearOrAnAmount)
{
    ParticleRig rig;
    krParticleContainer* pool = rig.Pool(8);
    // The first emitter is limited by spawn distance and the second needs the amount variable
    // "Puff", so neither spawns until its condition is met.
    rig.Put("FX\\Gated.xml",
            R"(<FX><ParticleEmitter Container="Smoke" MaxSpawnDistance="50"/>)"
            R"(<ParticleEmitter Container="Smoke" AmountVar="Puff"><TTL Min="100" Max="100"/>)"
            R"(</ParticleEmitter></FX>)");
    krEffectSystem* effect = rig.Spawn("FX\\Gated.xml", {50.0f, 0.0f, 0.0f, 0.0f});
    for (int step = 0; step < 8; ++step)
        rig.WorldStep(0.25f);
    EXPECT_EQ(Live(*pool), 0u);
    krUpdateEffectVarData puff{int32_t(krString(u"Puff").Hash()), u"2"};
    // Setting "Puff" to 2 lets the second emitter add one particle in the next step.
    krSendMessage<krUpdateEffectVar>(*effect, puff);
    rig.WorldStep(0.25f);
    EXPECT_EQ(Live(*pool), 1u);
    // With no player slots left, eight more steps must add nothing to the pool.
    rig.game.slots = 0;
    for (int step = 0; step < 8; ++step)
        rig.WorldStep(0.25f);
    EXPECT_EQ(Live(*pool), 1u) << "no player, no spawn";
}

// The same settings on the particle, quad and screen-particle pools: COUNT
// stands for the pool's count attribute.
TEST(krParticleEmitterTest, HostileSettingsNeitherCrashNorHang)
{
    struct Case
    {
        std::string attributes;
        // A fragment that must appear in the console at least once.
        const char16_t* line; // null: none
    };
    const std::vector<Case> cases = {
        {R"(COUNT="-1")", u"refused"},
        {R"(COUNT="0")", nullptr},
        {R"(COUNT="1")", nullptr},
        {R"(COUNT="abc")", nullptr},
        {R"(COUNT="4294967296")", u"refused"},
        {R"(COUNT="9" SpawnFreq0="-5")", u"no rate"},
        {R"(COUNT="9" SpawnFreq1="inf")", u"no rate"},
        {R"(COUNT="9" SpawnFreq0="1e-30" SpawnFreq1="1e30")", nullptr},
        {R"(COUNT="9" AmountVar="A")", nullptr},
    };
    struct Kind
    {
        std::string pool;
        std::string count;
    };
    for (const Kind& kind :
         {Kind{"Particle", "MaxParticles"}, Kind{"Quad", "MaxQuads"}, Kind{"ScreenParticle", "MaxParticles"}})
        for (const Case& c : cases)
        {
            std::string attributes = c.attributes;
            // Replaces the five letters of COUNT with the pool's own count attribute name.
            attributes.replace(0, 5, kind.count);
            ParticleRig rig;
            // The same attributes go on both the container and the emitter. They come with a TTL
            // range from -1 to 1e20 and a spider of zero spokes.
            rig.Put("FX\\Hostile.xml",
                    "<FX><" + kind.pool + "Container Name=\"P\" " + attributes + "/><" + kind.pool +
                        "Emitter Container=\"P\" " + attributes +
                        "><TTL Min=\"-1\" Max=\"1e20\"/><Pos Emitter=\"Spider\" Count=\"0\"/></" + kind.pool +
                        "Emitter></FX>");
            krEffectSystem* effect = rig.Spawn("FX\\Hostile.xml");
            rig.game.cars = {5};
            krUpdateEffectVarData hit{int32_t(krString(u"HitID").Hash()), u"5"};
            krSendMessage<krUpdateEffectVar>(*effect, hit);
            // The amount variable is pushed through inf, 1e9 and nan, with one update after each
            // value.
            for (const char16_t* amount : {u"inf", u"1e9", u"nan"})
            {
                krUpdateEffectVarData variable{int32_t(krString(u"A").Hash()), amount};
                krSendMessage<krUpdateEffectVar>(*effect, variable);
                rig.WorldStep(1.0f / 60.0f);
            }
            // The first permanent part of the spawned effect is the pool.
            krMessageReceiver* pool = effect->PermanentPartOf(0);
            if (kind.pool == "Quad")
            {
                const auto& ring = static_cast<krQuadContainer*>(pool)->GetRing();
                EXPECT_LE(ring.Size(), ring.Capacity()) << attributes;
                // A lifetime past a million seconds is held there; below 0 it is 0.
                ring.ForEach([](const krQuadRecord& q) { EXPECT_LE(q.lifetime, 60000000u); });
            }
            else if (kind.pool == "ScreenParticle")
            {
                const auto& ring = static_cast<krScreenParticleContainer*>(pool)->GetRenderer(0)->GetRing();
                EXPECT_LE(ring.Size(), ring.Capacity()) << attributes;
                ring.ForEach([](const krScreenParticleRecord& p) { EXPECT_LE(p.lifetime, 1e6f); });
            }
            else
            {
                const auto& ring = static_cast<krParticleContainer*>(pool)->GetRing();
                EXPECT_LE(ring.Size(), ring.Capacity()) << attributes;
                // 480000000 is a million seconds at 480 ticks per second.
                ring.ForEach([](const krParticleRecord& p) { EXPECT_LE(p.lifetime, 480000000); });
            }
            if (c.line)
            {
                EXPECT_GE(rig.console.Count(c.line), 1) << kind.pool << attributes;
            }
        }
}

TEST(krParticleEmitterTest, AnEmitterWithoutItsContainerSaysSo)
{
    for (const std::string kind : {"Particle", "Quad"})
    {
        ParticleRig rig;
        // An emitter naming a container that does not exist.
        rig.Put("FX\\Lost.xml", "<FX><" + kind + "Emitter Container=\"Nowhere\"/></FX>");
        rig.Spawn("FX\\Lost.xml");
        rig.WorldStep(0.25f);
        const std::string line = kind + "Container Nowhere not found";
        // After the spawn and one step, the missing container is reported exactly once for each
        // kind.
        EXPECT_EQ(rig.console.Count(std::u16string(line.begin(), line.end()).c_str()), 1) << kind;
    }
}
} // namespace
