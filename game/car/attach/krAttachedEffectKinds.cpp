/*
 * Factory functions, one for each kind of object a model can attach to a mesh node. Each builds a
 * message receiver from the node's property table, or returns null when there is nothing to
 * attach. They share one signature, including the bool reference that only MakeTurret writes.
 */
#include "engine/core/config/krPropertyTable.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/mesh/krSubMesh.h"
#include "game/base/krGameMember.h"
#include "game/car/attach/files/krAttachFileNames.h"
#include "game/car/attach/krMeshObjectFactories.h"
#include "game/car/attach/krMeshObjectMesh.h"
#include "game/car/attach/krMeshObjectRotator.h"
#include "game/fx/core/krEffectSystem.h"
#include "game/fx/sound/krEffectSound.h"
#include "game/weapons/krTurret.h"

#include <memory>

krMessageReceiver* MakeAttachedEffect(krAdvancedMesh* parent, krSubMesh* node,
                                      const krPropertyTable& properties, bool&)
{
    const krString& name = properties.Get(u"FileName").GetValue();
    // A file name that IsAttachFileName rejects gives no effect.
    if (!IsAttachFileName(name)) return nullptr;
    // Not released when finished: the model deletes it.
    auto* effect = new krEffectSystem(GameOf(parent->GetOwner()), name, false);
    effect->ReadOffset(properties);
    // With PosOffset set to BoxCenter, the offset just read is replaced by the node's box centre
    // with no rotation.
    if (properties.Get(u"PosOffset").GetValue().EqualsW(u"BoxCenter"))
        effect->localOffset = krMatrix34::FromRotation(krMatrix33::Identity, node->boxCentre);
    return effect;
}

krMessageReceiver* MakeAttachedSound(krAdvancedMesh* parent, krSubMesh*, const krPropertyTable& properties,
                                     bool&)
{
    auto* sound = new krEffectSound(GameOf(parent->GetOwner()));
    sound->ReadProperties(properties);
    return sound;
}

krMessageReceiver* MakeRotator(krAdvancedMesh*, krSubMesh* node, const krPropertyTable& properties, bool&)
{
    // The rotator is bound to the node; the parent mesh is not used.
    auto* rotator = new krMeshObjectRotator(node);
    rotator->Read(properties);
    return rotator;
}

krMessageReceiver* MakeAttachedMesh(krAdvancedMesh* parent, krSubMesh*, const krPropertyTable& properties,
                                    bool&)
{
    // The unique_ptr frees the object if its mesh did not load; only a loaded mesh is released to
    // the caller.
    auto mesh = std::make_unique<krMeshObjectMesh>(parent, properties.Get(u"FileName").GetValue(),
                                                   properties.Get(u"TextureAdd").GetValue());
    return mesh->GetMesh() ? mesh.release() : nullptr;
}

krMessageReceiver* MakeNothing(krAdvancedMesh*, krSubMesh*, const krPropertyTable&, bool&)
{
    // For kinds that attach nothing; keepPlacement is left as it was.
    return nullptr;
}

krMessageReceiver* MakeTurret(krAdvancedMesh* parent, krSubMesh* node, const krPropertyTable& properties,
                              bool& keepPlacement)
{
    // The turret gets the game, the owner and the parent mesh, and reads its definition from the
    // node.
    auto* turret = new krTurret(GameOf(parent->GetOwner()), parent->GetOwner(), parent);
    turret->ReadDefinition(node, properties);
    // The turret drives its node itself: the model gives it its own placement.
    keepPlacement = false;
    return turret;
}
