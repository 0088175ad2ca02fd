// One step of a particle pool fed N particles a step (N = 1, 100, 10000):
// the emitter's update, the pool's advance and one cull pass over its live
// particles, beside a plain loop writing the same number of records into a
// preallocated array and the same cull pass over it (goal: a ratio of at
// most 2 at N = 10000).
#include "benchmarks/support/PairedReporter.h"
#include "game/camera/krEntityCamera.h"
#include "game/fx/particles/krParticleContainer.h"
#include "game/fx/particles/krParticleEmitter.h"
#include "tests/support/krTestRunningGame.h"

#include <string>
#include <vector>

namespace
{
class ParticleStepGame : public TestRunningGame
{
public:
    int32_t GetPlayerSlotCount() const override { return 1; }
    krEntityCamera* GetPlayerCamera(int32_t slot) const override { return slot == 0 ? &camera : nullptr; }
    mutable krEntityCamera camera{nullptr};
};

// The particles within a hundred units of the camera at the origin.
template <class Visit> int64_t ParticleStepCull(Visit&& each)
{
    int64_t seen = 0;
    each(
        [&](const krParticleRecord& p)
        {
            const float* at = p.worldPosition;
            const float reach = 100.0f + p.boundingRadius;
            seen += at[0] * at[0] + at[1] * at[1] + at[2] * at[2] < reach * reach;
        });
    return seen;
}

template <int64_t n> void OursParticleStep(benchmark::State& state)
{
    ParticleStepGame game;
    krParticleContainer pool;
    const std::string slots = std::to_string(2 * n + 2);
    const char* poolAttributes[] = {"Name", "Smoke", "MaxParticles", slots.c_str(), nullptr};
    krXmlParseContext poolContext(pool);
    pool.OnStartElement(poolContext, "ParticleContainer", poolAttributes);
    pool.OnSceneAdd();

    krParticleEmitter emitter;
    const std::string rate = std::to_string(60 * n);
    const char* emitterAttributes[] = {"Container",  "Smoke",      "SpawnFreq0", rate.c_str(),
                                       "SpawnFreq1", rate.c_str(), nullptr};
    const char* pos[] = {"Emitter", "Sphere", "Min", "0", "Max", "2", nullptr};
    const char* vel[] = {"Emitter", "Cone", "ConeMin", "1", "ConeMax", "2", "Min", "1", "Max", "2", nullptr};
    const char* ttl[] = {"Min", "0.01", "Max", "0.02", nullptr};
    krXmlParseContext emitterContext(emitter);
    emitter.OnStartElement(emitterContext, "ParticleEmitter", emitterAttributes);
    emitter.OnStartElement(emitterContext, "Pos", pos);
    emitter.OnStartElement(emitterContext, "Vel", vel);
    emitter.OnStartElement(emitterContext, "TTL", ttl);

    krManualUpdateData step{1.0f / 60.0f};
    krUpdateData update{};
    update.stepTime = 1.0f / 60.0f;
    update.stepsPerSecond = 60.0f;
    update.speedMultiplier = 1;
    for (auto _ : state)
    {
        emitter.OnManualUpdate(&step);
        pool.Update(&update);
        benchmark::DoNotOptimize(ParticleStepCull([&](auto&& visit) { pool.GetRing().ForEach(visit); }));
    }
    state.SetItemsProcessed(state.iterations() * n);
}

template <int64_t n> void BaselineParticleStep(benchmark::State& state)
{
    std::vector<krParticleRecord> records(size_t(2 * n + 2));
    krParticleRecord record;
    record.lifeTicks = 8;
    size_t next = 0;
    for (auto _ : state)
    {
        for (int64_t i = 0; i < n; ++i)
        {
            record.worldPosition[0] = float(i);
            records[next] = record;
            next = (next + 1) % records.size();
        }
        benchmark::DoNotOptimize(ParticleStepCull(
            [&](auto&& visit)
            {
                for (int64_t i = 0; i < n; ++i)
                    visit(records[size_t(i)]);
            }));
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(OursParticleStep<1>)->Name("a particle pool step of 1/ours");
BENCHMARK(BaselineParticleStep<1>)->Name("a particle pool step of 1/baseline");
BENCHMARK(OursParticleStep<100>)->Name("a particle pool step of 100/ours");
BENCHMARK(BaselineParticleStep<100>)->Name("a particle pool step of 100/baseline");
BENCHMARK(OursParticleStep<10000>)->Name("a particle pool step of 10000/ours");
BENCHMARK(BaselineParticleStep<10000>)->Name("a particle pool step of 10000/baseline");
} // namespace

RUVEX_BENCHMARK_MAIN();
