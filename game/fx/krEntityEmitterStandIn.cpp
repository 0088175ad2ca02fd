/*
 * An emitter chooses its kind from a table of factories keyed by element-name hash and then passes
 * every element to that kind. It copies the kind for each effect instance, tells it its owner and
 * asks it to spawn. The base kind accepts every element, has no copy and spawns nothing.
 */
#include "game/fx/krEntityEmitterStandIn.h"

#include "engine/core/base/krString.h"
#include "engine/mesh/krMeshEntityMessages.h"

int krEntityEmitterKind::OnStartElement(const char*, const char**)
{
    return 1;
}

int krEntityEmitterKind::OnEndElement(const char*)
{
    return 1;
}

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
    static std::map<uint32_t, krEmitterKindFactory*> kinds;
    return kinds;
}

void krEntityEmitter::OnStartElement(const char* name, const char** attributes)
{
    if (StrEndsWithNoCase(name, "Emitter"))
    {
        // A name that ends in "Emitter" but is not in the table leaves the current kind in place.
        const auto found = EmitterKinds().find(HashStringA(name));
        if (found != EmitterKinds().end()) kind_ = found->second->Create();
    }
    if (kind_) kind_->OnStartElement(name, attributes);
}

krEntityEmitter krEntityEmitter::Clone() const
{
    krEntityEmitter copy;
    // The base kind's copy is null, so an instance copied from it has no kind and its calls do
    // nothing.
    if (kind_) copy.kind_ = kind_->Clone();
    return copy;
}

void krEntityEmitter::SetEffectVar(int32_t variableId, const char16_t* value)
{
    // Only the owner variable is used; all other variables are ignored.
    if (kind_ && variableId == EffectVarOwnerId()) kind_->OwnerId = WStrToInt(value);
}

void krEntityEmitter::EmitOne(krScene* scene, const krVertex& point, const krQuaternion& orientation,
                              const krVertex& velocity)
{
    // The spawned object gets no angular velocity.
    if (kind_) kind_->Spawn(scene, point, orientation, velocity, krVertex::Zero);
}
