/*
 * Builds a complete car in one pass from the settings read in the constructor: effect-variable
 * ids, the chassis model and its LOD while the car's archive object lives, the looks, wheel shapes
 * and bodies, the node set-up, condition, sounds and the sound gearbox table. Every step runs even
 * when the settings failed to load or lack lists, and CheckUsable runs last and alone sets valid_.
 * The destructor releases the car's sounds and resets the model. The gearbox queries pass the
 * settings to the shared gearbox functions and keep nothing of their own.
 */
#include "game/car/krNewCar.h"

#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krPackedFileSystem.h"
#include "engine/devices/audio/krAudio.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/mesh/krMesh.h"
#include "engine/physics/world/krTriMeshGeometry.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krTexture.h"
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShader.h"
#include "game/base/krEffectsVolumeGroup.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/base/records/krGameOptions.h"
#include "game/cardata/krCarArchive.h"
#include "game/cardata/krCarGearbox.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
// Mass of each wheel body when a physics world exists; the wheel's inertia still comes from its
// own radius.
constexpr float kWheelMass = 50.0f;
// The mesh loader makes one material block per damage model; a count from the
// files beyond this would only cost memory.
constexpr int32_t kMaxDamageModels = 16;

constexpr const char16_t* kLightVarNames[] = {u"HeadLight",   u"BrakeLight",     u"RealBrakeLight",
                                              u"RearLight",   u"CollisionFader", u"SparksLeft",
                                              u"SparksRight", u"BoostLight"};

// The car's sounds come from the audio device; without one there are none.
krSound* LoadCarSound(krAudio* audio, const krString& file, float min, float max, krVolumeGroup& group)
{
    // Without audio every car sound stays null, and the crash lists below keep none.
    if (!audio) return nullptr;
    krSound* sound = audio->LoadSound(file, true, false);
    sound->SetMinMax(min, max);
    group.AddChild(sound);
    return sound;
}

void ReleaseCarSound(krAudio* audio, krSound*& sound)
{
    // The pointer is nulled whether or not anything was released, so a second call does nothing.
    if (sound && audio) audio->ReleaseSound(sound);
    sound = nullptr;
}

int32_t SkinIndexOf(int32_t skin, size_t skinCount)
{
    // Wraps any skin number into 0 to skinCount-1, negatives included: with 3 skins, -1 leaves
    // remainder -1 and gives 2, and 7 gives 1. With no skins it gives 0, which the loaders never
    // index since they test Skins.empty() first.
    if (skinCount == 0) return 0;
    const int32_t count = int32_t(skinCount);
    const int32_t remainder = skin % count;
    return remainder < 0 ? remainder + count : remainder;
}

} // namespace

krNewCar::krNewCar(krRunningGame& game, const krString& name, int32_t skin, const krString& settingsFile,
                   const std::vector<int32_t>& partVariations)
    : sounds(game.GetAudio()), game_(game)
{
    DeclareCarDeliveryRules();
    EnterMessageNameOnce<krCarInput>();
    // The light names fill slots 0 to 7 in the table's order, so that order is the slot numbering.
    for (size_t slot = 0; slot < std::size(kLightVarNames); ++slot)
        looks.effectVars[slot].id = int32_t(HashStringW(kLightVarNames[slot]));
    // The eight tyre-smoke slots start at krCarVarTireSmoke0 and take TireSmoke0 to TireSmoke7,
    // hashed from the formatted name.
    for (int32_t n = 0; n < 8; ++n)
        looks.effectVars[size_t(krCarVarTireSmoke0 + n)].id =
            int32_t(krString::Format(u"TireSmoke%d", n).Hash());
    looks.effectVars[krCarVarAlive].id = int32_t(HashStringW(u"Alive"));

    settings = std::make_unique<krCarSettings>(game, name);
    const bool settingsRead = settings->Load(settingsFile);
    // Never empty: a DestroyFrameCount of 0 or below still gives one zero entry, e.g. -3 gives
    // size 1.
    condition.destroyHistory.assign(size_t(std::max(settings->DestroyFrameCount, 1)), krVertex::Zero);
    looks.skinIndex = SkinIndexOf(skin, settings->Skins.size());
    inputs.controls.Brake = 1.0f;

    {
        // The archive object lives only through this block, covering the model, its LOD file test
        // and the looks; it is released at the closing brace.
        const std::unique_ptr<krFastTableFS> archive = MountCarArchive(name);
        LoadModel(name, partVariations);
        LoadLooks();
        // The archive goes here: exactly the one mounted above.
    }

    if (settings->AlternatePhysics) krConsoleHub::Printf("Using alternate physics for %ls", settings->Name);
    MakeWheels();
    // Sized before the node set-up, which records each damage object's sub-mesh into these entries
    // in settings order.
    damageObjects.resize(settings->DamageObjects.size());
    ClassifySubMeshes();
    PairLodMeshes();
    CollectWeaponShowLists();

    condition.health = settings->HP;
    condition.invulnerable = settings->Invulnerable;
    condition.allowRespawnUser = settings->AllowRespawn_User;
    condition.allowRespawnCarStuck = settings->AllowRespawn_CarStuck;
    condition.allowRespawnWrongWay = settings->AllowRespawn_WrongWay;
    condition.allowRespawnWrongWayTime = settings->AllowRespawn_WrongWayTime;
    condition.allowRespawnOcean = settings->AllowRespawn_Ocean;
    condition.allowRespawnActionObject = settings->AllowRespawn_ActionObject;

    // The group starts silent; every car sound made next is added under it.
    sounds.volumeGroup.SetVolume(0.0f);
    MakeSounds();
    sounds.engineSound.Load(settings->EngineSound, &sounds.volumeGroup, settings->EngineSoundVolume);
    sounds.engineSound.Start();
    MakeFakeGearTable();
    // Decided last, once everything above has been built from what the settings hold; only valid_
    // tells the creator whether to keep the car.
    valid_ = CheckUsable(settingsRead);
}

krNewCar::~krNewCar()
{
    // Each sound goes back through the engine sound's audio, and each pointer ends null.
    for (krSound** sound :
         {&sounds.boostSound, &sounds.burnoutSound, &sounds.skidSound, &sounds.gearSound, &sounds.hornSound})
        ReleaseCarSound(sounds.engineSound.GetAudio(), *sound);
    for (std::vector<krSound*>& group : sounds.crashSounds)
        for (krSound*& sound : group)
            ReleaseCarSound(sounds.engineSound.GetAudio(), sound);
    // In a scene the scene deletes the model; outside one it is still the car's.
    model.Reset();
}

void krNewCar::LoadModel(const krString& name, const std::vector<int32_t>& partVariations)
{
    const krString textureAdd =
        settings->Skins.empty() ? krString() : settings->Skins[size_t(looks.skinIndex)].TextureAdd;
    // A count outside 1 to 16 is clamped and reported: 0 becomes 1, 20 becomes 16.
    const int32_t damageModels = std::clamp(settings->DamageModelCount, 1, kMaxDamageModels);
    if (damageModels != settings->DamageModelCount)
        krConsoleHub::Printf("^1%ls: DamageModel Count %d taken as %d", settings->Name,
                             settings->DamageModelCount, damageModels);

    auto mesh = std::make_unique<krMesh>(krString::Format(u"Vehicles\\%ls\\Chassis1.KRM", name), textureAdd,
                                         damageModels);
    settings->AttachModel(*mesh);
    settings->ApplyPartVariations(*mesh, partVariations);
    // Taken before the move below, after which mesh is empty; the model owns the mesh from then
    // on.
    chassisMesh = mesh.get();
    model.Reset(std::make_unique<krAdvancedMesh>(this, std::move(mesh)));
    model->GetParams().SetParent(Game().GetWorldParams());
    chassisMesh->nodeMode = true;

    krShaderParams& params = model->GetParams();
    looks.deformsParam = params.AddParam(krString(u"Deforms"), krShaderParamArray, true, false);
    looks.deformCountParam = params.AddParam(krString(u"DeformCount"), krShaderParamFloat, true, false);
    params.SetFloat(looks.deformCountParam, float(looks.deformCount));

    // Also when only the car's archive has it.
    const krString lodFile = krString::Format(u"Vehicles\\%ls\\Chassis1_LOD.KRM", name);
    // With no readable LOD file lodMesh stays null; when there is one it uses the chassis's skin
    // texture and damage-model count.
    if (!FileCanRead(lodFile)) return;
    lodMesh = std::make_unique<krMesh>(lodFile, textureAdd, damageModels);
    lodMesh->SetParent(Game().GetWorldParams());
}

void krNewCar::LoadLooks()
{
    krVideo* video = Game().GetVideo();
    if (!settings->Skins.empty())
    {
        const krCarSettingsSkin& skinUsed = settings->Skins[size_t(looks.skinIndex)];
        // A resource the skin does not name is not asked for.
        if (video && !skinUsed.ShadowShader.IsEmpty())
            looks.shadowShader.reset(video->LoadShader(skinUsed.ShadowShader, krPropertyTable()));
        if (video && !skinUsed.ShadowTexture.IsEmpty())
        {
            krTexture* texture = video->LoadTexture(skinUsed.ShadowTexture);
            // Resetting the unique_ptr to the pointer it already holds would delete the texture it
            // keeps, so the same pointer is left as it is.
            if (texture != looks.shadowTexture.get()) looks.shadowTexture.reset(texture);
        }
        looks.shadowStyle = skinUsed.ShadowStyle;
        const float colour[4] = {skinUsed.ShadowR, skinUsed.ShadowG, skinUsed.ShadowB, skinUsed.ShadowA};
        std::copy(std::begin(colour), std::end(colour), looks.shadowColour);
    }
    // Sized to the damage ranges even without video, so indices match the settings; a range
    // without a HUD texture keeps a null entry.
    looks.damageTextures.resize(settings->DamageRanges.size());
    if (!video) return;
    for (size_t i = 0; i < looks.damageTextures.size(); ++i)
        if (!settings->DamageRanges[i].HUDTexture.IsEmpty())
            looks.damageTextures[i].reset(video->LoadTexture(settings->DamageRanges[i].HUDTexture));
}

void krNewCar::MakeWheels()
{
    krPhysicsWorld* world = Game().GetPhysicsWorld();
    wheels.resize(settings->Wheels.size());
    for (size_t j = 0; j < wheels.size(); ++j)
    {
        const float radius = settings->Wheels[j].Radius;
        // A radius of nothing is refused at the end; the shapes stay as made.
        const bool sized = radius > 0.0f && std::isfinite(radius);
        krCarWheel& wheel = wheels[j];
        // Ray and sphere start at radius 1; only a positive, finite settings radius then resizes
        // the sphere and sets the body's inertia.
        wheel.ray = std::make_unique<krRayGeometry>(1.0f);
        wheel.sphere = std::make_unique<krSphereGeometry>(1.0f);
        wheel.sphere->receiver = this;
        // The sphere reports to the car, is a query shape, and as a probe collides only with
        // bodies, ragdoll bones and damage parts.
        wheel.sphere->flags |= krGeometry::Query;
        wheel.sphere->SetCategoryBits(krCollisionCategory::kProbe);
        wheel.sphere->SetCollideBits(krCollisionCategory::kBody | krCollisionCategory::kRagdollBone |
                                     krCollisionCategory::kDamagePart);
        if (sized) wheel.sphere->SetRadius(radius);
        wheel.body = std::make_unique<krBody>();
        // Without a physics world the body object exists but is not created in one nor given mass.
        if (!world) continue;
        wheel.body->Create(world);
        wheel.body->SetMass(kWheelMass);
        if (sized) wheel.body->SetSphereInertia(radius);
        wheel.body->Disable();
    }
}

void krNewCar::MakeSounds()
{
    const krCarSettings& s = *settings;
    sounds.burnoutSound =
        LoadCarSound(sounds.engineSound.GetAudio(), krString(u"Audio\\Vehicles\\Burnout.WAV"), s.Burnout.Min,
                     s.Burnout.Max, sounds.volumeGroup);
    sounds.skidSound =
        LoadCarSound(sounds.engineSound.GetAudio(), s.Skid.File, s.Skid.Min, s.Skid.Max, sounds.volumeGroup);
    sounds.gearSound = LoadCarSound(sounds.engineSound.GetAudio(), krString(u"Audio\\Vehicles\\Gear.WAV"),
                                    s.GearSwitch.Min, s.GearSwitch.Max, sounds.volumeGroup);
    sounds.hornSound =
        LoadCarSound(sounds.engineSound.GetAudio(), s.Horn.File, s.Horn.Min, s.Horn.Max, sounds.volumeGroup);
    EffectsVolumeGroup().AddChild(&sounds.volumeGroup);

    sounds.crashSounds.resize(s.CrashSounds.size());
    for (size_t i = 0; i < sounds.crashSounds.size(); ++i)
    {
        const krCrashSoundSettings& entry = s.CrashSounds[i];
        for (const krString& file : entry.Files)
            if (krSound* sound = LoadCarSound(sounds.engineSound.GetAudio(), file, entry.MinRange,
                                              entry.MaxRange, sounds.volumeGroup))
                sounds.crashSounds[i].push_back(sound);
    }
}

void krNewCar::MakeFakeGearTable()
{
    float minSpeed = 0.0f;
    // Each row spans speed from the previous gear's MaxSpeed to its own, the first from 0:
    // MaxSpeeds 50 and 90 give ranges 0 to 50 and 50 to 90.
    for (const krFakeGear& gear : settings->FakeGears)
    {
        sounds.fakeGearTable.push_back({minSpeed, gear.MinRPM, gear.MaxSpeed, gear.MaxRPM});
        minSpeed = gear.MaxSpeed;
    }
    sounds.fakeGear = 0;
    // Every engine rpm value starts at the first gear's MinRPM, or 0 with no fake gears.
    const float start = sounds.fakeGearTable.empty() ? 0.0f : sounds.fakeGearTable[0].minRpm;
    std::fill(std::begin(sounds.engineRpmValues), std::end(sounds.engineRpmValues), start);
}

bool krNewCar::CheckUsable(bool settingsRead)
{
    const krCarSettings& s = *settings;
    const char* reason = nullptr;
    krString wheelName;
    // The checks run in this order and only the first failure is printed.
    if (!settingsRead)
        reason = "no settings file";
    else if (s.Skins.empty())
        reason = "no Skin";
    else if (s.Wheels.empty())
        reason = "no Wheel";
    else if (s.FakeGears.empty())
        reason = "no FakeGear";
    else if (!(s.HP > 0.0f) || !std::isfinite(s.HP))
    {
        // Such a car would die on its first step and never finish a race.
        krConsoleHub::Printf("^1Car %ls cannot be built: HP %g in %ls is not above 0", s.Name, double(s.HP),
                             s.reading.healthFile);
        // The negated test also refuses NaN, and isfinite refuses infinity; this case prints its
        // own line naming the health file instead of the shared one below.
        return false;
    }
    else
        for (const krWheelSettings& wheel : s.Wheels)
            if (!(wheel.Radius > 0.0f) || !std::isfinite(wheel.Radius))
            {
                // The first wheel whose radius is not positive and finite is named in the shared
                // line.
                reason = "a wheel without radius";
                wheelName = wheel.Name;
                break;
            }
    if (!reason) return true;
    if (wheelName.IsEmpty())
        krConsoleHub::Printf("^1Car %ls cannot be built: %s", s.Name, reason);
    else
        krConsoleHub::Printf("^1Car %ls cannot be built: %s (%ls)", s.Name, reason, wheelName);
    return false;
}

// The car keeps no copy; each call asks its game.
int32_t krNewCar::GameType() const
{
    return CurrentGameType(game_);
}

float krNewCar::GetEngineRpm(float speedNow, int32_t gear) const
{
    return CarEngineRpm(*settings, speedNow, gear);
}

float krNewCar::GetTorque(float rpm) const
{
    return CarTorque(*settings, rpm);
}

int32_t krNewCar::GetBestGear(float speedNow) const
{
    return CarBestGear(*settings, speedNow);
}

float krNewCar::GetDriveForce(float torque, int32_t gear, float factor) const
{
    return CarDriveForce(*settings, torque, gear, factor);
}
