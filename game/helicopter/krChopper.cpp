/*
 * Builds and runs a helicopter entity. Create refuses an unknown type, and the constructor loads
 * the body mesh and engine sound, respawns at the spawn record and fits the collision hull. The
 * hull box is the union of the mesh's CHOPPER pieces, while the rotor pieces get tags. Six
 * geometries are sent to the scene's owner when the helicopter enters the scene and withdrawn when
 * it leaves. The engine sound loops while the helicopter is in a scene. Entity listeners are kept
 * in a list.
 */
#include "game/helicopter/krChopper.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/scene/krScene.h"
#include "engine/devices/audio/krAudio.h"
#include "engine/devices/audio/krSound.h"
#include "engine/mesh/krMesh.h"
#include "engine/physics/krPhysicsMessages.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krEffectsVolumeGroup.h"
#include "game/base/krRunningGame.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/helicopter/krChopperDefinition.h"

#include <algorithm>

namespace
{
// The helicopters' own category bit, which the sensor sphere looks for.
constexpr uint32_t kChopperCategory = 0x10000;
// What the hull meets: the level, bodies and the 0x20 category.
constexpr uint32_t kHullCollides = krCollisionCategory::kWorld | krCollisionCategory::kBody | 0x20;
constexpr float kSensorRadius = 20000.0f;
constexpr float kSightLength = 20000.0f;
constexpr float kProbeLength = 1000.0f;
constexpr float kLongProbeLength = 1300.0f;
constexpr float kEngineSoundNear = 100.0f;
constexpr float kEngineSoundFar = 1000.0f;
// An empty hull box, which every "CHOPPER" sub-mesh widens.
constexpr float kEmptyBox = 1e8f;
// The hull reaches this much further along z than the body's pieces.
constexpr float kHullLengthScale = 3.0f;
const krVertex kFallbackHalfExtents{1.0f, 1.0f, 1.0f, 0.0f};

// The type a helicopter is built on when none exists at all.
krChopperDefinition& BareChopperDefinition()
{
    // Built once on first use and shared by every helicopter whose type is missing. It holds the
    // flight tuning constants and one default camera.
    static krChopperDefinition bare = []
    {
        krChopperDefinition definition;
        definition.flightTuning = krChopperDefinition::kFlightTuning;
        definition.cameras.emplace_back();
        return definition;
    }();
    return bare;
}

bool IsChopperHullPiece(const krSubMesh& sub)
{
    // This is a prefix match, so CHOPPER, CHOPPER01 and similar names all count as hull pieces.
    return sub.name.StartsWithW(u"CHOPPER");
}
} // namespace

void krChopper::DeclareMessages(krMessageDeclarer<krChopper>& messages)
{
    messages.Handle<krGameReset, &krChopper::OnGameReset>();
    messages.Handle<krRespawnMessage, &krChopper::OnRespawn>();
    messages.Handle<krHumanInput, &krChopper::OnHumanInput>();
    messages.Handle<krCamOrientation, &krChopper::OnCamOrientation>();
    messages.Handle<krCamModeOverride, &krChopper::OnCamModeOverride>();
    messages.Handle<krCamMode, &krChopper::OnCamMode>();
    messages.Handle<krCamEdit, &krChopper::OnCamEdit>();
    messages.Handle<krCamSave, &krChopper::OnCamSave>();
    messages.Handle<krChopperInput, &krChopper::OnChopperInput>();
    messages.Handle<krSceneAdd, &krChopper::OnSceneAdd>();
    messages.Handle<krSceneDel, &krChopper::OnSceneDel>();
    messages.Handle<krUpdate, &krChopper::OnUpdate>();
    messages.Handle<krOrientation, &krChopper::OnOrientation>();
    messages.Handle<krTargetMessage, &krChopper::OnTargetMessage>();
    messages.Handle<krAITarget, &krChopper::OnAITarget>();
    messages.Handle<krDamageMessage, &krChopper::OnDamageMessage>();
    messages.Handle<krContact, &krChopper::OnContact>();
    messages.Handle<krVisTest, &krChopper::OnVisTest>();
    messages.Handle<krRender, &krChopper::OnRender>();
    messages.Handle<krAddEntityListener, &krChopper::OnAddEntityListener>();
    messages.Handle<krDelEntityListener, &krChopper::OnDelEntityListener>();
    messages.Handle<krGetGeometry, &krChopper::OnGetGeometry>();
    messages.Handle<krCollision, &krChopper::OnCollision>();
}

std::unique_ptr<krChopper> krChopper::Create(krRunningGame* gameLayer, const krChopperSpawnInfo& record)
{
    // An unknown type gives a console line and null before any mesh or sound is loaded.
    if (!FindChopperDefinition(record.type))
    {
        krConsoleHub::Printf("Cannot find Choppers\\%ls", record.type);
        return nullptr;
    }
    return std::make_unique<krChopper>(gameLayer, record);
}

krChopper::krChopper(krRunningGame* gameLayer, const krChopperSpawnInfo& record) : gameLayer(gameLayer)
{
    krChopperDefinition* found = FindChopperDefinition(record.type);
    // The constructor falls back on its own, so a direct construction with an unknown type still
    // gets a definition.
    definition = found ? found : &BareChopperDefinition();
    health = record.hp;
    timeSinceRespawn = 0.0f;
    maxHealth = record.maxHp;
    // The definition must be set before LoadModel and LoadEngineSound read its folder and sound.
    // FitHull below reads the mesh that LoadModel makes.
    LoadModel();
    LoadEngineSound();
    ammo = record.ammo;
    for (const char16_t* name :
         {u"bullethit_impact1.wav", u"bullethit_impact2.wav", u"bullethit_impact3.wav"})
        bulletHitSounds.emplace_back(name);
    krRespawnMessageData start{record.position, record.orientation, krVertex::Zero};
    // Position and orientation arrive through the respawn message rather than being set directly.
    krSendMessage<krRespawnMessage>(*this, start);
    // FitHull runs after the respawn, and SetUpGeometries then disables every geometry but the
    // hull.
    FitHull();
    SetUpGeometries();
}

krChopper::~krChopper()
{
    // The mesh is released before the engine sound.
    bodyMesh.reset();
    if (engineSound)
    {
        engineSound->Stop();
        // A sound with a known device is given back to that device; otherwise it is deleted
        // directly.
        if (engineSoundAudio_)
            engineSoundAudio_->ReleaseSound(engineSound);
        else
            delete engineSound;
    }
}

void krChopper::LoadModel()
{
    bodyMesh = std::make_unique<krMesh>(krString::Format(u"%ls\\Body.KRM", definition->folder));
    // Without a game layer the mesh gets no world-parameter parent.
    bodyMesh->SetParent(gameLayer ? gameLayer->GetWorldParams() : nullptr);
}

void krChopper::LoadEngineSound()
{
    krAudio* audio = Game().GetAudio();
    if (!audio) return;
    // Loaded as a spatial sound. With no audio device there is no engine sound, and the Play and
    // Stop calls are skipped.
    engineSound = audio->LoadSound(definition->engineSound, true, false);
    engineSoundAudio_ = audio;
    engineSound->SetMinMax(kEngineSoundNear, kEngineSoundFar);
    EffectsVolumeGroup().AddChild(engineSound);
}

void krChopper::FitHull()
{
    // low starts at +1e8 and high at -1e8, so the first piece replaces both.
    krVertex low{kEmptyBox, kEmptyBox, kEmptyBox, 0.0f};
    krVertex high{-kEmptyBox, -kEmptyBox, -kEmptyBox, 0.0f};
    bool fitted = false;
    for (int32_t i = 0; i < bodyMesh->GetSubMeshCount(); ++i)
    {
        krSubMesh& sub = *bodyMesh->GetSubMesh(i);
        if (IsChopperHullPiece(sub))
        {
            const krVertex& c = sub.boxCentre;
            const krVertex& e = sub.boxHalfExtents;
            // Each piece spans centre ± half-extent, and the union keeps the largest maximum and
            // smallest minimum. E.g. z ranges [-2, 2] and [1, 5] give low.z -2 and high.z 5.
            high = {std::max(high.x, c.x + e.x), std::max(high.y, c.y + e.y), std::max(high.z, c.z + e.z),
                    0.0f};
            low = {std::min(low.x, c.x - e.x), std::min(low.y, c.y - e.y), std::min(low.z, c.z - e.z), 0.0f};
            fitted = true;
        }
        else if (sub.name.EqualsW(u"Heli blades [main]"))
            sub.tag = kMainRotorTag;
        else if (sub.name.EqualsW(u"Heli blades [back]"))
            sub.tag = kTailRotorTag;
    }
    // With no piece, low and high are still the empty box, with high below low.
    if (!fitted)
    {
        // No box can take the empty one's negative size.
        krConsoleHub::Printf("%ls\\Body.KRM has no CHOPPER piece: the hull is a box of half size 1",
                             definition->folder);
        hull.SetOffset(krVertex::Zero);
        hull.SetHalfExtents(kFallbackHalfExtents);
        return;
    }
    // E.g. an x range [-2, 4] gives centre 1 and half-extent 3. A z range [-2, 5] gives centre 1.5
    // and half-extent 3.5 x 3 = 10.5.
    const krVertex centre{(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f, 0.0f};
    hull.SetOffset(centre);
    hull.SetHalfExtents({high.x - centre.x, high.y - centre.y, (high.z - centre.z) * kHullLengthScale, 0.0f});
}

void krChopper::SetUpGeometries()
{
    sensorSphere.SetRadius(kSensorRadius);
    sightRay.SetLength(kSightLength);
    probeRayA.SetLength(kProbeLength);
    probeRayB.SetLength(kProbeLength);
    probeRayC.SetLength(kLongProbeLength);
    // Every geometry reports to this helicopter as a probe that meets the world. All but the two
    // short probe rays get the Query flag, and all but the hull start disabled.
    for (krGeometry* geometry : Geometries())
    {
        geometry->receiver = this;
        geometry->SetCategoryBits(krCollisionCategory::kProbe);
        geometry->SetCollideBits(krCollisionCategory::kWorld);
        if (geometry != &probeRayA && geometry != &probeRayB) geometry->flags |= krGeometry::Query;
        if (geometry != &hull) geometry->Disable();
    }
    // These replace the probe bits the loop gave the hull.
    hull.SetCategoryBits(kChopperCategory | krCollisionCategory::kBody);
    hull.SetCollideBits(kHullCollides);
    hull.Enable();
    // The sensor sphere now meets only helicopters, replacing the world bit from the loop.
    sensorSphere.SetCollideBits(kChopperCategory);
    // The AI and damage timers start from zero.
    deathTime = 0.0f;
    aiRocketTimer = 0.0f;
    aiRocketCount = 0;
    aiTargetId = 0;
    timeSinceDamage = 0.0f;
}

std::array<krGeometry*, 6> krChopper::Geometries()
{
    // The hull comes first, and OnSceneAdd and OnSceneDel send the geometries in this order.
    return {&hull, &sensorSphere, &sightRay, &probeRayA, &probeRayB, &probeRayC};
}

void krChopper::OnGameReset()
{
    Release(true);
}

void krChopper::OnRespawn(const krRespawnMessageData& respawn)
{
    position = respawn.position;
    // Both the physics orientation and the shown one start at the respawn value.
    orientation = displayOrientation = respawn.orientation;
    localVelocity = velocity = krVertex::Zero;
    health = maxHealth;
    hull.Enable();
    wreckDone = false;
    timeSinceRespawn = deathTime = 0.0f;
    // All input and smoothing values are cleared, so no control from before the respawn carries
    // over.
    input = {};
    thrustInput = strafeInput = climbInput = 0.0f;
    smoothTurn = smoothThrust = smoothStrafe = 0.0f;
}

void krChopper::SendToWorldOwner(int32_t messageId, krGeometry* geometry)
{
    krScene* scene = GetOwnerScene();
    // Without a scene or a scene receiver the message is dropped.
    krMessageReceiver* owner = scene ? scene->GetSceneReceiver() : nullptr;
    krGeometryMessageData payload{geometry};
    // The payload holds only the geometry pointer, and its size is passed with it.
    if (owner) owner->HandleMessage(messageId, &payload, int32_t(sizeof(payload)), 0, 0);
}

void krChopper::OnSceneAdd()
{
    for (krGeometry* geometry : Geometries())
        SendToWorldOwner(krGeometryAdd::ClassId, geometry);
    // The geometries are registered even when there is no engine sound.
    if (!engineSound) return;
    engineSound->SetPosition(position, velocity);
    // -1 loops the engine sound until OnSceneDel stops it.
    engineSound->Play(-1);
}

void krChopper::OnSceneDel()
{
    // The sound is stopped but kept, so a later OnSceneAdd plays it again; only the destructor
    // releases it.
    if (engineSound) engineSound->Stop();
    for (krGeometry* geometry : Geometries())
        SendToWorldOwner(krGeometryDel::ClassId, geometry);
}

// Contacts are accepted and ignored.
void krChopper::OnContact() {}

void krChopper::OnAddEntityListener(const krEntityIdData& listener)
{
    // Duplicates are kept, and a removal erases only the first match, so an entity added twice
    // needs two removals.
    listeners.push_back(listener.entity);
}

void krChopper::OnDelEntityListener(const krEntityIdData& listener)
{
    const auto it = std::find(listeners.begin(), listeners.end(), listener.entity);
    if (it != listeners.end()) listeners.erase(it);
}
