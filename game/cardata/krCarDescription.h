#pragma once
// One car of the catalogue: the numbers of its model file ("Vehicles\<car>.KRC")
// and what its two definition files ("Skins.XML" and "DamageObjects.XML" of
// its folder) declare: looks, chassis models, cameras, sounds, actions and
// weapons. The catalogue makes and keeps the entries; the mission editor
// recomputes their geometry and writes their model files back.
#include "engine/core/base/krString.h"
#include "engine/core/math/krVertex.h"
#include "engine/video/krTexture.h"
#include "game/camera/krCameraMessages.h"
#include "game/cardata/krCarRecords.h"

#include <cstdint>
#include <memory>
#include <vector>

class krMesh;
class krReadStream;
class krEngineServices;
class krVideo;

// Hearing ranges of the car's sounds, each a minimum and a maximum.
struct krCarSoundRanges
{
    float BurnoutMin = 100.0f;
    float BurnoutMax = 2500.0f;
    float SkidMin = 100.0f;
    float SkidMax = 500.0f;
    float GearSwitchMin = 100.0f;
    float GearSwitchMax = 250.0f;
    float EngineMin = 100.0f;
    float EngineMax = 2500.0f;
    float CrashMin = 100.0f;
    float CrashMax = 500.0f;
    float HornMin = 100.0f;
    float HornMax = 500.0f;
};

struct krCarFakeSteer
{
    float Mult0 = 0.0f;
    float Mult1 = 0.0f;
    float LerpF0 = 0.0f;
    float LerpF1 = 0.0f;
    float LerpR0 = 0.0f;
    float LerpR1 = 0.0f;
    float Vel0 = 0.0f;
    float Vel1 = 0.0f;
    float Pow0 = 0.0f;
    float Pow1 = 0.0f;
    float FinalLerp = 0.0f;
    // No attribute sets it.
    float Spare = 0.0f;
};

struct krCarSpecialActionSettings
{
    int32_t Required = 0;
    int32_t Cost = 0;
    float RechargeTime = 0.0f;
    int32_t Type = krSpecialActionNone;
    krCarActionEffect Effects;
};

// The model file's version the writer writes; versions below 8 are old.
inline constexpr int32_t kCarModelFileVersion = 14;
inline constexpr int32_t kFirstCurrentModelFileVersion = 8;
// The wheels the model file places, WHEEL_1 to WHEEL_4.
inline constexpr int32_t kModelFileWheels = 4;

class krCarDescription : public krCarActions
{
public:
    krCarDescription() = default;
    krCarDescription(const krCarDescription&) = delete;
    krCarDescription& operator=(const krCarDescription&) = delete;

    // Takes the name from the model file name ("Name.KRC"), reads the model
    // file and, when it is one, the definition files; their images come from
    // the video device (none without one).
    void Load(const krString& modelFileName, krEngineServices* services = nullptr);
    // Reads "Skins.XML" and then "DamageObjects.XML", then adds what they left
    // out: two chassis models, a skin and a camera, and normalises the weapon chances.
    void LoadDefinitionFiles();
    // The device the images of the files being read come from; null: none.
    // Asked only when an image is read: the catalogue is built off the main thread.
    krVideo* ImageDevice() const;
    // Reads the model file's fields after the magic; a count that the file
    // cannot hold, or a file that ends inside its version's fields, keeps the
    // defaults from that field on with "Reading error in <path>".
    void ReadModelFile(krReadStream& stream, const krString& path);
    // Writes "Vehicles\<car>.KRC", version 14; says so when no file system takes it.
    void WriteModelFile() const;
    // The body box, wheels and axles from the first chassis model's CAR and
    // WHEEL_n nodes; once per entry.
    void RecomputeBounds();

    uint32_t NameHash = 0;
    krString Name;
    float HitPointScale = 1.0f;
    krString UniqueType;
    float UniqueTimer = 0.0f;
    float UniqueCantUseTimer = 0.0f;
    float ForwardRamForce = 0.0f;
    float ForwardRamDisableSteering = 0.0f;
    krString SlickShader;
    krString SlickTexture;
    krVertex SlickSize;
    krString SlickMeshFile;
    float RamRot = 0.0f;
    // Stored negated.
    float UniqueRamForce = 0.0f;
    float UniqueRamDuration = 0.0f;
    float UniqueRamSteerMultiplier = 0.0f;
    float UniqueRamDamageMultiplier = 0.0f;
    int32_t UniqueRamAction = krSpecialActionNone;
    float JumpForce = 0.0f;
    float JumpTimer = 0.0f;
    float CantJumpTimer = 0.0f;
    float ComboTimer = 0.0f;
    float CollisionSpeed = 0.0f;
    float CrashRotations = 1.0f;
    float CrashDecreaseSpeed = 0.01f;
    float CrashRotationSpeed = 2.0f;
    // As stored; the editor keeps two ratios more than gears.
    int32_t GearCount = 0;
    std::vector<float> GearRatios;
    float DiffRatio = 0.0f;
    float TransmissionEfficiency = 0.0f;
    // One value per 1000 rpm from 0 rpm.
    std::vector<float> Torque;
    float TorqueScale = 1.0f;
    float RollFriction = 0.0f;
    float AeroFriction = 0.0f;
    float RotationalFriction = 0.0f;
    float SpareValue = 0.0f;
    float Mass = 0.0f;
    float BrakePower = 1.0f;
    float SuspensionERP = 0.0f;
    float SuspensionCFM = 0.0f;
    float SteeringAngle = 0.66f;
    float CollisionERP = 0.0f;
    float CollisionCFM = 0.001f;
    int32_t TrafficMultiplier = 0;
    int32_t ParkedMultiplier = 0;
    krString HUDImage;
    std::vector<krCarSkin> Skins;
    std::vector<krCarPart> Parts;
    std::vector<krCarDecal> Decals;
    krVertex BodyCentre;
    krVertex BodyHalfExtents;
    krVertex WheelPositions[kModelFileWheels];
    float WheelRadii[kModelFileWheels] = {};
    // Of wheels 1 and 2, of wheels 3 and 4, and their middle.
    krVertex FrontAxleCentre;
    krVertex RearAxleCentre;
    krVertex AxleMiddle;
    float AccelLayer1PitchRpm = 6000.0f;
    float AccelLayer2PitchRpm = 6000.0f;
    float AccelLayer2MinRpm = 3000.0f;
    float AccelLayer2MaxRpm = 6000.0f;
    float AccelLayer2MinVolume = 0.0f;
    float AccelLayer2MaxVolume = 1.0f;
    float BurnoutSpeed1 = 100.0f;
    float BurnoutSpeed2 = 200.0f;
    float BurnoutVolume1 = 1.0f;
    float BurnoutVolume2 = 0.3f;
    krCarSoundRanges SoundRanges;
    float Time0To100 = 3.2f;
    float Time0To160 = 7.8f;
    float TopSpeed = 322.0f;
    float Weight = 0.0f;
    int32_t Class = 1;
    std::vector<krCamMode> Cameras;
    float BlurSpeed1 = 50.0f;
    float BlurSpeed2 = 150.0f;
    float BlurAmount1 = 0.0f;
    float BlurAmount2 = 0.5f;
    float BoostBlurAdd = 0.25f;
    float BoostBlurScale = 2.0f;
    bool BoundsRecomputed = false;
    float DriftStartVelocity = 30.0f;
    float DriftVelocityRange = 275.0f;
    float DriftDamper = 0.0f;
    krCarFakeSteer FakeSteer;
    float RollFix = 0.0f;
    float AirControl = 0.0f;
    float AirForce = 0.0f;
    float AccelBrakeSuspension = 1.0f;
    float SteerSuspension = 1.0f;
    // The car's picture in menus.
    krString Image{u"Missing.KRT"};
    std::vector<krEngineSoundLayer> EngineSoundLayers;
    std::vector<krCarChassisModel> ChassisModels;
    krCarSpecialActionSettings SpecialAction;
    std::vector<krCarWeapon> Weapons;
    float UfoHeightAdd = 0.0f;
    float UfoHeightMul = 0.0f;
    float UfoMoveTTL = 0.0f;
    float UfoHangTTL = 0.0f;
    float UfoTTL = 0.0f;
    krString HornSound{u"Vehicles\\Horn.WAV"};
    float WheelPosScalar = 1.0f;
    // Null without a video device.
    std::unique_ptr<krTexture> HitImage;

    // The definition file being read, for the console lines, and the services
    // whose device its images come from (null: none).
    struct
    {
        krString file;
        krEngineServices* services = nullptr;
    } reading;
};

// Hides every node of the mesh whose name starts with "BOOST" (any case).
void HideBoostNodes(krMesh* mesh);
