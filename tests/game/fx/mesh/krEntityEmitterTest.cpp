// The entity emitter: its spawn rate step by step, the gate of the local
// players' cameras, where and how each spawn is placed, what reaches its kind,
// and hostile definitions.
#include "tests/game/fx/mesh/krMeshEffectRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// The ears kind records every spawn the emitter asks for, so spawns can be counted step by step.
struct EntityEmitterRig : MeshEffectRig
{
    // The emitter of the file, spawned; spawns per step for `steps` steps of 0.25 s.
    std::vector<size_t> Counts(const std::string& emitter, int steps, const std::string& variable = "")
    {
        // Each call rewrites the same file; counts are differences per step, so a second call on
        // one rig counts only its own spawns.
        Put("FX\\Ear.xml", "<FX>" + emitter + "</FX>");
        krEffectSystem* effect = Spawn("FX\\Ear.xml");
        if (!variable.empty())
        {
            const krString value = krString::FromUtf8(variable.c_str());
            // The value is sent under the hash of "Fade", the name the cases give AmountVar.
            krUpdateEffectVarData data{int32_t(krString(u"Fade").Hash()), value.CStr()};
            krSendMessage<krUpdateEffectVar>(*effect, data);
        }
        std::vector<size_t> counts;
        for (int i = 0; i < steps; ++i)
        {
            const size_t before = ears.spawns.size();
            Step(0.25f);
            counts.push_back(ears.spawns.size() - before);
        }
        return counts;
    }

    krSpawnEarKind ears;
};

TEST(krEntityEmitterTest, TheAccumulatorSpawnsOnTheRateAndItsEdges)
{
    const struct
    {
        const char* emitter;
        const char* variable;
        // Spawns in each 0.25 s step, in order; its size sets how many steps are run.
        std::vector<size_t> counts;
        // A console line expected exactly once, or null when no line is checked.
        const char16_t* line;
    } cases[] = {
        {R"(<SpawnEarEmitter/>)", "", {1, 0, 0, 0, 1}, nullptr},
        {R"(<SpawnEarEmitter SpawnFreq0="4" SpawnFreq1="4"/>)", "", {2, 0, 2}, nullptr},
        // An amount variable never set spawns nothing; 2 doubles the rate.
        {R"(<SpawnEarEmitter AmountVar="Fade"/>)", "", {0, 0, 0, 0, 0}, nullptr},
        {R"(<SpawnEarEmitter AmountVar="Fade"/>)", "2", {1, 0, 1, 0}, nullptr},
        // A rate of 0 makes an infinite interval: one spawn, then never again.
        {R"(<SpawnEarEmitter SpawnFreq0="0"/>)", "", {1, 0, 0, 0, 0, 0}, nullptr},
        {R"(<SpawnEarEmitter SpawnFreq0="inf"/>)", "", {0, 0}, u"SpawnFreq inf is no rate"},
        {R"(<SpawnEarEmitter SpawnFreq1="-1"/>)", "", {0, 0}, u"SpawnFreq -1 is no rate"},
        // Runaway rates spawn 256 a step and drop the rest of their debt.
        {R"(<SpawnEarEmitter SpawnFreq0="1e9" SpawnFreq1="1e9"/>)", "", {256, 256}, nullptr},
        {R"(<SpawnEarEmitter AmountVar="Fade" SpawnFreq0="1e6" SpawnFreq1="1e6"/>)", "1e9", {256}, nullptr},
    };
    // With no rate given, one spawn comes on the first step and the next four steps later, one a
    // second; an amount of 2 halves that wait to two steps.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.emitter);
        EntityEmitterRig rig;
        // A fresh rig per case, so neither spawns nor console lines carry over between cases.
        EXPECT_EQ(rig.Counts(c.emitter, int(c.counts.size()), c.variable), c.counts);
        if (c.line)
        {
            EXPECT_EQ(rig.console.Count(c.line), 1);
        }
    }
}

TEST(krEntityEmitterTest, OnlyACameraWithinTheDistanceOpensTheGate)
{
    const struct
    {
        std::vector<krVertex> cameras;
        size_t spawns;
    } cases[] = {
        {{{60, 0, 0, 0}, {0, 0, 61, 0}}, 0},
        {{{60, 0, 0, 0}, {0, 49, 0, 0}}, 1},
        // Without a game layer there are no players: nothing spawns.
        {{}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.cameras.size());
        EntityEmitterRig rig;
        // The rig's own cameras and slots are cleared, so only the cameras of the case count.
        rig.game.cameras.clear();
        rig.game.slots = 0;
        for (const krVertex& at : c.cameras)
            rig.game.AddCamera(at);
        // The gate needs a camera within 50: in the first case the cameras lie at 60 and 61, in
        // the second one lies at 49, which is enough.
        EXPECT_EQ(rig.Counts(R"(<SpawnEarEmitter MaxSpawnDistance="50"/>)", 1),
                  (std::vector<size_t>{c.spawns}));
    }
}

TEST(krEntityEmitterTest, SpawnsArePlacedInTheEffectsFrameWithItsMotion)
{
    const struct
    {
        const char* vel;
        krVertex velocity;
    } cases[] = {
        {R"(<Vel ObjectVelScalar="1"/>)", {1, 2, 3, 0}},
        {R"(<Vel ObjectVelScalar="3"/>)", {1, 2, 3, 0}},
        // Read as a whole number: 0.5 adds nothing.
        {R"(<Vel ObjectVelScalar="0.5"/>)", {0, 0, 0, 0}},
        {R"(<Vel/>)", {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.vel);
        EntityEmitterRig rig;
        rig.Put("FX\\Ear.xml", std::string(R"(<FX><SpawnEarEmitter><Pos OffsetX="2"/>)") + c.vel +
                                   "</SpawnEarEmitter></FX>");
        auto effectOwned = std::make_unique<krEffectSystem>(rig.game, krString(u"FX\\Ear.xml"), true);
        auto* effect = effectOwned.get();
        // A quarter turn about z, at (10, 0, 0), moving (1, 2, 3).
        krUpdateOrientationData placement{};
        const krMatrix33 turn{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
        // The effect sits at (10, 0, 0) turned a quarter about z, so the Pos offset of 2 along x
        // is turned onto y and the spawn lands at (10, 2, 0).
        placement.transform = krMatrix34::FromRotation(turn, {10, 0, 0, 0});
        placement.velocity = {1, 2, 3, 0};
        // The placement is sent before the effect joins the scene and before the step, so the
        // first spawn already uses it.
        krSendMessage<krUpdateOrientation>(*effect, placement);
        rig.scene.AddEntity(std::move(effectOwned));
        rig.Step(0.25f);
        ASSERT_EQ(rig.ears.spawns.size(), 1u);
        const krAskedSpawn& spawn = rig.ears.spawns[0];
        EXPECT_NEAR(spawn.position.x, 10.0f, 1e-4f);
        EXPECT_NEAR(spawn.position.y, 2.0f, 1e-4f);
        // A quarter turn about z is the quaternion (0, 0, sin 45°, cos 45°), about 0.7071 in z and
        // w.
        EXPECT_NEAR(spawn.orientation.z, 0.70710677f, 1e-6f);
        EXPECT_NEAR(spawn.orientation.w, 0.70710677f, 1e-6f);
        // Scalars of 1 and 3 both give the effect's own velocity of (1, 2, 3), unscaled.
        EXPECT_FLOAT_EQ(spawn.velocity.x, c.velocity.x);
        EXPECT_FLOAT_EQ(spawn.velocity.y, c.velocity.y);
        EXPECT_FLOAT_EQ(spawn.velocity.z, c.velocity.z);
    }
}

TEST(krEntityEmitterTest, TheKindHearsEveryElementAndTheOwnerAndEachCloneHasItsOwn)
{
    EntityEmitterRig rig;
    krEntityEmitter prototype(rig.game);
    krXmlParseContext context(prototype);
    const char* none[] = {nullptr};
    // Starting the element by hand with an empty attribute list is what makes the kind named by
    // the element.
    prototype.OnStartElement(context, "SpawnEarEmitter", none);
    ASSERT_NE(prototype.GetKind(), nullptr);
    // Copying the emitter gives the copy a kind of its own, not a pointer to the prototype's.
    krEntityEmitter instance(prototype);
    ASSERT_NE(instance.GetKind(), nullptr);
    EXPECT_NE(instance.GetKind(), prototype.GetKind());
    // The owner id sent to the copy reaches only the copy's kind; the prototype's stays 0.
    krUpdateEffectVarData owner{EffectVarOwnerId(), u"12"};
    krSendMessage<krUpdateEffectVar>(instance, owner);
    EXPECT_EQ(instance.GetKind()->OwnerId, 12);
    EXPECT_EQ(prototype.GetKind()->OwnerId, 0);

    EXPECT_EQ(uint32_t(krEntityEmitter::ClassId), 0x5D589E88u);
    EXPECT_TRUE(krEmitterMesh(rig.game, nullptr).IsKindOf(krAdvancedMesh::ClassId));

    // The identity placement gives the fast square root's w.
    krUpdateOrientationData identity{};
    identity.transform = krMatrix34::Identity;
    krSendMessage<krUpdateOrientation>(instance, identity);
    EXPECT_EQ(instance.placement.rotation.w, 1.0000044f);
}

TEST(krEntityEmitterTest, HostileDefinitionsMakeNoKindOrJustRead)
{
    EntityEmitterRig rig;
    // No kind of that name: the emitter runs and spawns nothing.
    EXPECT_EQ(rig.Counts(R"(<FooEmitter/>)", 2), (std::vector<size_t>{0, 0}));
    // A thousand sphere Pos elements of radius 1 in one emitter: it still spawns once in the step,
    // and the spawn lies at distance 1 from the effect.
    std::string many = "<SpawnEarEmitter>";
    for (int i = 0; i < 1000; ++i)
        many += R"(<Pos Emitter="Sphere" Min="1" Max="1"/>)";
    many += "</SpawnEarEmitter>";
    EXPECT_EQ(rig.Counts(many, 1), (std::vector<size_t>{1}));
    EXPECT_NEAR(rig.ears.spawns.back().position.Length(), 1.0f, 1e-4f);
}

} // namespace
