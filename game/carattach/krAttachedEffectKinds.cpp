/*
 * Builds the receivers that a mesh node's properties can ask for: particle effects, sounds,
 * rotators, attached meshes and turrets, plus a factory that makes nothing. All the factories take
 * the parent mesh, the node, its property table and a flag passed by reference. Each returns the
 * new object, or null when it cannot be made. Only the turret factory writes the flag.
 */
#include "engine/core/config/krPropertyTable.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/mesh/krSubMesh.h"
#include "game/base/krGameMember.h"
#include "game/carattach/files/krAttachFileNames.h"
#include "game/carattach/krMeshObjectFactories.h"
#include "game/carattach/krMeshObjectMesh.h"
#include "game/carattach/krMeshObjectRotator.h"
#include "game/fx/core/krEffectSystem.h"
#include "game/fx/sound/krEffectSound.h"
#include "game/weapons/krTurret.h"

#include <memory>

std::unique_ptr<krMessageReceiver> MakeAttachedEffect(krAdvancedMesh* parent, krSubMesh* node,
                                                      const krPropertyTable& properties, bool&)
{
    const krString& name = properties.Get(u"FileName").GetValue();
    // A file name that IsAttachFileName refuses gives null before any effect is built; the refusal
    // has already been printed to the console.
    if (!IsAttachFileName(name)) return nullptr;
    // Not released when finished: the model deletes it.
    auto effect = std::make_unique<krEffectSystem>(GameOf(parent->GetOwner()), name, false);
    effect->ReadOffset(properties);
    // Only this value replaces the offset that ReadOffset read. The new offset is a translation to
    // the node's box centre, with no rotation.
    if (properties.Get(u"PosOffset").GetValue().EqualsW(u"BoxCenter"))
        effect->localOffset = krMatrix34::FromRotation(krMatrix33::Identity, node->boxCentre);
    return effect;
}

std::unique_ptr<krMessageReceiver> MakeAttachedSound(krAdvancedMesh* parent, krSubMesh*,
                                                     const krPropertyTable& properties, bool&)
{
    auto sound = std::make_unique<krEffectSound>(GameOf(parent->GetOwner()));
    sound->ReadProperties(properties);
    return sound;
}

std::unique_ptr<krMessageReceiver> MakeRotator(krAdvancedMesh*, krSubMesh* node,
                                               const krPropertyTable& properties, bool&)
{
    auto rotator = std::make_unique<krMeshObjectRotator>(node);
    rotator->Read(properties);
    return rotator;
}

std::unique_ptr<krMessageReceiver> MakeAttachedMesh(krAdvancedMesh* parent, krSubMesh*,
                                                    const krPropertyTable& properties, bool&)
{
    auto mesh = std::make_unique<krMeshObjectMesh>(parent, properties.Get(u"FileName").GetValue(),
                                                   properties.Get(u"TextureAdd").GetValue());
    // A mesh that did not load gives null, and the unique_ptr frees the half-made object.
    if (!mesh->GetMesh()) return nullptr;
    return mesh;
}

std::unique_ptr<krMessageReceiver> MakeNothing(krAdvancedMesh*, krSubMesh*, const krPropertyTable&, bool&)
{
    // This factory gives null for every input, which is the same result a failed factory gives.
    return nullptr;
}

std::unique_ptr<krMessageReceiver> MakeTurret(krAdvancedMesh* parent, krSubMesh* node,
                                              const krPropertyTable& properties, bool& keepPlacement)
{
    // The turret gets the game, the owning entity and the parent mesh it is mounted on.
    auto turret = std::make_unique<krTurret>(GameOf(parent->GetOwner()), parent->GetOwner(), parent);
    turret->ReadDefinition(node, properties);
    // The turret drives its node itself: the model gives it its own placement.
    keepPlacement = false;
    return turret;
}
