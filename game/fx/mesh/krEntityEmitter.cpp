/*
 * Gives emitter kinds do-nothing defaults and drives a kind from an emitter element.
 * krEntityEmitter looks up the kind's factory by the hashed element name, forwards every element
 * to the kind, and on manual updates lets its spawn counter decide how many spawns to hand the
 * kind.
 */
#include "game/fx/mesh/krEntityEmitter.h"

#include "engine/core/base/krString.h"

// The base kind accepts every element, cannot clone and spawns nothing.
int krEntityEmitterKind::OnStartElement(const char*, const char**)
{
    return 1;
}

int krEntityEmitterKind::OnEndElement(const char*)
{
    return 1;
}

// A kind that does not override Clone leaves a copied krEntityEmitter with no kind.
std::unique_ptr<krEntityEmitterKind> krEntityEmitterKind::Clone() const
{
    return nullptr;
}

void krEntityEmitterKind::Spawn(krScene*, const krVertex&, const krQuaternion&, const krVertex&,
                                const krVertex&)
{
}

std::map<uint32_t, krEmitterKindFactory*>& krEntityEmitter::EmitterKinds()
{
    // A function-local static is built on first use, so a factory can be registered from any file
    // at start-up.
    static std::map<uint32_t, krEmitterKindFactory*> kinds;
    return kinds;
}

// The kind is cloned so the copies do not share it, and the accumulator is reset so the copy
// starts with nothing pending.
krEntityEmitter::krEntityEmitter(const krEntityEmitter& other)
    : krMessageReceiver(other), krXmlElementHandler(other), spawn(other.spawn), placement(other.placement),
      game_(other.game_), kind_(other.kind_ ? other.kind_->Clone() : nullptr)
{
    spawn.accumulator = 0.0f;
}

int32_t krEntityEmitter::OnStartElement(krXmlParseContext& context, const char* name, const char** attributes)
{
    // Pushing itself for every element sends the nested elements back to this handler.
    context.Push(this);
    if (StrEndsWithNoCase(name, "Emitter"))
    {
        const auto found = EmitterKinds().find(HashStringA(name));
        // An unknown name keeps the current kind. A second known emitter element replaces the kind
        // with a fresh default one, which drops what the earlier kind had read.
        if (found != EmitterKinds().end()) kind_ = found->second->Create(game_);
        for (const char** a = attributes; a[0]; a += 2)
            spawn.ReadAttribute(name, a[0], a[1]);
    }
    else
        placement.ReadChild(name, attributes);
    // The kind also sees the element that created it, so it can read its own attributes.
    if (kind_) kind_->OnStartElement(name, attributes);
    return 1;
}

void krEntityEmitter::OnManualUpdate(const krManualUpdateData& update)
{
    // When Begin returns false, nothing spawns this step.
    if (!spawn.Begin(game_, update.stepTime, placement.position)) return;
    const krMatrix33 rotation = placement.rotation.ToMatrix();
    krScene* scene = GetOwnerScene();
    // At most kMaxSpawnsPerUpdate spawns run per update. The rotation matrix is built once for all
    // of them, and each spawn gets zero angular velocity.
    spawn.EmitAtMost(kMaxSpawnsPerUpdate,
                     [&](int32_t)
                     {
                         const krEmitterPlacement::Spawned at = placement.Sample(rotation);
                         if (kind_)
                             kind_->Spawn(scene, at.world, placement.rotation, at.velocity, krVertex::Zero);
                     });
}

void krEntityEmitter::OnUpdateEffectVar(const krUpdateEffectVarData& data)
{
    // If the amount variable and the owner variable share an id, the amount wins.
    if (spawn.hasAmountVar && uint32_t(data.variableId) == spawn.amountVar)
        spawn.OnVariable(data);
    else if (kind_ && data.variableId == EffectVarOwnerId())
        kind_->OwnerId = WStrToInt(data.value);
}

void krEntityEmitter::EmitOne(krScene* scene, const krVertex& point, const krQuaternion& orientation,
                              const krVertex& velocity)
{
    // This places a single spawn directly, outside the spawn counter.
    if (kind_) kind_->Spawn(scene, point, orientation, velocity, krVertex::Zero);
}
