#include "engine/vscript/nodes/krScriptParticles.h"
#include "tests/engine/vscript/krScriptFileFixtures.h"
#include "tests/engine/vscript/krScriptTestRig.h"

#include <array>
#include <vector>

namespace
{

using ScriptParticleNodeTest = ScriptTest;

// A particle node (record 1) with TTL ticks and its Events targets at these
// delays, each the script's call pin out "E<i>"; "Spawn" calls it, "Spawned"
// is its PinOut, "Position", "M33" and "M34" its data pins out.
XscBuilder ParticleFile(int32_t ttl, const std::vector<int32_t>& delays)
{
    XscBuilder file;
    file.ExportCallIn("Spawn", 1, 0).ExportCallOut("Spawned");
    for (size_t i = 0; i < delays.size(); ++i)
        file.ExportCallOut("E" + std::to_string(i));
    file.ExportDataOut("M34", 1, 0).ExportDataOut("M33", 1, 1).ExportDataOut("Position", 1, 2);
    XscPayload& node = file.Node("krScriptParticle");
    node.Int(int32_t(delays.size()));
    for (size_t i = 0; i < delays.size(); ++i)
        node.Int(0).Int(scriptpin::OnCall(int32_t(i) + 1)).Int(delays[i]);
    node.Ref(0, scriptpin::OnCall(0)).Int(ttl);
    return file;
}

size_t LiveParticles(krScriptMain& script)
{
    return CountScriptParticles(script.GetNodeState(1));
}

TEST_F(ScriptParticleNodeTest, EachEventComesAtItsDelayAfterTheSpawnAndTheParticleDiesAtItsTTL)
{
    struct Case
    {
        std::vector<int32_t> delays;
        std::vector<uint32_t> deliveries;
    };
    const Case cases[] = {{{}, {}}, {{0, 0, 0}, {100, 100, 100}}, {{0, 10, 30}, {100, 110, 130}}};
    for (const Case& test : cases)
    {
        const uint32_t base = scheduler.CurrentTick();
        krScriptMain& script = Load(ParticleFile(60, test.delays));
        ScriptCallLog& spawned = Hear(script, u"Spawned");
        std::vector<ScriptCallLog*> events;
        for (size_t i = 0; i < test.delays.size(); ++i)
            events.push_back(&Hear(script, krString::Format(u"E%d", int32_t(i)).CStr()));
        TickUntil(base + 100);
        Call(script, u"Spawn");
        EXPECT_EQ(spawned.Count(), 1u);
        TickUntil(base + 160);
        EXPECT_EQ(LiveParticles(script), 1u);
        Tick();
        EXPECT_EQ(LiveParticles(script), 0u);
        std::vector<uint32_t> deliveries;
        for (ScriptCallLog* log : events)
            for (uint32_t tick : log->ticks)
                deliveries.push_back(tick - base);
        EXPECT_EQ(deliveries, test.deliveries);
    }
}

// While an event is delivered the pins describe its particle; outside they
// leave the reader's value as it was.
TEST_F(ScriptParticleNodeTest, DataPinsDescribeTheParticleBeingDelivered)
{
    krScriptMain& script = Load(ParticleFile(10, {0, 0}));
    struct Seen
    {
        ScriptTest* rig;
        krScriptMain* script;
        krVertex position{9.0f, 9.0f, 9.0f, 9.0f};
        krMatrix34 pose;
        static void Look(void* seen, krScheduler&)
        {
            auto* self = static_cast<Seen*>(seen);
            self->position = self->rig->Read<krVertex>(*self->script, u"Position", krVertex{9, 9, 9, 9});
            self->pose = self->rig->Read<krMatrix34>(*self->script, u"M34");
        }
    } seen{this, &script, {9.0f, 9.0f, 9.0f, 9.0f}, {}};
    script.BindCallOut(krString(u"E1"), &seen, &Seen::Look);
    Call(script, u"Spawn");
    const krVertex outside = Read<krVertex>(script, u"Position", krVertex{9, 9, 9, 9});
    EXPECT_EQ(outside.x, 9.0f);
    Tick();
    EXPECT_EQ(seen.position.x, 0.0f);
    EXPECT_EQ(seen.position.w, 0.0f);
    EXPECT_EQ(seen.pose.m[0][0], 1.0f);
    EXPECT_EQ(seen.pose.m[1][3], 0.0f);
}

// The first particle's death moves the last into its place: the moved one's
// events still reach it, also once a new particle has taken the place it
// left; and a Call from inside a delivery that moves them all keeps the
// delivery's particle.
TEST_F(ScriptParticleNodeTest, ParticlesThatMoveKeepTheirEvents)
{
    krScriptMain& script = Load(ParticleFile(5, {0, 3, 8}));
    std::vector<ScriptCallLog*> events;
    for (const char16_t* name : {u"E0", u"E1", u"E2"})
        events.push_back(&Hear(script, name));
    Call(script, u"Spawn");
    Tick(2);
    Call(script, u"Spawn");
    Call(script, u"Spawn");
    TickUntil(10);
    ASSERT_EQ(LiveParticles(script), 2u);
    Call(script, u"Spawn");
    TickUntil(40);
    EXPECT_EQ(events[2]->Count(), 4u);
    EXPECT_EQ(LiveParticles(script), 0u);

    // Each first delivery spawns another particle: the list grows under it.
    krScriptMain& growing = Load(ParticleFile(3, {0, 1}));
    struct Respawn
    {
        ScriptTest* rig;
        krScriptMain* script;
        int left = 200;
        static void Again(void* respawn, krScheduler&)
        {
            auto* self = static_cast<Respawn*>(respawn);
            if (self->left-- > 0) self->rig->Call(*self->script, u"Spawn");
        }
    } respawn{this, &growing, 200};
    growing.BindCallOut(krString(u"E0"), &respawn, &Respawn::Again);
    ScriptCallLog& second = Hear(growing, u"E1");
    Call(growing, u"Spawn");
    Tick(10);
    EXPECT_EQ(second.Count(), 201u);
}

// A thousand targets at delays 0, -5, 100, 30 over and over: those that go
// back come at the next processed tick: after the first two, each four take
// 105 ticks.
TEST_F(ScriptParticleNodeTest, DelaysAndLifetimesThatGoBackOrFarStillEndInADeath)
{
    for (const int32_t ttl : {-1, 0, 60, INT32_MAX})
    {
        SCOPED_TRACE(ttl);
        XscBuilder file;
        file.ExportCallIn("Spawn", 1, 0).ExportCallOut("Delivered");
        XscPayload& node = file.Node("krScriptParticle");
        node.Int(1000);
        for (int i = 0; i < 1000; ++i)
            node.Int(2).Int(0).Int(std::array<int32_t, 4>{0, -5, 100, 30}[size_t(i % 4)]);
        node.NoRef().Int(ttl);
        file.Node("krScriptDummy").List({{0, scriptpin::OnCall(0)}});
        krScriptMain& script = Load(file);
        ScriptCallLog& delivered = Hear(script, u"Delivered");
        Call(script, u"Spawn");
        Tick(250 * 105 + 1);
        EXPECT_EQ(delivered.Count(), 1000u);
        // The last target came at 30 ticks after the spawn.
        Tick(30);
        if (ttl != INT32_MAX)
        {
            EXPECT_EQ(LiveParticles(script), 0u);
        }
    }
}

TEST_F(ScriptParticleNodeTest, AShutDownNodeDeliversNothingMore)
{
    krScriptMain& script = Load(ParticleFile(60, {0, 10}));
    ScriptCallLog& later = Hear(script, u"E1");
    Call(script, u"Spawn");
    Call(script, u"Spawn");
    Tick();
    krScriptMain::Destroy(&script, scheduler);
    Tick(20);
    EXPECT_EQ(later.Count(), 0u);
    EXPECT_EQ(stage.GetScriptCount(), 0u);
}

TEST_F(ScriptParticleNodeTest, ANodeSpawnsNoMoreThanItsBound)
{
    krScriptMain& script = Load(ParticleFile(INT32_MAX, {}));
    for (size_t i = 0; i <= krScriptLimits::kMaxParticles + 1; ++i)
        Call(script, u"Spawn");
    EXPECT_EQ(LiveParticles(script), krScriptLimits::kMaxParticles);
    EXPECT_EQ(console.Count(u"^1A particle node holds"), 1);
}

} // namespace
