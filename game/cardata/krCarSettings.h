#pragma once
// The settings of one car, read from the car's settings files: the top-level
// file of its folder ("Vehicles\<car>\PC.XML" unless its creator names
// another), the files it includes and the shared camera files of "Vehicles".
// The files are XML; every element acts when its start tag is read, whatever
// it is nested in, and an element that refines a record acts on the last record
// of its list, from whichever file that came. The car owns the record; the
// model binding completes its model-dependent fields.
#include "engine/core/base/krString.h"
#include "engine/core/math/krVertex.h"
#include "game/camera/krCameraMessages.h"
#include "game/cardata/krCarRecords.h"
#include "game/cardata/krDamageSettings.h"
#include "game/cardata/krWheelSettings.h"

#include <array>
#include <cstdint>
#include <vector>

class krRunningGame;
class krMesh;
class krVideo;

// Included files nest at most this deep.
inline constexpr int32_t kMaxCarSettingsIncludeDepth = 16;
// A top-level file reads at most this many included files, however they nest.
inline constexpr int32_t kMaxCarSettingsIncludes = 256;
// The engine-sound description a car without one plays.
inline constexpr const char16_t* kDefaultEngineSound = u"Audio\\NewEngineSounds\\Default.XML";

struct krDriverSeat
{
    // The character folder of the driver in the seat.
    krString Character;
    // From the model.
    krVertex Position;
};

// Animation files of the driver in a seat.
struct krSeatAnimations
{
    krString Sit;
    krString Boost;
};

struct krFakeGear
{
    float MaxSpeed = 0.0f;
    float MinRPM = 0.0f;
    float MaxRPM = 0.0f;
};

// One sound of the car and its hearing range.
struct krCarSoundSettings
{
    krString File;
    float Min = 0.0f;
    float Max = 0.0f;
};

// Crash sounds heard above a speed.
struct krCrashSoundSettings
{
    float VelThresholdSq = 0.0f;
    std::vector<krString> Files;
    float MinRange = 100.0f;
    float MaxRange = 500.0f;
};

// What the reader keeps between elements and files of one load.
struct krCarSettingsReading
{
    // The damage-object hinge that Axis, Angle and Limit act on.
    int32_t currentHinge = 0;
    int32_t includeDepth = 0;
    int32_t includes = 0;
    // Each refusal is said once per top-level file.
    bool toldDepth = false;
    bool toldIncludes = false;
    // The file being read, for the console lines.
    krString file;
    // Where the car's health was given: the file of the last DamageModel
    // element, else the top-level file.
    krString healthFile;
};

class krCarSettings : public krCarActions
{
public:
    // game: the one the car is read for; its game type picks the cameras'
    // file, its video device loads the decals' images.
    krCarSettings(const krRunningGame& game, const krString& name);

    // Empties the cameras and reads "Vehicles\<car>\<fileName>", or
    // "Vehicles\<car>\PC.XML" when that file does not exist. False when
    // neither exists (nothing read, nothing completed).
    bool Load(const krString& fileName);
    // The device the decals' images come from: the game's; null without one.
    krVideo* ImageDevice() const;
    // One top-level file, then the completion step; false (nothing read, no
    // completion) when the file does not exist. Malformed XML says "Car reading
    // error in <path>" and keeps what was read before.
    bool ReadFile(const krString& path);
    // A file included at the point of its element, without completion.
    bool ReadIncludedFile(const krString& path);
    // The deepest damage stage whose threshold the health has reached.
    int32_t FindDamageRange(float health) const;

    // Measures the chassis on the model, centres the model on it and places
    // the wheels, fake wheels, damage objects and driver seats on the model's
    // sub-meshes and locators (the model moves with it).
    void AttachModel(krMesh& mesh);
    // Shows the chosen variation of each model piece (variation 0 for a piece
    // beyond the selection) and hides the others.
    void ApplyPartVariations(krMesh& mesh, const std::vector<int32_t>& selection);

    krString Name;
    int32_t DamageModelCount = 1;
    std::vector<krDamageRange> DamageRanges;
    float SpecialHandbrakeValue = 0.0f;
    bool AlternatePhysics = false;
    float DeformTotal = 1.0f;
    float WheelDeform = 0.5f;
    float DeformRangeSq = 36.0f;
    float DeformSpacingSq = 81.0f;
    float DeformMult = 3.0f;
    float HP = 0.0f;
    bool Invulnerable = false;
    bool AllowRespawn_User = true;
    bool AllowRespawn_CarStuck = true;
    bool AllowRespawn_WrongWay = true;
    float AllowRespawn_WrongWayTime = 1e9f;
    bool AllowRespawn_Ocean = true;
    bool AllowRespawn_ActionObject = true;
    float ReverseSteerMult = 1.0f;
    int32_t DestroyFrameCount = 6;
    float DestroyThresholdSq = 1e22f;
    krVertex DestroyMult{1.0f, 0.0f, 1.0f, 0.0f};
    float BoostDuration = 1.0f;
    // From the model.
    krVertex ChassisCentre;
    krVertex ChassisHalfExtents;
    float Mass = 0.0f;
    krVertex BoxHalfExtents;
    krVertex MassCentre;
    float ContactFriction = 0.0f;
    float ContactFrictionAI = 0.0f;
    float ContactERP = 0.0f;
    float ContactCFM = 0.0f;
    float CarCarContactFriction = 0.0f;
    float CarCarContactERP = 0.0f;
    float CarCarContactCFM = 0.0f;
    // Stored negated.
    krVertex CenterOfMass;
    std::vector<krWheelSettings> Wheels;
    std::vector<krFakeWheelSettings> FakeWheels;
    // What each Wheel element starts from.
    krWheelSettings DefaultWheel;
    std::vector<krDamageObjectSettings> DamageObjects;
    float SteeringAttack = 0.0f;
    float SteeringRelease = 0.0f;
    float SteeringAttackWii = 100000.0f;
    float SteeringReleaseWii = 100000.0f;
    // Stored negated.
    krVertex AeroFriction;
    krVertex AngularFriction;
    float HandbrakeAttack = 0.0f;
    float HandbrakeRelease = 0.0f;
    float AccelAttack = 0.0f;
    float AccelRelease = 0.0f;
    float HandbrakeSteerMultiplier = 1.0f;
    // Entry i: the torque at i x 1000 rpm.
    std::array<float, 11> Torque{};
    float TorqueScalar = 0.0f;
    // Entry i + 1: gear i, from -1 (reverse) to 6.
    std::array<float, 8> GearRatio{};
    float DiffRatio = 0.0f;
    float MaxWheelTorque = 1e9f;
    std::vector<krCarSettingsSkin> Skins;
    std::vector<krCamMode> Cameras;
    float CameraVelDir = 0.0f;
    std::array<krDriverSeat, 4> DriverSeats{{{krString(u"Characters\\Player1"), {}},
                                             {krString(u"Characters\\Player2"), {}},
                                             {krString(u"Characters\\Player3"), {}},
                                             {krString(u"Characters\\Player4"), {}}}};
    // Only the ranges of Burnout, GearSwitch, Engine and Crash come from the files.
    krCarSoundSettings Burnout{{}, 100.0f, 2500.0f};
    krCarSoundSettings Skid{krString(u"Audio\\Vehicles\\Skid.WAV"), 100.0f, 500.0f};
    krCarSoundSettings GearSwitch{{}, 100.0f, 250.0f};
    krCarSoundSettings Engine{{}, 100.0f, 2500.0f};
    krCarSoundSettings Crash{{}, 100.0f, 500.0f};
    krCarSoundSettings Horn{krString(u"Audio\\Vehicles\\Horn.WAV"), 100.0f, 500.0f};
    bool HornJammed = false;
    krString EngineSound{kDefaultEngineSound};
    float EngineSoundVolume = 1.0f;
    std::vector<krFakeGear> FakeGears;
    std::vector<krEngineSoundLayer> EngineSoundLayers;
    std::vector<krCarPart> Parts;
    std::vector<krCarDecal> Decals;
    std::vector<krCarWeaponSettings> Weapons;
    float AccelBrakeSuspension = 0.0f;
    float AccelBrakeMin = 0.0f;
    float AccelBrakeMax = 0.0f;
    float SteerSuspension = 0.0f;
    float Pivot = 0.0f;
    float AccelBrakeInterpolator = 10.0f;
    std::vector<krCrashSoundSettings> CrashSounds;
    std::array<krSeatAnimations, 4> SeatAnimations{
        {{krString(u"Sit.KRA"), krString(u"Boost.KRA")},
         {krString(u"Sit_Idle.KRA"), krString(u"Boost_Idle.KRA")},
         {krString(u"Sit_Idle.KRA"), krString(u"Boost_Idle.KRA")},
         {krString(u"Sit_Idle.KRA"), krString(u"Boost_Idle.KRA")}}};
    float AccelSteerMult = 1.0f;

    krCarSettingsReading reading;
    // The game the settings are read for.
    const krRunningGame& game;

private:
    // Reads the file's elements into this record; false when it does not exist.
    bool ReadElementsOf(const krString& path);
    void Complete();
};

// Writes the camera records back to the car's camera files "Vehicles\<car>\<n>.CAM",
// n from 1, at most eight.
void SaveCarCameras(const krCarSettings& settings);
