/*
 * Fills the engine's kind tables at start-up. Each factory is a function-local static, so it
 * exists from the first call until the program ends, and the tables can hold plain pointers to it.
 * Node kinds, light-model helper kinds and emitter kinds each go into their own table, keyed by a
 * hash of the kind name. One light factory is set as the fallback for every light record.
 */
#include "game/carattach/krMeshObjectKinds.h"

#include "engine/core/base/krString.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "game/carattach/emitters/krPhysicsMeshEmitter.h"
#include "game/carattach/krMeshObjectFactories.h"
#include "game/fx/mesh/krEffectEmitter.h"
#include "game/fx/mesh/krEntityEmitter.h"
#include "game/fx/mesh/krMeshEmitter.h"
#include "game/fx/particles/krDecalEmitter.h"
#include "game/fx/particles/krSparkEmitter.h"

namespace
{
// Keys are only the hash of the name, and emplace leaves an existing key in place, so a later name
// whose hash equals an earlier one's also keeps the earlier factory.
template <class Table, class Factory> void Register(Table& table, const char16_t* kind, Factory& factory)
{
    // A kind already there keeps its factory.
    table.emplace(krString(kind).Hash(), &factory);
}
} // namespace

void RegisterMeshObjectKinds()
{
    static krNodeKind<MakeAttachedEffect> effectSystem;
    static krNodeKind<MakeAttachedSound> sound;
    static krNodeKind<MakeRotator> rotator;
    static krNodeKind<MakeAttachedMesh> mesh;
    // This one answers "Light" nodes through the entity Create; lightRecords below is a separate
    // object that answers light records through the record Create.
    static krLightKind lightNodes;
    static krNodeKind<MakeNothing> speedTrail;
    static krNodeKind<MakeTurret> turret;
    static krLightKind lightRecords;
    // Four distinct objects, one for each helper name registered below, although the class holds
    // no data.
    static krLightModelKind lightModels[4];
    static krDefaultEmitterKind<krMeshEmitter> meshEmitter;
    static krDefaultEmitterKind<PhysicsMeshEmitter<krSphereGeometry>> sphereMeshEmitter;
    static krDefaultEmitterKind<PhysicsMeshEmitter<krBoxGeometry>> boxMeshEmitter;
    static krDefaultEmitterKind<PhysicsMeshEmitter<krLSSGeometry>> lssMeshEmitter;
    static krDefaultEmitterKind<krDecalEmitter> decalEmitter;
    static krDefaultEmitterKind<krSparkEmitter> sparkEmitter;
    static krDefaultEmitterKind<krEffectEmitter> effectEmitter;
    static krDefaultEmitterKind<HomingMeshEmitter<krSphereGeometry>> homingSphereMeshEmitter;
    static krDefaultEmitterKind<HomingMeshEmitter<krBoxGeometry>> homingBoxMeshEmitter;
    static krDefaultEmitterKind<HomingMeshEmitter<krLSSGeometry>> homingLssMeshEmitter;

    // A second call finds the same static objects and every name already present, so it leaves the
    // tables as they were.
    auto& entities = krAdvancedMesh::EntityKinds();
    Register(entities, u"EffectSystem", effectSystem);
    Register(entities, u"Sound", sound);
    Register(entities, u"Rotator", rotator);
    Register(entities, u"Mesh", mesh);
    Register(entities, u"Light", lightNodes);
    Register(entities, u"SpeedTrail", speedTrail);
    Register(entities, u"krTurret", turret);
    // Every light record whatever its name; nothing is registered by name.
    krAdvancedMesh::DefaultLightKind() = &lightRecords;
    auto& models = krAdvancedMesh::HelperKinds();
    Register(models, u"HeadLight", lightModels[0]);
    Register(models, u"RearLight", lightModels[1]);
    Register(models, u"BrakeLight", lightModels[2]);
    Register(models, u"RealBrakeLight", lightModels[3]);
    // Emitter kinds are keyed the same way; each time an effect file names one, its factory builds
    // a fresh default-constructed emitter kind for the game.
    auto& emitters = krEntityEmitter::EmitterKinds();
    Register(emitters, u"MeshEmitter", meshEmitter);
    Register(emitters, u"SphereMeshEmitter", sphereMeshEmitter);
    Register(emitters, u"BoxMeshEmitter", boxMeshEmitter);
    Register(emitters, u"LSSMeshEmitter", lssMeshEmitter);
    Register(emitters, u"DecalEmitter", decalEmitter);
    Register(emitters, u"SparkEmitter", sparkEmitter);
    Register(emitters, u"EffectEmitter", effectEmitter);
    Register(emitters, u"HomingSphereMeshEmitter", homingSphereMeshEmitter);
    Register(emitters, u"HomingBoxMeshEmitter", homingBoxMeshEmitter);
    Register(emitters, u"HomingLSSMeshEmitter", homingLssMeshEmitter);
}
