// The effect emitter kind and the effects it throws: the names its patterns
// list, its draws in their order, the placement and owner a thrown effect
// hears, the flight of an emitter effect, the doubled timing of its
// components, a release that happens once whether the scene iterates or not,
// and the chain limit.
#include "game/fx/mesh/krEffectEmitter.h"
#include "engine/core/math/krRandom.h"
#include "game/carattach/krMeshObjectKinds.h"
#include "game/fx/mesh/krEmitterEffect.h"
#include "game/fx/particles/krParticleContainer.h"
#include "game/fx/particles/krParticleEffectParts.h"
#include "game/fx/particles/krSparkContainer.h"
#include "tests/game/fx/mesh/krMeshEffectRig.h"
#include "tests/game/fx/particles/krKindTestFeed.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krSourceRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
struct ChildEffectRig : MeshEffectRig
{
    ChildEffectRig()
    {
        RegisterMeshObjectKinds();
        // A component that lives two seconds, and a destroy effect.
        Put("FX\\Ember1.xml", R"(<FX><Sound TTL="2"/><DestroyEffect FileName="FX\Puff.xml"/></FX>)");
        Put("FX\\Ember2.xml", R"(<FX><Sound TTL="2"/></FX>)");
        Put("FX\\Puff.xml", R"(<FX><Null TTL="1"/></FX>)");
        Put("FX\\Husk.xml", R"(<FX><DestroyEffect FileName="FX\Puff.xml"/></FX>)");
    }
    // Plain effects, then thrown ones.
    std::vector<krEffectSystem*> AllEffects() const
    {
        std::vector<krEffectSystem*> all = Effects();
        for (krEmitterEffect* thrown : All<krEmitterEffect>())
            all.push_back(thrown);
        return all;
    }
    size_t Count(const char16_t* file) const
    {
        size_t n = 0;
        for (krEffectSystem* effect : AllEffects())
            n += effect->GetFileName().EqualsW(file) ? 1 : 0;
        return n;
    }
};

TEST(krEffectEmitterTest, PatternsListEveryMatchInOrderAndReportWhatListsNothing)
{
    ChildEffectRig rig;
    krEffectEmitter kind(rig.game);
    FeedKind(kind, "EffectEmitter", {{"FileName", "FX\\Nothing*.xml"}});
    EXPECT_EQ(rig.console.Count(u"FX\\Nothing*.xml not found"), 1);
    FeedKind(kind, "EffectEmitter", {{"FileName", "FX\\Ember*.xml"}, {"FileName", "FX\\Ember1.xml"}});
    FeedKind(kind, "EffectEmitter",
             {{"FileName", "..\\*"}, {"FileName", "/etc/*"}, {"FileName", "FX\\None.xml"}});
    std::vector<std::string> names;
    for (const krString& name : kind.names)
        names.push_back(name.ToUtf8());
    EXPECT_EQ(names, (std::vector<std::string>{"FX\\Ember1.xml", "FX\\Ember2.xml", "FX\\Ember1.xml"}));
    EXPECT_EQ(rig.console.Count(u"FX\\None.xml not found"), 0) << "the list was not empty";

    // A clone keeps its names when the original goes.
    std::unique_ptr<krEntityEmitterKind> copy;
    {
        krEffectEmitter original(rig.game);
        original.names = kind.names;
        copy = original.Clone();
    }
    EXPECT_EQ(static_cast<krEffectEmitter&>(*copy).names.size(), 3u);

    // Without names nothing is drawn or thrown.
    krEffectEmitter empty(rig.game);
    SeedRandom(1);
    empty.Spawn(&rig.scene, {}, {}, {}, {});
    EXPECT_EQ(RandomInt(), 41);
    EXPECT_TRUE(rig.AllEffects().empty());
}

TEST(krEffectEmitterTest, ASpawnDrawsFileAngleSpeedAxisAndLifetimeInThatOrder)
{
    ChildEffectRig rig;
    krEffectEmitter kind(rig.game);
    FeedKind(kind, "EffectEmitter", {{"FileName", "FX\\Ember*.xml"}});
    FeedKind(kind, "Roll",
             {{"Start0", "3.1415927"}, {"Start1", "3.1415927"}, {"Speed0", "0"}, {"Speed1", "32767"}});
    FeedKind(kind, "RollX", {{"Min", "0"}, {"Max", "0"}});
    FeedKind(kind, "RollY", {{"Min", "0"}, {"Max", "0"}});
    FeedKind(kind, "RollZ", {{"Min", "0"}, {"Max", "0"}});
    FeedKind(kind, "TTL", {{"Min", "0"}, {"Max", "32767"}});
    FeedKind(kind, "Gravity", {{"y", "-10"}});
    kind.OwnerId = 42;
    SeedRandom(1);
    kind.Spawn(&rig.scene, {1, 2, 3, 0}, {}, {0, 5, 0, 0}, {7, 8, 9, 0});
    ASSERT_EQ(rig.All<krEmitterEffect>().size(), 1u);
    krEmitterEffect* child = rig.All<krEmitterEffect>()[0];
    ASSERT_TRUE(child->IsKindOf(krEmitterEffect::ClassId));
    EXPECT_TRUE(child->IsKindOf(krEffectSystem::ClassId));
    // 41 % 2 picks the second file; the speed is the third value, the
    // lifetime the tenth.
    EXPECT_EQ(child->GetFileName().ToUtf8(), "FX\\Ember2.xml");
    EXPECT_EQ(child->rollSpeed, 6334.0f);
    EXPECT_EQ(child->lifetime, 24464.0f);
    // Scales of 0 leave the axis (0, 0, -1); half a turn about it.
    EXPECT_EQ(child->rollAxis.z, -1.0f);
    EXPECT_NEAR(child->orientation.z, -1.0f, 1e-6f);
    EXPECT_NEAR(child->orientation.w, 0.0f, 1e-6f);
    EXPECT_EQ(child->gravity.y, -10.0f);
    EXPECT_EQ(child->flightAngularVelocity.z, 9.0f);
    EXPECT_EQ(child->GetChainDepth(), 0) << "thrown from outside any effect";
    // Placed and told its owner before it joined the scene.
    EXPECT_EQ(child->transform.GetTranslation().y, 2.0f);
    EXPECT_NEAR(child->transform.m[0][0], -1.0f, 1e-6f);
    EXPECT_EQ(child->velocity.y, 5.0f);
    EXPECT_EQ(child->ownerId, 42);

    kind.OwnerId = 0;
    kind.Spawn(&rig.scene, {}, {}, {}, {});
    ASSERT_EQ(rig.All<krEmitterEffect>().size(), 2u);
    EXPECT_EQ(rig.All<krEmitterEffect>()[1]->ownerId, 0);
}

TEST(krEffectEmitterTest, AThrownEffectFallsTurnsAndTellsItsPartsWhereItWas)
{
    ChildEffectRig rig;
    krEffectEmitter kind(rig.game);
    FeedKind(kind, "EffectEmitter", {{"FileName", "FX\\Ember2.xml"}});
    FeedKind(kind, "Gravity", {{"x", "0"}, {"y", "-10"}, {"z", "0"}});
    FeedKind(kind, "TTL", {{"Min", "5"}, {"Max", "5"}});
    kind.Spawn(&rig.scene, {1, 0, 3, 0}, {}, {}, {});
    krEmitterEffect* child = rig.All<krEmitterEffect>().at(0);
    const float dt = 1.0f / 60.0f;
    rig.WorldStep(dt);
    EXPECT_FLOAT_EQ(child->flightVelocity.y, -0.16666667f);
    EXPECT_FLOAT_EQ(child->position.y, -0.0027777781f);
    EXPECT_EQ(child->orientation.w, 1.0f) << "no roll speed, no turn";
    PartEar* ear = rig.PartOf<PartEar>(*child);
    ASSERT_NE(ear, nullptr);
    // The first placement it sends repeats the spawn's; components are timed
    // twice in each step, once in its update and once in its post-update.
    ASSERT_FALSE(ear->placements.empty());
    EXPECT_EQ(ear->placements.back().GetTranslation().y, 0.0f);
    EXPECT_EQ(ear->steps.size(), 2u);
    rig.WorldStep(dt);
    EXPECT_EQ(ear->steps.size(), 4u);
    EXPECT_FLOAT_EQ(ear->placements.back().GetTranslation().y, -0.0027777781f);

    // A roll about z at a quarter turn per second, one second in quarter steps.
    child->rollAxis = {0, 0, 1, 0};
    child->rollSpeed = 3.1415927f / 2;
    child->orientation = {};
    for (int i = 0; i < 4; ++i)
    {
        krUpdateData step = EffectRig::UpdateOf(0.25f);
        krSendMessage<krUpdate>(*child, step);
    }
    EXPECT_NEAR(child->orientation.z, std::sin(3.1415927f / 4), 1e-5f);
    EXPECT_NEAR(child->orientation.w, std::cos(3.1415927f / 4), 1e-5f);
}

TEST(krEffectEmitterTest, AnEffectThatReleasedItselfInItsPartTimingReleasesOnce)
{
    for (const bool iterating : {false, true})
    {
        SCOPED_TRACE(iterating ? "scene iterating" : "scene not iterating");
        ChildEffectRig rig;
        // No timed components: it releases itself while timing them, and its
        // lifetime of 0 would release it again.
        auto* husk =
            krAddToScene(rig.scene, std::make_unique<krEmitterEffect>(rig.game, krString(u"FX\\Husk.xml")));
        krUpdateData step = EffectRig::UpdateOf(0.25f);
        if (iterating) rig.scene.BeginIteration();
        krSendMessage<krUpdate>(*husk, step);
        if (iterating) rig.scene.EndIteration();
        EXPECT_EQ(rig.Count(u"FX\\Husk.xml"), 0u);
        EXPECT_EQ(rig.Count(u"FX\\Puff.xml"), 1u) << "one destroy effect";

        // One that lives on goes when its lifetime runs out, exactly once.
        auto emberOwned = std::make_unique<krEmitterEffect>(rig.game, krString(u"FX\\Ember1.xml"));
        auto* ember = emberOwned.get();
        ember->lifetime = 0.5f;
        rig.scene.AddEntity(std::move(emberOwned));
        for (int i = 0; i < 3; ++i)
        {
            if (iterating) rig.scene.BeginIteration();
            krSendMessage<krUpdate>(*ember, step);
            if (iterating) rig.scene.EndIteration();
            if (rig.Count(u"FX\\Ember1.xml") == 0) break;
        }
        EXPECT_EQ(rig.Count(u"FX\\Ember1.xml"), 0u);
        EXPECT_EQ(rig.Count(u"FX\\Puff.xml"), 2u);
    }
}

TEST(krEffectEmitterTest, AnEffectThatThrowsItselfEndsAtTheChainLimit)
{
    ChildEffectRig rig;
    // Each one throws one copy of itself in its first step, and lives on.
    rig.Put("FX\\Loop.xml", R"(<FX><EffectEmitter FileName="FX\Loop.xml" SpawnFreq0="0.01" SpawnFreq1="0.01")"
                            R"(><TTL Min="100" Max="100"/></EffectEmitter></FX>)");
    rig.Spawn("FX\\Loop.xml");
    for (int i = 0; i < 30; ++i)
        rig.WorldStep(0.25f);
    std::vector<int32_t> depths;
    for (krEffectSystem* effect : rig.AllEffects())
        depths.push_back(effect->GetChainDepth());
    EXPECT_EQ(depths, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(rig.console.Count(u"Child effect not thrown"), 1);
}
// A file that throws itself thirty times a second and starts itself again as
// the destroy effect of each copy: its family keeps to its limit with one line
// said, and the scene stops growing, so that a minute of it holds no more than
// its first seconds.
TEST(krEffectEmitterTest, AnEffectThatThrowsItselfStaysWithinItsFamilyForAMinute)
{
    ChildEffectRig rig;
    rig.Put("FX\\Swarm.xml",
            R"(<FX><EffectEmitter FileName="FX\Swarm.xml" SpawnFreq0="30" SpawnFreq1="30">)"
            R"(<TTL Min="1" Max="1"/></EffectEmitter><DestroyEffect FileName="FX\Swarm.xml"/></FX>)");
    krEffectSystem* root = rig.Spawn("FX\\Swarm.xml");
    // Each effect is itself and its emitter in the scene.
    const int32_t most = 2 * (krEffectLineage::kMaxLive + 1) + 8;
    std::vector<int32_t> entities;
    for (int second = 0; second < 60; ++second)
    {
        for (int step = 0; step < 20; ++step)
        {
            rig.WorldStep(1.0f / 20.0f);
            ASSERT_LE(rig.scene.GetEntityCount(), most) << second << " s";
        }
        entities.push_back(rig.scene.GetEntityCount());
        EXPECT_LE(root->ParentLineage().LiveInFamily(), krEffectLineage::kMaxLive);
    }
    const int32_t early = *std::max_element(entities.begin(), entities.begin() + 10);
    const int32_t late = *std::max_element(entities.begin() + 10, entities.end());
    EXPECT_LE(late, early);
    EXPECT_GT(late, krEffectLineage::kMaxLive) << "the family reached its limit";
    EXPECT_EQ(rig.console.Count(u"not thrown") + rig.console.Count(u"not started"), 1);
}

std::string DemoEmberFile(const char* path)
{
    std::ifstream in(krSourcePath(std::string("demo/data/") + path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(krEffectEmitterTest, TheDemoCrateThrowsSmokingEmbersAndACarHitThrowsSparks)
{
    ChildEffectRig rig;
    RegisterParticleEffectParts();
    for (const char* file :
         {"Misc/GlobalFX.xml", "FX/CrateExplode.XML", "FX/Ember.XML", "FX/CarCollision.XML"})
    {
        std::string path = file;
        std::replace(path.begin(), path.end(), '/', '\\');
        rig.Put(path, DemoEmberFile(file));
    }
    rig.PutDemoMeshes();
    rig.Spawn("Misc\\GlobalFX.xml", {}, false);
    auto* smoke = krContainerRegistry<krParticleContainer>::Find(rig.game, krString(u"Smoke").Hash());
    auto* sparks = krContainerRegistry<krSparkContainer>::Find(rig.game, krString(u"Sparks").Hash());
    ASSERT_NE(smoke, nullptr);
    ASSERT_NE(sparks, nullptr);
    rig.Spawn("FX\\CrateExplode.XML");
    krEffectSystem* hit = rig.Spawn("FX\\CarCollision.XML", {}, false);
    krUpdateEffectVarData fader{int32_t(krString(u"CollisionFader").Hash()), u"1"};
    krSendMessage<krUpdateEffectVar>(*hit, fader);
    for (int step = 0; step < 12; ++step)
        rig.WorldStep(1.0f / 60.0f);
    EXPECT_GE(rig.All<krEmitterEffect>().size(), 5u);
    EXPECT_GE(sparks->GetRing().Size(), 10u);
    // The crate puffs 40 a second; the embers trail puffs of their own.
    EXPECT_GT(smoke->GetRing().Size(), 12u) << smoke->GetRing().Size();
    for (int step = 0; step < 180; ++step)
        rig.WorldStep(1.0f / 60.0f);
    EXPECT_TRUE(rig.All<krEmitterEffect>().empty()) << "the embers died out";
    EXPECT_EQ(rig.console.Count(u"not found"), 0);
}
} // namespace
