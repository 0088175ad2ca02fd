// The car entering and leaving the scene: its chassis body and geometries go
// into the game's physics world, the model into the scene, its looping sounds
// start; leaving takes them out again.
#include "engine/devices/audio/krAudio.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/mesh/krMesh.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "engine/physics/world/krTriMeshGeometry.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krEffectsVolumeGroup.h"
#include "game/base/krGamePlayers.h"
#include "game/base/krGameWorldAccess.h"
#include "game/base/messages/krTurretMessages.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/car/krNewCar.h"
#include "game/fx/core/krEffectSystem.h"

#include <memory>

namespace
{
constexpr uint32_t kChassisCollides = krCollisionCategory::kWorld | krCollisionCategory::kBody |
                                      krCollisionCategory::kRagdollBone | krCollisionCategory::kDamagePart;
constexpr uint32_t kRayCollides = krCollisionCategory::kWorld;
constexpr uint32_t kTrunkCollides = krCollisionCategory::kRagdollBone;
// The car's own mark on its chassis body.
constexpr uint8_t kChassisBodyFlag = 0x1;
constexpr float kLoudSoundVolume = 3.0f;

// A turret is what takes the aim the car hands its turrets.
bool IsTurret(krMessageReceiver& entity)
{
    return entity.HandlesMessage(krTurretAim::ClassId) != 0;
}
} // namespace

void krNewCar::OnSceneAdd()
{
    // An unusable car stays out of the world; its creator drops it.
    world = Game().GetPhysicsWorld();
    // When there is no physics world, world stays null and OnSceneDel returns at once, so nothing
    // half-built is removed.
    if (!valid_ || !world) return;
    const krCarSettings& s = *settings;

    chassisBody.Create(world);
    chassisBody.userFlags |= kChassisBodyFlag;
    chassisBody.owner = this;
    chassisBody.SetMass(s.Mass);
    chassisBody.SetBoxInertia(s.BoxHalfExtents);

    chassisBox.receiver = this;
    chassisBox.SetCategoryBits(krCollisionCategory::kChassis);
    chassisBox.SetCollideBits(kChassisCollides);
    chassisBox.SetOffset(ModelOffset());
    chassisBox.SetHalfExtents(s.ChassisHalfExtents);
    chassisBox.AddToWorld(world);
    // The box is already in the world when the body takes it as its geometry.
    chassisBody.SetGeometry(&chassisBox);

    for (size_t i = 0; i < wheels.size(); ++i)
    {
        krRayGeometry& ray = *wheels[i].ray;
        ray.receiver = this;
        ray.flags |= krGeometry::Query;
        ray.SetCategoryBits(krCollisionCategory::kWheelRay);
        ray.SetCollideBits(kRayCollides);
        // Each wheel ray points straight down its local Y axis; with SuspensionTravel 0.3 and
        // Radius 0.4 its length is 0.3 + 2 + 0.4 = 2.7.
        ray.Set(krVertex::Zero, {0.0f, -1.0f, 0.0f, 0.0f});
        const krWheelSettings& wheel = s.Wheels[i];
        ray.SetLength(wheel.SuspensionTravel + 2.0f + wheel.Radius);
        ray.AddToWorld(world);
        // The wheel's sphere goes into the world too; OnSceneDel removes both sphere and ray.
        wheels[i].sphere->AddToWorld(world);
    }

    // MakeTrunk adds its geometry to world, so it must run after world is assigned above.
    MakeTrunk();
    SetUpDamageObjects();
    // The body is enabled only once every geometry has been added.
    chassisBody.Enable();
    krScene* scene = GetOwnerScene();
    model.Join(scene);

    auto effect = std::make_unique<krEffectSystem>(Game(), krString(u"FX\\CarCollision.XML"), false);
    krEffectSystem* attached = effect.get();
    // The raw pointer is kept only when a model exists and AttachEntity returns non-zero; with no
    // model the unique_ptr still owns the effect and frees it when the method ends.
    if (model && model->AttachEntity(std::move(effect), nullptr) != 0) collisionEffect = attached;

    for (krSound* sound : {sounds.burnoutSound, sounds.skidSound})
        if (sound)
        {
            sound->SetVolume(0.0f);
            // Burnout and skid sounds start looping at zero volume.
            sound->Play(-1);
        }
    if (sounds.hornSound) sounds.hornSound->SetVolume(kLoudSoundVolume);
    if (krAudio* audio = sounds.engineSound.GetAudio())
    {
        sounds.boostSound = audio->LoadSound(krString(u"Boost.WAV"), true, false);
        EffectsVolumeGroup().AddChild(sounds.boostSound);
        sounds.boostSound->SetMinMax(500.0f, 1000.0f);
        sounds.boostSound->SetVolume(kLoudSoundVolume);
    }

    // Runs after the model has joined the scene, because attachments are resolved through the
    // model's owner scene.
    CollectTurrets();
    // With more than one player slot and a LOD mesh, every pair hides its first mesh and shows its
    // second.
    if (Game().GetPlayerSlotCount() > 1 && lodMesh)
        for (const krCarLodPair& pair : lodPairs)
        {
            pair.first->hidden = true;
            pair.second->hidden = false;
        }
}

void krNewCar::MakeTrunk()
{
    // A trunk exists only when the chassis mesh has a TrunkBox sub-mesh; otherwise hasTrunk stays
    // as it was.
    if (!chassisMesh || !chassisMesh->FindSubMesh(krString(u"TrunkBox"))) return;
    hasTrunk = 1;
    auto* data = new krTriMeshData();
    std::vector<int32_t> indices;
    chassisMesh->GetGeometry(data->GetVertices(), indices, krString(u"TrunkBox"));
    // Indices are taken in triples and a trailing incomplete triple is dropped; seven indices make
    // two triangles.
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        data->GetIndices().push_back({{indices[i], indices[i + 1], indices[i + 2]}});
    data->Build();
    trunkGeometry = std::make_unique<krTriMeshGeometry>(data);
    // The geometry holds the data from here on.
    --data->referenceCount;
    trunkGeometry->receiver = this;
    trunkGeometry->SetCategoryBits(krCollisionCategory::kTrunk);
    trunkGeometry->SetCollideBits(kTrunkCollides);
    trunkGeometry->flags |= krGeometry::Query;
    trunkGeometry->AddToWorld(world);
}

void krNewCar::CollectTurrets()
{
    // Cleared first so that collecting again never adds a turret twice.
    turrets.clear();
    if (!model) return;
    for (const krSubEntity& entry : model->GetSubEntities())
        if (entry.object && IsTurret(*entry.object.Get())) turrets.push_back(entry.object.Get());
    krScene* scene = model->GetOwnerScene();
    for (const krMeshAttachment& attached : model->GetAttachments())
        if (krMessageReceiver* entity = scene ? scene->GetEntity(attached.id) : nullptr)
            if (IsTurret(*entity)) turrets.push_back(entity);
}

void krNewCar::OnSceneDel()
{
    // A null world means OnSceneAdd stopped early, or the car already left the scene.
    if (!world) return;
    chassisBox.RemoveFromWorld(world);
    for (krCarWheel& wheel : wheels)
    {
        wheel.sphere->RemoveFromWorld(world);
        wheel.ray->RemoveFromWorld(world);
    }
    RemoveDamageObjects();
    // The trunk is removed only when MakeTrunk built one, and hasTrunk is reset so a later add can
    // build it again.
    if (hasTrunk)
    {
        trunkGeometry->RemoveFromWorld(world);
        trunkGeometry.reset();
        hasTrunk = 0;
    }
    // Each occupant in a seat is released and the seat emptied.
    for (krMessageReceiver*& seat : crew.seats)
    {
        if (seat) seat->Release(true);
        seat = nullptr;
    }
    // The body is disabled after its geometries are out of the world.
    chassisBody.Disable();
    // The effect hangs on the model but lives in the scene of its own.
    if (collisionEffect) collisionEffect->Release(true);
    collisionEffect = nullptr;
    // The model is reset only when nothing else holds it.
    if (model && !model.IsHeld()) model.Reset();
    turrets.clear();
    // Clearing world makes a second OnSceneDel return at the top.
    world = nullptr;
    // The car releases itself last, after every member has been cleared.
    Release(true);
}
