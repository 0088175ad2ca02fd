#include "game/fx/particles/krParticleEmitter.h"

#include "engine/core/math/krRandom.h"
#include "game/fx/core/krContainerRegistry.h"
#include "game/fx/particles/krParticleContainer.h"

#include <algorithm>

krParticleEmitter::krParticleEmitter(const krParticleEmitter& other)
    : krMessageReceiver(other), krXmlElementHandler(other), look(other.look), fadeCurve(other.fadeCurve),
      spawn(other.spawn), placement(other.placement), containerName(other.containerName)
{
    spawn.accumulator = 0.0f;
}

int32_t krParticleEmitter::OnStartElement(krXmlParseContext& context, const char* name,
                                          const char** attributes)
{
    context.Push(this);
    if (!StrEqualNoCase(name, "ParticleEmitter")) return ReadChild(name, attributes), 1;
    for (const char** a = attributes; a[0]; a += 2)
    {
        if (StrEqualNoCase(a[0], "Container")) containerName = krString::FromUtf8(a[1]);
        spawn.ReadAttribute("ParticleEmitter", a[0], a[1]);
    }
    return 1;
}

void krParticleEmitter::ReadChild(const char* name, const char** attributes)
{
    if (placement.ReadChild(name, attributes) || look.ReadChild(name, attributes)) return;
    if (StrEqualNoCase(name, "Fade"))
        for (const char** a = attributes; a[0]; a += 2)
            if (StrEqualNoCase(a[0], "Curve")) fadeCurve = float(krString::FromUtf8(a[1]).ToInt()) + 0.5f;
}

void krParticleEmitter::OnSceneAdd()
{
    krContainerRegistry<krParticleContainer>::FindOrReport(containerName);
}

void krParticleEmitter::OnUpdateOrientation(krUpdateOrientationData* data)
{
    placement.Place(*data);
}

void krParticleEmitter::OnUpdateEffectVar(krUpdateEffectVarData* data)
{
    spawn.OnVariable(*data);
}

krParticleRecord krParticleEmitter::MakeRecord(const krMatrix33& rotation, int32_t k) const
{
    krParticleRecord record;
    const krEmitterPlacement::Spawned at = placement.Sample(rotation);
    const float ahead = float(k) / 120.0f;
    const krVertex& v = placement.velocity;
    const float world[3] = {at.world.x + v.x * ahead, at.world.y + v.y * ahead, at.world.z + v.z * ahead};
    std::copy_n(world, 3, record.worldPosition);
    const float local[3] = {at.local.x, at.local.y, at.local.z};
    std::copy_n(local, 3, record.localPosition);
    const float velocity[3] = {at.velocity.x, at.velocity.y, at.velocity.z};
    std::copy_n(velocity, 3, record.velocity);
    std::copy_n(look.colour0, 4, record.colour0);
    std::copy_n(look.colour1, 4, record.colour1);
    std::copy_n(look.gravity, 4, record.gravity);
    std::copy_n(look.size, 2, record.size);
    record.fadeCurve = fadeCurve;
    record.rollStart = RandomFloat(look.rollStart[0], look.rollStart[1]);
    record.rollSpeed = RandomFloat(look.rollSpeed[0], look.rollSpeed[1]);
    record.lifeTicks = int32_t(EmitterLifetime(look.lifetime, 480.0f));
    record.growStart = RandomFloat(look.growStart[0], look.growStart[1]);
    record.growSpeed = RandomFloat(look.growSpeed[0], look.growSpeed[1]);
    return record;
}

void krParticleEmitter::OnManualUpdate(krManualUpdateData* update)
{
    if (!spawn.Begin(update->stepTime, placement.position)) return;
    // Looked up by name each update, so a container that left is never reached.
    krParticleContainer* container = krContainerRegistry<krParticleContainer>::Find(containerName.Hash());
    const size_t capacity = container ? container->GetRing().Capacity() : 0;
    const krMatrix33 rotation = placement.rotation.ToMatrix();
    spawn.Emit(capacity, [&](int32_t k) { container->AddParticle(MakeRecord(rotation, k)); });
}
