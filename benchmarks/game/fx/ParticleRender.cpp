// A frame of the particle renderer with 10,000 particles: each added (its
// four vertices written into the device's buffer), the clock advanced, and
// the live range trimmed, split into texture runs and drawn, beside a plain
// loop writing the same vertex bytes into a preallocated buffer (goal: a
// ratio of at most 2). The device is the recording one with its record off.
#include "benchmarks/support/PairedReporter.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "game/fx/particles/krFastParticleRenderer.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"
#include "tests/support/krTestRunningGame.h"
#include "tests/support/krVideoTestRig.h"

#include <cstring>
#include <vector>

namespace
{
// The pool below is made one slot larger than this count, and the baseline buffer holds four
// vertices for each of those 10,001 slots.
constexpr int32_t kParticleRenderCount = 10000;

// Places particle i on a grid 100 wide, with x = i % 100 and z = i / 100, so i = 257 sits at x 57,
// z 2. Velocity, gravity, lifetime, size and fade are the same for every particle, so only the
// position differs.
krParticleRecord ParticleRenderRecord(int32_t i)
{
    krParticleRecord p;
    p.worldPosition[0] = float(i % 100);
    p.worldPosition[2] = float(i / 100);
    p.velocity[1] = 1.0f;
    p.gravity[1] = -9.8f;
    // With a lifetime of 480 the baseline's times[2] (480 / lifetime) and times[3] (lifetime /
    // 480) both come to 1.
    p.lifetime = 480;
    p.size[0] = p.size[1] = 0.5f;
    p.fadeCurve = 0.5f;
    return p;
}

void OursParticleRender(benchmark::State& state)
{
    // The three shader files are put into the test mount before the renderer and its shader are
    // set up below.
    ShaderTestMount shaders;
    shaders.files.Put(u"Shaders\\krParticle.KRS", ReadRepositoryShaderFile("krParticle.KRS"));
    shaders.files.Put(u"Shaders\\krParticle_V.vsh", ReadRepositoryShaderFile("krParticle_V.vsh"));
    shaders.files.Put(u"Shaders\\krEffectPuff_P.psh", ReadRepositoryShaderFile("krEffectPuff_P.psh"));
    TestRunningGame game;
    TestVideoWindow window;
    {
        // The device gets its 64 x 64 renderer and has its recorder turned off before the engine
        // takes it with std::move; the inner scope ends the moved-from name.
        auto device = MakeTestVideo();
        CreateTestRenderer(*device, window, 64, 64);
        device->GetDevice()->GetRecorder().SetEnabled(false);
        krEngine::Global().Init(std::move(device), nullptr, nullptr);
    }
    {
        // The renderer has its own scope, so it is destroyed before ReleaseDevices runs at the
        // end.
        krFastParticleRenderer particles{NoRunningGame()};
        particles.Init(kParticleRenderCount + 1);
        particles.SetShader(krString(u"krParticle.KRS"));
        std::vector<krParticleRecord> records;
        for (int32_t i = 0; i < kParticleRenderCount; ++i)
            records.push_back(ParticleRenderRecord(i));
        // The step is zero-initialised except for a speed multiplier of 1.
        krUpdateData step{};
        step.speedMultiplier = 1;
        krRenderContext pass;
        pass.style = GetShaderStyleId(krString(u"RenderWorldPostAlpha"));
        pass.passBit = 1;
        // The setup is checked before timing: any other ring capacity, or a null shader, means
        // Init or SetShader was refused, and the run is reported as an error instead of timed.
        if (particles.GetRing().Capacity() != size_t(kParticleRenderCount + 1) || !particles.GetShader())
            state.SkipWithError("the pool or its shader was refused");
        for (auto _ : state)
        {
            for (const krParticleRecord& p : records)
                particles.AddParticle(p);
            particles.Update(step);
            particles.Render(pass);
        }
        // Reading the batch count after the loop keeps the render work observable.
        benchmark::DoNotOptimize(particles.GetBatches().size());
    }
    // Runs only after the renderer's scope has closed.
    krEngine::Global().ReleaseDevices();
    // Items are iterations × 10,000 in both cases, so both rates are per particle.
    state.SetItemsProcessed(state.iterations() * kParticleRenderCount);
}

void BaselineParticleRender(benchmark::State& state)
{
    std::vector<krParticleRecord> records;
    for (int32_t i = 0; i < kParticleRenderCount; ++i)
        records.push_back(ParticleRenderRecord(i));
    // 4 × 10,001 = 40,004 vertices are allocated once, outside the timed loop; each iteration
    // rewrites the first 40,000 from the start.
    std::vector<krParticleVertex> buffer(size_t(4 * (kParticleRenderCount + 1)));
    for (auto _ : state)
    {
        krParticleVertex* out = buffer.data();
        for (const krParticleRecord& p : records)
            for (int32_t i = 0; i < 4; ++i)
            {
                // The corner index picks the UV and the corner sign. i 0 and 1 take u 0 and
                // -size[0]; i 2 and 3 take textureExtent[0] and +size[0]. Even i takes v =
                // textureExtent[1] and -size[1]; odd i takes v 0 and +size[1]. With size 0.5, i =
                // 0 gives corner (-0.5, -0.5) and i = 3 gives (0.5, 0.5).
                krParticleVertex v;
                std::memcpy(v.position, p.worldPosition, sizeof v.position);
                std::memcpy(v.colour0, p.colour0, sizeof v.colour0);
                std::memcpy(v.colour1, p.colour1, sizeof v.colour1);
                v.uv[0] = i < 2 ? 0.0f : p.textureExtent[0];
                v.uv[1] = (i & 1) == 0 ? p.textureExtent[1] : 0.0f;
                // 12 bytes is three floats: the xyz of gravity here and of velocity below, with
                // the roll value in the fourth lane.
                std::memcpy(v.gravityRoll, p.gravity, 12);
                v.gravityRoll[3] = p.rollStart;
                std::memcpy(v.velocityRollSpeed, p.velocity, 12);
                v.velocityRollSpeed[3] = p.rollSpeed;
                v.times[0] = float(p.birthTime) / 480.0f;
                v.times[1] = p.fadeCurve;
                v.times[2] = 480.0f / float(p.lifetime);
                v.times[3] = float(p.lifetime) / 480.0f;
                v.corner[0] = i < 2 ? -p.size[0] : p.size[0];
                v.corner[1] = (i & 1) == 0 ? -p.size[1] : p.size[1];
                v.corner[2] = p.growStart;
                v.corner[3] = p.growSpeed;
                std::memcpy(out++, &v, sizeof v);
            }
        // DoNotOptimize on the buffer plus ClobberMemory keep the vertex writes from being dropped
        // as unused.
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kParticleRenderCount);
}

// The two names share everything before the slash; only /ours and /baseline tell the cases apart.
BENCHMARK(OursParticleRender)->Name("10000 particles added, updated and rendered/ours");
BENCHMARK(BaselineParticleRender)->Name("10000 particles added, updated and rendered/baseline");
} // namespace

RUVEX_BENCHMARK_MAIN();
