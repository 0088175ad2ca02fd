// One step of a particle pool fed N particles a step (N = 1, 100, 10000):
// the emitter's update, the pool's advance and one cull pass over its live
// particles, beside a plain loop writing the same records into a
// preallocated array and the same cull pass over it (goal: a ratio of at
// most 2 at N = 10000). The same records means the same draws: the plain loop
// samples the same shapes and draws the same numbers, so the ratio shows what
// the emitter and the pool add, not the cost of the spawn shapes' trigonometry.
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/math/krRandom.h"
#include "game/camera/krEntityCamera.h"
#include "game/fx/particles/krEmitterLook.h"
#include "game/fx/particles/krEmitterSpawn.h"
#include "game/fx/particles/krParticleContainer.h"
#include "game/fx/particles/krParticleEmitter.h"
#include "tests/support/krTestRunningGame.h"

#include <algorithm>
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
            const float reach = 100.0f + p.cullRadius;
            seen += at[0] * at[0] + at[1] * at[1] + at[2] * at[2] < reach * reach;
        });
    return seen;
}

const char* ParticleStepPos[] = {"Emitter", "Sphere", "Min", "0", "Max", "2", nullptr};
const char* ParticleStepVel[] = {"Emitter", "Cone", "ConeMin", "1", "ConeMax", "2",
                                 "Min",     "1",    "Max",     "2", nullptr};
const char* ParticleStepTtl[] = {"Min", "0.01", "Max", "0.02", nullptr};

// Room for two steps of particles, within the pool's largest size.
template <int64_t n> constexpr int64_t kParticleStepSlots = std::min<int64_t>(2 * n + 2, 16384);

template <int64_t n> void OursParticleStep(benchmark::State& state)
{
    ParticleStepGame game;
    krParticleContainer pool(game);
    const std::string slots = std::to_string(kParticleStepSlots<n>);
    const char* poolAttributes[] = {"Name", "Smoke", "MaxParticles", slots.c_str(), nullptr};
    krXmlParseContext poolContext(pool);
    pool.OnStartElement(poolContext, "ParticleContainer", poolAttributes);
    pool.OnSceneAdd();

    krParticleEmitter emitter(game);
    const std::string rate = std::to_string(60 * n);
    const char* emitterAttributes[] = {"Container",  "Smoke",      "SpawnFreq0", rate.c_str(),
                                       "SpawnFreq1", rate.c_str(), nullptr};
    krXmlParseContext emitterContext(emitter);
    emitter.OnStartElement(emitterContext, "ParticleEmitter", emitterAttributes);
    emitter.OnStartElement(emitterContext, "Pos", ParticleStepPos);
    emitter.OnStartElement(emitterContext, "Vel", ParticleStepVel);
    emitter.OnStartElement(emitterContext, "TTL", ParticleStepTtl);

    krManualUpdateData step{1.0f / 60.0f};
    krUpdateData update{};
    update.stepTime = 1.0f / 60.0f;
    update.stepsPerSecond = 60.0f;
    update.speedMultiplier = 1;
    if (pool.GetRing().Capacity() != size_t(kParticleStepSlots<n>))
        return state.SkipWithError("the pool was refused");
    emitter.OnManualUpdate(step);
    // The step's share of the rate is paid in float intervals, so one step
    // may spawn one fewer than n (10,000 spawns 9,999), the rest carried to
    // the next step; the steps still average n.
    if (pool.GetRing().Size() + 1 < size_t(std::min<int64_t>(n, kParticleStepSlots<n> - 1)))
        return state.SkipWithError("the emitter fed the pool less than a step's particles");
    for (auto _ : state)
    {
        emitter.OnManualUpdate(step);
        pool.Update(update);
        benchmark::DoNotOptimize(ParticleStepCull([&](auto&& visit) { pool.GetRing().ForEach(visit); }));
    }
    state.SetItemsProcessed(state.iterations() * n);
}

template <int64_t n> void BaselineParticleStep(benchmark::State& state)
{
    std::vector<krParticleRecord> records(size_t(kParticleStepSlots<n>));
    krEmitterPlacement placement;
    placement.ReadPos(ParticleStepPos);
    placement.ReadVel(ParticleStepVel);
    const krMatrix33 rotation = krMatrix33::Identity;
    const float lifetime[2] = {0.01f, 0.02f};
    size_t next = 0;
    for (auto _ : state)
    {
        for (int64_t i = 0; i < n; ++i)
        {
            krParticleRecord& record = records[next];
            const krEmitterPlacement::Spawned at = placement.Sample(rotation);
            std::copy_n(&at.world.x, 3, record.worldPosition);
            std::copy_n(&at.local.x, 3, record.localPosition);
            std::copy_n(&at.velocity.x, 3, record.velocity);
            record.rollStart = RandomFloat(0.0f, 0.0f);
            record.rollSpeed = RandomFloat(0.0f, 0.0f);
            record.lifetime = int32_t(DrawEmitterLifetime(lifetime) * 480.0f);
            record.growStart = RandomFloat(0.0f, 0.0f);
            record.growSpeed = RandomFloat(0.0f, 0.0f);
            next = (next + 1) % records.size();
        }
        benchmark::DoNotOptimize(ParticleStepCull(
            [&](auto&& visit)
            {
                for (size_t i = 0; i < std::min(size_t(n), records.size()); ++i)
                    visit(records[i]);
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
