/*
 * Implements a ring-only screen-particle renderer. Init sizes a krEffectRing to count records, or
 * to none, and restarts the clock. Update advances the clock and retires expired records, and
 * AddParticle stamps each accepted record with the clock. The empty KeepScreenParticle is passed
 * wherever the ring takes a per-record callback.
 */
#include "game/fx/particles/krScreenParticleRendererStandIn.h"

#include "engine/core/console/krConsoleHub.h"

namespace
{
void KeepScreenParticle(krScreenParticleRecord&) {}
} // namespace

bool krScreenParticleRenderer::Init(int32_t count)
{
    clock_ = 0.0f;
    // Each refusal logs a line and empties the ring to size 0; a count of 0 is accepted.
    if (count < 0 || count > kMaxCount)
    {
        krConsoleHub::Printf("^1Screen particle pool of %d refused: 0 to %d particles", count, kMaxCount);
        ring_.Resize(0, {});
        return false;
    }
    ring_.Resize(size_t(count), {});
    return true;
}

void krScreenParticleRenderer::Update(const krStepData& step)
{
    clock_ += step.stepTime;
    const float clock = clock_;
    ring_.Retire([clock](const krScreenParticleRecord& p) { return clock >= p.birthTime + p.lifetime; },
                 KeepScreenParticle);
}

void krScreenParticleRenderer::AddParticle(const krScreenParticleRecord& record)
{
    // A null result from Add means nothing was added.
    if (krScreenParticleRecord* added = ring_.Add(record, KeepScreenParticle)) added->birthTime = clock_;
}
