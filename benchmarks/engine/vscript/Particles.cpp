// 10,000 live particles of a particle node, three events each (at 0, 10 and 20
// ticks after the spawn) and death after 100 ticks, over 600 ticks, beside the
// same deliveries queued as plain scheduler events: 100 spawns a tick.
#include "benchmarks/support/PairedReporter.h"
#include "engine/vscript/framework/krScriptMain.h"
#include "engine/vscript/framework/krScriptStage.h"
#include "engine/vscript/nodes/krScriptNodes.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/vscript/XscBuilder.h"

#include <array>

namespace
{

// At 100 spawns a tick for 600 ticks, each iteration makes 60,000 particles; at a lifetime of 100
// ticks, about 10,000 are alive at once.
constexpr int32_t kSpawnsPerTick = 100;
constexpr int32_t kTicks = 600;
constexpr int32_t kTtl = 100;
constexpr std::array<int32_t, 3> kDelays = {0, 10, 20};

// Bound as the "Event" call-out; it counts every delivery into `events`.
void ParticlesCount(void* counter, krScheduler&)
{
    ++*static_cast<int64_t*>(counter);
}

void ScriptParticles(benchmark::State& state)
{
    RegisterScriptNodes();
    XscBuilder file;
    file.ExportCallIn("Spawn", 1, 0).ExportCallOut("Event");
    // Each list entry calls record 0's pin 3 (the "Event" call-out) after its delay, and the Int
    // gives the lifetime in ticks.
    file.Node("krScriptParticle")
        .List({{0, 3, kDelays[0]}, {0, 3, kDelays[1]}, {0, 3, kDelays[2]}})
        .NoRef()
        .Int(kTtl);
    MemoryFileSystem files;
    files.Put(u"Particles.XSC", file.Build());
    const krString spawn(u"Spawn");
    int64_t events = 0;
    // Scheduler, stage and script are rebuilt in every iteration, inside the timed region, so no
    // queued deliveries carry over between iterations.
    for (auto _ : state)
    {
        krScheduler scheduler;
        krScriptStage stage(scheduler);
        krScriptMain* script = krScriptMain::Create();
        stage.Adopt(*script);
        script->LoadCompiledScript(krString(u"Particles.XSC"), scheduler);
        script->BindCallOut(krString(u"Event"), &events, &ParticlesCount);
        for (int32_t tick = 0; tick < kTicks; ++tick)
        {
            for (int32_t i = 0; i < kSpawnsPerTick; ++i)
                script->CallIn(scheduler, spawn);
            scheduler.Tick(1.0f / 60.0f);
        }
    }
    benchmark::DoNotOptimize(events);
    // Four deliveries a spawn (three events and a death): 600 × 100 × 4 = 240,000 items per
    // iteration, the same count as the plain side.
    state.SetItemsProcessed(state.iterations() * kTicks * kSpawnsPerTick * 4);
}

// A plain particle: its next delivery and its spawn tick.
struct PlainParticle
{
    // Shared counter incremented on every delivery.
    int64_t* events;
    // Tick at which the particle spawned; delays are measured from it.
    uint32_t spawn;
    // Index into kDelays of the delivery just made.
    size_t next;
};

// Declared ahead because PlainStep schedules itself.
void PlainStep(void* object, krScheduler& scheduler);

void PlainDie(void* object, krScheduler&)
{
    benchmark::DoNotOptimize(object);
}

void PlainStep(void* object, krScheduler& scheduler)
{
    auto* particle = static_cast<PlainParticle*>(object);
    ++*particle->events;
    // Delays count from the spawn, but ScheduleIn counts from now, so the ticks already elapsed
    // are subtracted. Example: spawned at 40, the first step runs at 40 (since 0) and schedules in
    // 10 − 0; at 50 it schedules in 20 − 10; at 60, next reaches 3, so death is scheduled in 100 −
    // 20 = 80, at tick 140.
    const uint32_t since = scheduler.CurrentTick() - particle->spawn;
    if (++particle->next < kDelays.size())
        scheduler.ScheduleIn(particle, &PlainStep, uint32_t(kDelays[particle->next]) - since);
    else
        scheduler.ScheduleIn(particle, &PlainDie, uint32_t(kTtl) - since);
}

void PlainParticles(benchmark::State& state)
{
    int64_t events = 0;
    // Each particle's record lives as long as its ticks: a ring of them.
    std::vector<PlainParticle> ring(size_t(kSpawnsPerTick) * (kTtl + 1));
    for (auto _ : state)
    {
        krScheduler scheduler;
        size_t slot = 0;
        for (int32_t tick = 0; tick < kTicks; ++tick)
        {
            for (int32_t i = 0; i < kSpawnsPerTick; ++i)
            {
                PlainParticle& particle = ring[slot++ % ring.size()];
                // Overwrites the whole record, so stale fields from the slot's earlier particle
                // never survive.
                particle = {&events, scheduler.CurrentTick(), 0};
                scheduler.ScheduleIn(&particle, &PlainStep, uint32_t(kDelays[0]));
            }
            scheduler.Tick(1.0f / 60.0f);
        }
    }
    benchmark::DoNotOptimize(events);
    state.SetItemsProcessed(state.iterations() * kTicks * kSpawnsPerTick * 4);
}

BENCHMARK(ScriptParticles)->Name("10000 live particles over 600 ticks/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(PlainParticles)
    ->Name("10000 live particles over 600 ticks/baseline")
    ->Unit(benchmark::kMillisecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
