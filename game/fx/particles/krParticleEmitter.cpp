#include "game/fx/particles/krParticleEmitter.h"

#include "engine/core/math/krRandom.h"
#include "game/fx/core/krContainerRegistry.h"
#include "game/fx/core/krEffectFileNumbers.h"
#include "game/fx/particles/krParticleContainer.h"

#include <algorithm>

namespace
{
// Lifetimes are held to a million seconds before they become ticks.
int32_t ParticleTicks(float seconds)
{
    return int32_t(std::clamp(seconds, 0.0f, 1e6f) * 480.0f);
}

void ReadParticleFloats(const char** attributes, std::initializer_list<std::pair<const char*, float*>> fields)
{
    for (; attributes[0]; attributes += 2)
        for (const auto& [name, field] : fields)
            if (StrEqualNoCase(attributes[0], name)) ReadEffectFloat(attributes[1], *field);
}
} // namespace

krParticleEmitter::krParticleEmitter(const krParticleEmitter& other)
    : krMessageReceiver(other), krXmlElementHandler(other), fadeCurve(other.fadeCurve), spawn(other.spawn),
      placement(other.placement), containerName(other.containerName)
{
    std::copy_n(other.gravity, 4, gravity);
    std::copy_n(other.colour0, 4, colour0);
    std::copy_n(other.colour1, 4, colour1);
    std::copy_n(other.rollStart, 2, rollStart);
    std::copy_n(other.rollSpeed, 2, rollSpeed);
    std::copy_n(other.lifetime, 2, lifetime);
    std::copy_n(other.size, 2, size);
    std::copy_n(other.growStart, 2, growStart);
    std::copy_n(other.growSpeed, 2, growSpeed);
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
    if (StrEqualNoCase(name, "Pos"))
        placement.ReadPos(attributes);
    else if (StrEqualNoCase(name, "Vel"))
        placement.ReadVel(attributes);
    else if (StrEqualNoCase(name, "Size"))
        ReadParticleFloats(attributes, {{"x", &size[0]}, {"y", &size[1]}});
    else if (StrEqualNoCase(name, "Gravity"))
        ReadParticleFloats(attributes, {{"x", &gravity[0]}, {"y", &gravity[1]}, {"z", &gravity[2]}});
    else if (StrEqualNoCase(name, "Color0") || StrEqualNoCase(name, "Color1"))
    {
        float* c = StrEqualNoCase(name, "Color0") ? colour0 : colour1;
        ReadParticleFloats(attributes, {{"r", &c[0]}, {"g", &c[1]}, {"b", &c[2]}, {"a", &c[3]}});
    }
    else if (StrEqualNoCase(name, "Roll"))
        ReadParticleFloats(attributes, {{"Start0", &rollStart[0]},
                                        {"Start1", &rollStart[1]},
                                        {"Speed0", &rollSpeed[0]},
                                        {"Speed1", &rollSpeed[1]}});
    else if (StrEqualNoCase(name, "Grow"))
        ReadParticleFloats(attributes, {{"Start0", &growStart[0]},
                                        {"Start1", &growStart[1]},
                                        {"Speed0", &growSpeed[0]},
                                        {"Speed1", &growSpeed[1]}});
    else if (StrEqualNoCase(name, "TTL"))
        ReadParticleFloats(attributes, {{"Min", &lifetime[0]}, {"Max", &lifetime[1]}});
    else if (StrEqualNoCase(name, "Fade"))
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
    std::copy_n(colour0, 4, record.colour0);
    std::copy_n(colour1, 4, record.colour1);
    std::copy_n(gravity, 4, record.gravity);
    std::copy_n(size, 2, record.size);
    record.fadeCurve = fadeCurve;
    record.rollStart = RandomFloat(rollStart[0], rollStart[1]);
    record.rollSpeed = RandomFloat(rollSpeed[0], rollSpeed[1]);
    record.lifeTicks = ParticleTicks(RandomFloat(lifetime[0], lifetime[1]));
    record.growStart = RandomFloat(growStart[0], growStart[1]);
    record.growSpeed = RandomFloat(growSpeed[0], growSpeed[1]);
    return record;
}

void krParticleEmitter::OnManualUpdate(krManualUpdateData* update)
{
    if (!spawn.Begin(update->stepTime, placement.position)) return;
    // Looked up by name each update, so a container that left is never reached.
    krParticleContainer* container = krContainerRegistry<krParticleContainer>::Find(containerName.Hash());
    const size_t capacity = container ? container->GetRing().Capacity() : 0;
    const krMatrix33 rotation = placement.rotation.ToMatrix();
    for (int32_t k = 0;; ++k)
    {
        // A pool shows at most capacity - 1: more spawns in one update would overwrite their own.
        if (size_t(k) + 1 >= capacity)
        {
            spawn.DropDebt();
            return;
        }
        container->AddParticle(MakeRecord(rotation, k));
        if (!spawn.Next()) return;
    }
}
