/*
 * Keeps particle records in a ring on an integer tick clock and draws nothing. Teardown,
 * re-initialisation, retirement and refusal each pass records through ReleaseParticleInstance, and
 * Add is handed that function too.
 */
#include "game/fx/particles/krFastParticleRendererStandIn.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/video/krTexture.h"

#include <cmath>

namespace
{
constexpr auto ReleaseParticleInstance = &krReleaseTextureInstance<krParticleRecord>;
} // namespace

krFastParticleRenderer::~krFastParticleRenderer()
{
    ring_.Retire([](const krParticleRecord&) { return true; }, ReleaseParticleInstance);
}

bool krFastParticleRenderer::Init(int32_t count)
{
    ring_.Retire([](const krParticleRecord&) { return true; }, ReleaseParticleInstance);
    if (count < 0 || count > kMaxCount)
    {
        krConsoleHub::Printf("^1Particle pool of %d refused: 0 to %d particles", count, kMaxCount);
        ring_.Resize(0, {});
        return false;
    }
    krParticleRecord blank;
    blank.lifeTicks = 60;
    ring_.Resize(size_t(count), blank);
    return true;
}

void krFastParticleRenderer::Update(krUpdateData* step)
{
    clock_ += 8 / (step->speedMultiplier > 0 ? step->speedMultiplier : 1);
    const int32_t clock = clock_;
    // The sum is taken in 64 bits so that it cannot wrap. A particle born at 100 with lifetime 60
    // is still kept at clock 160 and retires at 168.
    ring_.Retire([clock](const krParticleRecord& p) { return int64_t(p.birthTick) + p.lifeTicks < clock; },
                 ReleaseParticleInstance);
}

void krFastParticleRenderer::AddParticle(const krParticleRecord& record)
{
    krParticleRecord* added = ring_.Add(record, ReleaseParticleInstance);
    if (!added)
    {
        // A refused record still carries its instance, so the instance is released from a mutable
        // copy.
        krParticleRecord lost = record;
        ReleaseParticleInstance(lost);
        return;
    }
    added->birthTick = clock_;
    // For example, half width 3 and half height 4 give a radius of 5.
    added->boundingRadius = std::sqrt(record.size[0] * record.size[0] + record.size[1] * record.size[1]);
}
