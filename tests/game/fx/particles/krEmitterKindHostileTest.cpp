// Hostile settings of the spark, decal and effect emitters and their
// containers, in one table: each row reads its settings and checks that the
// result is safe and reported where the reader reports.
#include "engine/core/math/krRandom.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/carattach/krMeshObjectKinds.h"
#include "game/fx/mesh/krEffectEmitter.h"
#include "game/fx/mesh/krEmitterEffect.h"
#include "game/fx/mesh/krMeshEffectParts.h"
#include "game/fx/particles/krDecalContainer.h"
#include "game/fx/particles/krDecalEmitter.h"
#include "game/fx/particles/krSparkContainer.h"
#include "game/fx/particles/krSparkEmitter.h"
#include "tests/game/fx/particles/krKindTestFeed.h"
#include "tests/game/fx/particles/krPoolTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace
{
// A level with one static box (top at y 1), the pool and emitter rows.
struct HostileKindRig : PoolRig
{
    // Builds a 512 by 512 physics space with one box at x 10, z 10. The box collides with every
    // category, so decal probes can hit it. The world is handed to the game so emitters can reach
    // it.
    HostileKindRig()
    {
        RegisterMeshEffectParts();
        RegisterMeshObjectKinds();
        const krVertex bounds[2] = {{0, 0, 0}, {512, 0, 512}};
        world.CreateSpace(bounds, 2);
        box.SetPosition({10, 0, 10});
        box.SetCategoryBits(1);
        box.SetCollideBits(0xFFFFFFFFu);
        world.AddGeometry(&box);
        game.physicsWorld = &world;
    }
    ~HostileKindRig()
    {
        // The box is detached while both it and the world are still alive, since members are
        // destroyed only after this body runs.
        world.RemoveGeometry(&box);
        RegisterEffectPartMaker("Emitter", nullptr);
    }
    krSparkContainer* Sparks(const std::string& count)
    {
        // The count is pasted in as raw text, so rows can feed negative, non-numeric or huge
        // values.
        return Pool<krSparkContainer>("<FX><SparkContainer Name=\"Sparks\" MaxSparks=\"" + count +
                                      "\"/></FX>");
    }
    krDecalContainer* Decals(const std::string& count)
    {
        return Pool<krDecalContainer>("<FX><DecalContainer Name=\"Marks\" Count=\"" + count + "\"/></FX>");
    }
    // A decal kind bound to "Marks" with that radius, thrown down at x 10, z 10
    // from that height; 1 when the probe hit and a decal was asked for.
    int32_t DecalsAfterProbe(const std::string& radius, float height, const krVertex& velocity = {0, -1, 0})
    {
        // The "Marks" pool is created first so the kind's Container setting finds it.
        Decals("8");
        krDecalEmitter kind(game);
        FeedKind(kind, "DecalEmitter", {{"Container", "Marks"}, {"Radius", radius}});
        kind.Spawn(&scene, {10, height, 10}, {}, velocity, {});
        // kNoContact means the probe found no surface.
        return kind.nearestDistanceSquared != krDecalEmitter::kNoContact ? 1 : 0;
    }

    krPhysicsWorld world;
    krBoxGeometry box{{4, 1, 4}};
};

struct HostileKindRow
{
    const char* name;
    std::function<void(HostileKindRig&)> check;
};

// The spark pool keeps no ring for any of these (below 2 it could hold
// nothing) and says so once; decals refuse only the sizes counted.
void PoolSize(HostileKindRig& rig, const char* count, size_t capacity, int refusals)
{
    krSparkContainer* sparks = rig.Sparks(count);
    // The spark pool is asked to hold a spark it has no ring for, and its size must stay 0.
    EXPECT_EQ(sparks->GetRing().Capacity(), 0u);
    sparks->AddSpark({});
    EXPECT_EQ(sparks->GetRing().Size(), 0u);
    krDecalContainer* decals = rig.Decals(count);
    EXPECT_EQ(decals->GetCapacity(), capacity);
    // The spark pool refuses once in every row, and the decal pool adds only the refusals that row
    // counts.
    EXPECT_EQ(rig.console.Count(u"refused"), 1 + refusals);
}

const HostileKindRow kHostileKindRows[] = {
    {"MaxSparks and Count -1", [](HostileKindRig& rig) { PoolSize(rig, "-1", 0, 1); }},
    {"MaxSparks and Count 0", [](HostileKindRig& rig) { PoolSize(rig, "0", 0, 0); }},
    {"MaxSparks and Count abc", [](HostileKindRig& rig) { PoolSize(rig, "abc", 0, 0); }},
    {"MaxSparks and Count 1e12 (the number's lead)",
     [](HostileKindRig& rig) { PoolSize(rig, "1e12", 1, 0); }},
    {"MaxSparks and Count beyond the cap", [](HostileKindRig& rig) { PoolSize(rig, "99999999", 0, 1); }},
    {"Radius 0 probes nothing", [](HostileKindRig& rig) { EXPECT_EQ(rig.DecalsAfterProbe("0", 1.5f), 0); }},
    {"Radius -1 probes nothing", [](HostileKindRig& rig) { EXPECT_EQ(rig.DecalsAfterProbe("-1", 1.5f), 0); }},
    {"Radius nan keeps the length 1",
     [](HostileKindRig& rig)
     {
         EXPECT_EQ(rig.DecalsAfterProbe("nan", 1.5f), 1);
         EXPECT_EQ(rig.DecalsAfterProbe("nan", 2.5f), 0);
     }},
    {"a probe from inside the box", [](HostileKindRig& rig) { rig.DecalsAfterProbe("2", 0.0f); }},
    {"a probe along a NaN velocity",
     [](HostileKindRig& rig)
     {
         const float nan = std::numeric_limits<float>::quiet_NaN();
         EXPECT_EQ(rig.DecalsAfterProbe("2", 1.5f, {nan, nan, nan}), 0);
     }},
    {"Width and TTL inf keep their defaults",
     [](HostileKindRig& rig)
     {
         krSparkContainer* sparks = rig.Sparks("4");
         krSparkEmitter kind(rig.game);
         FeedKind(kind, "SparkEmitter", {{"Container", "Sparks"}});
         // Width is given an inverted infinite range and TTL an infinite maximum. Every spark must
         // still come out with width 0 and a finite lifetime.
         FeedKind(kind, "Width", {{"Min", "inf"}, {"Max", "-inf"}});
         FeedKind(kind, "TTL", {{"Min", "0.5"}, {"Max", "inf"}});
         kind.Spawn(&rig.scene, {}, {}, {}, {});
         sparks->GetRing().ForEach(
             [](const krSparkRecord& s)
             {
                 EXPECT_EQ(s.width, 0.0f);
                 EXPECT_TRUE(std::isfinite(s.lifetime));
             });
     }},
    {"FileName stepping up, absolute, or matching nothing",
     [](HostileKindRig& rig)
     {
         krEffectEmitter kind(rig.game);
         // The four names step up a directory, start at the root, start at a drive, or match no
         // file. None of them yields a name, and only the last is reported as not found.
         FeedKind(kind, "EffectEmitter",
                  {{"FileName", "..\\*"},
                   {"FileName", "/etc/*"},
                   {"FileName", "C:\\FX\\*"},
                   {"FileName", "FX\\No*.xml"}});
         EXPECT_TRUE(kind.names.empty());
         EXPECT_EQ(rig.console.Count(u"FX\\No*.xml not found"), 1);
         kind.Spawn(&rig.scene, {}, {}, {}, {});
         EXPECT_TRUE(rig.All<krEmitterEffect>().empty());
     }},
    {"an EffectEmitter whose file names itself",
     [](HostileKindRig& rig)
     {
         // The effect's file pattern matches its own file, so each spawned effect would try to
         // throw copies of itself.
         rig.Put("FX\\Self.xml", R"(<FX><EffectEmitter FileName="FX\Self*.xml" SpawnFreq0="0.01")"
                                 R"( SpawnFreq1="0.01"><TTL Min="1" Max="1"/></EffectEmitter></FX>)");
         rig.Spawn("FX\\Self.xml");
         // Sixteen steps of 0.25 s make 4 s, well past the 1 s TTL. By then every effect has gone,
         // and the refused child has been reported once.
         for (int i = 0; i < 16; ++i)
             rig.WorldStep(0.25f);
         EXPECT_EQ(rig.All<krEmitterEffect>().size(), 0u) << "all lived out their lifetime";
         EXPECT_EQ(rig.console.Count(u"Child effect not thrown"), 1);
     }},
};

TEST(krEmitterKindHostileTest, HostileSettingsAreSafe)
{
    for (const HostileKindRow& row : kHostileKindRows)
    {
        SCOPED_TRACE(row.name);
        // A fresh rig for each row, so pools and console counts do not carry over from one row to
        // the next.
        HostileKindRig rig;
        row.check(rig);
    }
}
} // namespace
