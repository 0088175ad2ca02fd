/*
 * Parses a ScreenParticleEmitter element and its Pos, Size, Fade and look children into settings.
 * On each manual update it spawns particles into the renderer of the container named by Container,
 * for the player slot that the HitID effect variable set. Spawning runs through spawn: Accumulate
 * is given the step time, and Emit is given the ring's capacity and a callback that adds one
 * particle. Each added record gets a random position, roll, fade and growth within the ranges
 * read. Nothing spawns while playerSlot is -1 or no container of that name is registered.
 */
#include "game/fx/particles/krScreenParticleEmitter.h"

#include "engine/core/math/krRandom.h"
#include "game/base/krRunningGame.h"
#include "game/fx/core/krContainerRegistry.h"

#include <algorithm>

std::unique_ptr<krMessageReceiver> krScreenParticleEmitter::Clone()
{
    auto copy = std::make_unique<krScreenParticleEmitter>(*this);
    // The copy keeps every setting but starts with nothing accumulated.
    copy->spawn.accumulator = 0.0f;
    return copy;
}

int32_t krScreenParticleEmitter::OnStartElement(krXmlParseContext& context, const char* name,
                                                const char** attributes)
{
    context.Push(this);
    // Any other element name is a child of this emitter; the comma expression still returns 1.
    if (!StrEqualNoCase(name, "ScreenParticleEmitter")) return ReadChild(name, attributes), 1;
    for (const char** a = attributes; a[0]; a += 2)
    {
        if (StrEqualNoCase(a[0], "Container")) containerName = krString::FromUtf8(a[1]);
        // Every attribute, Container included, is also offered to spawn.
        spawn.ReadAttribute("ScreenParticleEmitter", a[0], a[1]);
    }
    return 1;
}

void krScreenParticleEmitter::ReadChild(const char* name, const char** attributes)
{
    // Width and Height here size the spawn rectangle; the particle's own size comes from Size.
    if (StrEqualNoCase(name, "Pos"))
        ReadEmitterFloats(attributes, {{"Width", &spawnSize[0]},
                                       {"Height", &spawnSize[1]},
                                       {"OffsetX", &offset[0]},
                                       {"OffsetY", &offset[1]}});
    else if (StrEqualNoCase(name, "Size"))
        ReadEmitterFloats(attributes, {{"Width", &look.size[0]}, {"Height", &look.size[1]}});
    else if (StrEqualNoCase(name, "Fade"))
        ReadEmitterFloats(attributes, {{"Start0", &fadeStart[0]},
                                       {"Start1", &fadeStart[1]},
                                       {"Speed0", &fadeLength[0]},
                                       {"Speed1", &fadeLength[1]}});
    else
        look.ReadChild(name, attributes);
}

void krScreenParticleEmitter::OnSceneAdd()
{
    // The result is not kept; OnManualUpdate looks the container up again by name.
    krContainerRegistry<krScreenParticleContainer>::FindOrReport(game_, containerName);
}

void krScreenParticleEmitter::OnUpdateEffectVar(const krUpdateEffectVarData& data)
{
    // When the ids match, the amount variable is checked before HitID.
    if (spawn.hasAmountVar && uint32_t(data.variableId) == spawn.amountVar)
        spawn.OnVariable(data);
    else if (uint32_t(data.variableId) == krString(u"HitID").Hash())
    {
        // The value is read as an integer car id. A car that no local player drives gives -1, and
        // the previous slot stays.
        const int32_t slot = game_.FindPlayerByCar(WStrToInt(data.value));
        if (slot != -1) playerSlot = slot;
    }
}

krScreenParticleRecord krScreenParticleEmitter::MakeRecord() const
{
    krScreenParticleRecord record;
    // Example: with Width 0.4 and OffsetX 0.1, x falls in [-0.1, 0.3].
    record.x = offset[0] + RandomFloat(-spawnSize[0] / 2.0f, spawnSize[0] / 2.0f);
    record.y = offset[1] + RandomFloat(-spawnSize[1] / 2.0f, spawnSize[1] / 2.0f);
    std::copy_n(look.size, 2, record.size);
    std::copy_n(look.colour0, 4, record.colour0);
    std::copy_n(look.colour1, 4, record.colour1);
    // Each range is drawn independently for each particle, from its first value to its second.
    record.roll = RandomFloat(look.rollStart[0], look.rollStart[1]);
    record.rollSpeed = RandomFloat(look.rollSpeed[0], look.rollSpeed[1]);
    record.fadeStart = RandomFloat(fadeStart[0], fadeStart[1]);
    record.fadeLength = RandomFloat(fadeLength[0], fadeLength[1]);
    // The lifetime goes through DrawEmitterLifetime rather than a two-value range.
    record.lifetime = DrawEmitterLifetime(look.lifetime);
    record.growStart = RandomFloat(look.growStart[0], look.growStart[1]);
    record.growSpeed = RandomFloat(look.growSpeed[0], look.growSpeed[1]);
    return record;
}

void krScreenParticleEmitter::OnManualUpdate(const krManualUpdateData& update)
{
    // Looked up by name each update, so a container that left is never reached.
    auto* container = krContainerRegistry<krScreenParticleContainer>::Find(game_, containerName.Hash());
    // Only slots 0 and 1 have a renderer: later local players get nothing.
    krScreenParticleRenderer* renderer = container ? container->GetRenderer(playerSlot) : nullptr;
    // When Accumulate returns false, no record is made this update.
    if (!renderer || !spawn.Accumulate(update.stepTime)) return;
    // The callback ignores its index; each call builds a fresh random record.
    spawn.Emit(renderer->GetRing().Capacity(), [&](int32_t) { renderer->AddParticle(MakeRecord()); });
}
