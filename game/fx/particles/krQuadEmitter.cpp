#include "game/fx/particles/krQuadEmitter.h"

#include "engine/core/math/krFastInverseSqrt.h"
#include "engine/core/math/krRandom.h"
#include "game/fx/core/krContainerRegistry.h"
#include "game/fx/particles/krQuadContainer.h"

#include <algorithm>

krQuadEmitter::krQuadEmitter(const krQuadEmitter& other)
    : krMessageReceiver(other), krXmlElementHandler(other), look(other.look), animated(other.animated),
      spawn(other.spawn), placement(other.placement), containerName(other.containerName)
{
    std::copy_n(other.fadeStart, 2, fadeStart);
    std::copy_n(other.fadeSpeed, 2, fadeSpeed);
    std::copy_n(other.rollScaleMin, 4, rollScaleMin);
    std::copy_n(other.rollScaleMax, 4, rollScaleMax);
    spawn.accumulator = 0.0f;
}

int32_t krQuadEmitter::OnStartElement(krXmlParseContext& context, const char* name, const char** attributes)
{
    context.Push(this);
    if (!StrEqualNoCase(name, "QuadEmitter")) return ReadChild(name, attributes), 1;
    for (const char** a = attributes; a[0]; a += 2)
    {
        if (StrEqualNoCase(a[0], "Container")) containerName = krString::FromUtf8(a[1]);
        if (StrEqualNoCase(a[0], "Animated")) animated = krString::FromUtf8(a[1]).ToInt() != 0;
        spawn.ReadAttribute("QuadEmitter", a[0], a[1]);
    }
    return 1;
}

void krQuadEmitter::ReadChild(const char* name, const char** attributes)
{
    if (placement.ReadChild(name, attributes) || look.ReadChild(name, attributes)) return;
    if (StrEqualNoCase(name, "Fade"))
        ReadEmitterFloats(attributes, {{"Start0", &fadeStart[0]},
                                       {"Start1", &fadeStart[1]},
                                       {"Speed0", &fadeSpeed[0]},
                                       {"Speed1", &fadeSpeed[1]}});
    const char* const axes[3] = {"RollX", "RollY", "RollZ"};
    for (int i = 0; i < 3; ++i)
        if (StrEqualNoCase(name, axes[i]))
            ReadEmitterFloats(attributes, {{"Min", &rollScaleMin[i]}, {"Max", &rollScaleMax[i]}});
}

void krQuadEmitter::OnSceneAdd()
{
    krContainerRegistry<krQuadContainer>::FindOrReport(containerName);
}

void krQuadEmitter::OnUpdateOrientation(krUpdateOrientationData* data)
{
    placement.Place(*data);
}

void krQuadEmitter::OnUpdateEffectVar(krUpdateEffectVarData* data)
{
    spawn.OnVariable(*data);
}

krVertex krQuadEmitter::DrawRollAxis() const
{
    const krVertex r = RandomVector(1.0f, 1.0f);
    const float wx = RandomFloat(rollScaleMin[0], rollScaleMax[0]);
    const float wy = RandomFloat(rollScaleMin[1], rollScaleMax[1]);
    const float wz = RandomFloat(rollScaleMin[2], rollScaleMax[2]);
    const krVertex a{r.x * wx, r.y * wy, r.z * wz, 0.0f};
    const float squared = a.x * a.x + a.y * a.y + a.z * a.z;
    if (!(squared > 0.0f)) return {0.0f, 0.0f, -1.0f, 0.0f};
    const float y = krFastInverseSqrt(squared);
    return {a.x * y, a.y * y, a.z * y, 0.0f};
}

krQuadRecord krQuadEmitter::MakeRecord(const krMatrix33& rotation) const
{
    krQuadRecord record;
    const krEmitterPlacement::Spawned at = placement.Sample(rotation);
    const float world[3] = {at.world.x, at.world.y, at.world.z};
    std::copy_n(world, 3, record.position);
    const float velocity[3] = {at.velocity.x, at.velocity.y, at.velocity.z};
    std::copy_n(velocity, 3, record.velocity);
    std::copy_n(look.colour0, 4, record.colour0);
    std::copy_n(look.colour1, 4, record.colour1);
    std::copy_n(look.gravity, 4, record.gravity);
    std::copy_n(look.size, 2, record.size);
    record.roll = RandomFloat(look.rollStart[0], look.rollStart[1]);
    record.rollSpeed = RandomFloat(look.rollSpeed[0], look.rollSpeed[1]);
    const krVertex axis = DrawRollAxis();
    const float rollAxis[3] = {axis.x, axis.y, axis.z};
    std::copy_n(rollAxis, 3, record.rollAxis);
    record.fadeStart = RandomFloat(fadeStart[0], fadeStart[1]);
    record.fadeSpeed = RandomFloat(fadeSpeed[0], fadeSpeed[1]);
    record.lifeSteps = uint32_t(EmitterLifetime(look.lifetime, 60.0f));
    record.growStart = RandomFloat(look.growStart[0], look.growStart[1]);
    record.growSpeed = RandomFloat(look.growSpeed[0], look.growSpeed[1]);
    return record;
}

void krQuadEmitter::OnManualUpdate(krManualUpdateData* update)
{
    if (!spawn.Begin(update->stepTime, placement.position)) return;
    // Looked up by name each update, so a container that left is never reached.
    krQuadContainer* container = krContainerRegistry<krQuadContainer>::Find(containerName.Hash());
    const size_t capacity = container ? container->GetRing().Capacity() : 0;
    const krMatrix33 rotation = placement.rotation.ToMatrix();
    spawn.Emit(capacity, [&](int32_t) { container->AddQuad(MakeRecord(rotation)); });
}
