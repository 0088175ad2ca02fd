/*
 * Reads the ParticleEmitter element and builds one particle record per spawn. The placement places
 * each record, the look's ranges give its roll, grow and lifetime, and its world position moves
 * ahead along the placement velocity by its spawn index. The record then goes to the named
 * container, as a plain or an animated particle.
 */
#include "game/fx/particles/krParticleEmitter.h"

#include "engine/core/math/krRandom.h"

#include <algorithm>

int32_t krParticleEmitter::OnStartElement(krXmlParseContext& context, const char* name,
                                          const char** attributes)
{
    return ReadElement(
        context, "ParticleEmitter", name, attributes,
        [this](const char* key, const char* value)
        {
            // Any nonzero integer turns animation on, for example "2"; "0" turns it off.
            if (StrEqualNoCase(key, "Animated")) animated = krString::FromUtf8(value).ToInt() != 0;
        },
        [this](const char* child, const char** a)
        {
            // Only the Fade child's Curve is read, stored as its integer plus 0.5: Curve="3" gives
            // 3.5, and the default 0.5 equals Curve="0".
            if (!StrEqualNoCase(child, "Fade")) return;
            for (; a[0]; a += 2)
                if (StrEqualNoCase(a[0], "Curve")) fadeCurve = float(krString::FromUtf8(a[1]).ToInt()) + 0.5f;
        });
}

krParticleRecord krParticleEmitter::MakeRecord(const krMatrix33& rotation, int32_t k) const
{
    krParticleRecord record;
    const krEmitterPlacement::Spawned at = placement.Sample(rotation);
    // Spawns of one update are spread out: the k-th moves by k/120 of the velocity, so k = 6 moves
    // it by 0.05 of it.
    const float ahead = float(k) / 120.0f;
    const krVertex& v = placement.velocity;
    const float world[3] = {at.world.x + v.x * ahead, at.world.y + v.y * ahead, at.world.z + v.z * ahead};
    std::copy_n(world, 3, record.worldPosition);
    const float local[3] = {at.local.x, at.local.y, at.local.z};
    std::copy_n(local, 3, record.localPosition);
    CopyEmitterLook(look, at.velocity, record);
    record.fadeCurve = fadeCurve;
    record.rollStart = RandomFloat(look.rollStart[0], look.rollStart[1]);
    record.rollSpeed = RandomFloat(look.rollSpeed[0], look.rollSpeed[1]);
    // The drawn lifetime times 480, truncated: 1.5 gives 720.
    record.lifetime = int32_t(DrawEmitterLifetime(look.lifetime) * 480.0f);
    record.growStart = RandomFloat(look.growStart[0], look.growStart[1]);
    record.growSpeed = RandomFloat(look.growSpeed[0], look.growSpeed[1]);
    return record;
}

void krParticleEmitter::OnManualUpdate(const krManualUpdateData& update)
{
    Emit(update.stepTime,
         [this](krParticleContainer* container, const krMatrix33& rotation, int32_t k)
         {
             // Built before the null check, so the random draws advance the same way whether or
             // not a container was found.
             const krParticleRecord record = MakeRecord(rotation, k);
             if (!container) return;
             // An animated particle starts at a random offset between 0 and 2 in its texture's
             // animation.
             if (animated)
                 container->AddAnimatedParticle(record, 2.0f * RandomFloat(0.0f, 1.0f));
             else
                 container->AddParticle(record);
         });
}
