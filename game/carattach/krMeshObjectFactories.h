#pragma once
// The factories behind the mesh-object kinds. Each holds no data and makes its
// object in the default state its class gives, then sets it up from the node's
// properties or the mesh record.
#include "engine/mesh/krMeshKinds.h"
#include "game/fx/mesh/krEmitterKindFactory.h"
#include "game/fx/particles/krEntityEmitterKind.h"

#include <memory>

// What a node kind makes of a node; keepPlacement as krMeshEntityFactory has it.
using krNodeKindMaker = std::unique_ptr<krMessageReceiver> (*)(krAdvancedMesh* parent, krSubMesh* node,
                                                               const krPropertyTable& properties,
                                                               bool& keepPlacement);

template <krNodeKindMaker Make> class krNodeKind : public krMeshEntityFactory
{
public:
    std::unique_ptr<krMessageReceiver> Create(krAdvancedMesh* parent, krSubMesh* node,
                                              const krPropertyTable& properties, bool& keepPlacement) override
    {
        return Make(parent, node, properties, keepPlacement);
    }
};

// "EffectSystem": the effect named by "FileName", kept until the model goes,
// at the offset the node's properties give.
std::unique_ptr<krMessageReceiver> MakeAttachedEffect(krAdvancedMesh*, krSubMesh* node,
                                                      const krPropertyTable& properties, bool&);
// "Sound": an effect sound with every setting the node's properties give.
std::unique_ptr<krMessageReceiver> MakeAttachedSound(krAdvancedMesh*, krSubMesh*,
                                                     const krPropertyTable& properties, bool&);
// "Rotator": turns the node.
std::unique_ptr<krMessageReceiver> MakeRotator(krAdvancedMesh*, krSubMesh* node,
                                               const krPropertyTable& properties, bool&);
// "Mesh": the attached mesh of "FileName" with "TextureAdd", sitting on the node.
std::unique_ptr<krMessageReceiver> MakeAttachedMesh(krAdvancedMesh* parent, krSubMesh*,
                                                    const krPropertyTable& properties, bool&);
// "SpeedTrail": nothing.
std::unique_ptr<krMessageReceiver> MakeNothing(krAdvancedMesh*, krSubMesh*, const krPropertyTable&, bool&);
// "krTurret": a turret carried by the model's owner, not tied to the node.
std::unique_ptr<krMessageReceiver> MakeTurret(krAdvancedMesh* parent, krSubMesh* node,
                                              const krPropertyTable& properties, bool& keepPlacement);

// "Light" nodes (an effect light with the node's "TTL") and every light record
// of a mesh (a lit light set up from the record, in the light group its name
// begins with).
class krLightKind : public krMeshEntityFactory, public krMeshRecordFactory
{
public:
    using krMeshRecordFactory::Create;
    std::unique_ptr<krMessageReceiver> Create(krAdvancedMesh* parent, krSubMesh* node,
                                              const krPropertyTable& properties,
                                              bool& keepPlacement) override;
    std::unique_ptr<krMessageReceiver> Create(krAdvancedMesh* parent, const krMeshLight& light) override;
};

// The light models "HeadLight", "RearLight", "BrakeLight", "RealBrakeLight":
// the attached mesh "Models\<name>.KRM" at the record's position, facing its
// target, whose "ColorFade" follows the effect variable of the same name.
class krLightModelKind : public krMeshRecordFactory
{
public:
    using krMeshRecordFactory::Create;
    std::unique_ptr<krMessageReceiver> Create(krAdvancedMesh* parent, const krMeshHelper& helper) override;
};

// An emitter kind made by its default constructor.
template <class Kind> class krDefaultEmitterKind : public krEmitterKindFactory
{
public:
    std::unique_ptr<krEntityEmitterKind> Create(krRunningGame& game) override
    {
        return MakeEmitterKind<Kind>(game);
    }
};
