#pragma once
// Writes cars' settings files from cars kept in memory: each settings file as
// its elements in document order, the car's own included files, the shared
// files of the "Vehicles" folder and the camera files (through the game's own
// camera file writer, with their big-endian copies). Also the project's demo
// car, a car that uses every element, and hostile texts for the readers' tests.
#include "game/camera/krCameraMessages.h"
#include "game/cardata/krCarDescription.h"
#include "tools/common/FlatXmlWriter.h"
#include "tools/mesh/MeshWriter.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace carfile
{
using flatxml::Attributes;
using flatxml::Element;

// One settings file.
struct SettingsFile : flatxml::Document
{
    SettingsFile() : Document("Car") {}
};

struct Car
{
    // The folder below "Vehicles".
    std::string name;
    // Files of the car's folder ("PC.XML" and what it includes).
    std::map<std::string, SettingsFile> files;
    // Files of the "Vehicles" folder (the shared camera files).
    std::map<std::string, SettingsFile> shared;
    // "1.CAM" and up, in order.
    std::vector<krCamMode> cameras;
    // "Vehicles\<name>.KRC"; none when empty.
    std::string modelFile;
    // Files packed into the car's archive "KRD\Vehicles\<name>.KRX", by the
    // engine names they are opened by ("Vehicles\Demo\Chassis1.KRM"); no
    // archive when empty.
    std::map<std::string, std::string> archived;
};

// Every file of the car by its engine name ("Vehicles\Demo\PC.XML"); camera
// files with their "Wii" copies; the archive as "KRD\Vehicles\<name>.KRX".
std::map<std::u16string, std::string> WriteCar(const Car& car);

// A model of boxes: the unit box's buffer set and one material, no sub-mesh
// yet; AddBoxPart adds a sub-mesh at the position drawn as a box whose centre
// is given from that position. With a texture (the material's "Tex0") the
// model is lit: each piece a box of its own size with normals.
meshfile::MeshLayout BoxParts(const std::string& shader, const std::string& texture = {});
void AddBoxPart(meshfile::MeshLayout& layout, const std::string& name, const krVertex& position,
                const krVertex& centre, const krVertex& half);

// A chassis model, in metres times `unitsPerMetre`: the body "CAR_Body" (box
// centre (0, 1, 0), half extents (1, 0.5, 2)), the wheels "Wheel_1" to
// "Wheel_4" at (+-1, 0.35, -+1.5) with half extents (0.15, 0.35, 0.35), the
// damage object "Bumper" at (0, 0.8, -2.2) and the driver's locator "DriverA"
// at (-0.4, 1.2, 0); every sub-mesh drawn with the shader, lit when a texture
// is given (BoxParts).
meshfile::MeshLayout ChassisModel(const std::string& shader, float unitsPerMetre = 1.0f,
                                  const std::string& texture = {});
// Its low-detail model: "Chassis", "Wheel_1" to "Wheel_4" and "Character".
// The chassis model with the demo's turrets: a chain gun (WEAPONID 1) on a base
// that yaws, a rocket launcher (2) on the roof and a mine launcher (8) at the rear.
meshfile::MeshLayout ArmedChassisModel(const std::string& shader, float unitsPerMetre = 1.0f,
                                       const std::string& texture = {});
meshfile::MeshLayout LodModel(const std::string& shader, float unitsPerMetre = 1.0f,
                              const std::string& texture = {});
std::string MeshBytes(const meshfile::MeshLayout& layout);

// A camera file of version 3 (vectors without w), field by field.
std::string OldCameraFile(const krCamMode& record);

// The model numbers of a car of the demo's kind, its lengths in metres times
// `unitsPerMetre`.
void FillDemoModel(krCarDescription& model, float unitsPerMetre = 1.0f);
// The model file as the game's writer writes it (version 14).
std::string ModelFileBytes(const krCarDescription& model);
// A model file of any version, field by field, with the counts of gear ratios
// and torque values written as given (the lists' sizes when not given).
std::string OldModelFileBytes(const krCarDescription& model, int32_t version,
                              std::optional<int32_t> ratioCount = std::nullopt,
                              std::optional<int32_t> torqueCount = std::nullopt);

// How big a car of the demo's kind is and how hard it pulls, grips and
// brakes, in the units of the world it drives in. The chassis keeps its mass
// of 1500, so the suspension's and contacts' ERP and CFM keep their stiffness;
// forces grow with the length unit and torques with its square.
struct DemoCarScale
{
    // Lengths (the models and the cameras) in units a metre.
    float unitsPerMetre;
    // The suspension's Min, Max and Center, in units. A wheel's ray starts 1.5
    // Min below its modelled centre; the game places a car lifted by its
    // chassis box's clearance, which the box swept along a stepping car's
    // travel lowers by 4, and the rays must still start above the ground.
    float suspensionMin;
    float suspensionMax;
    float suspensionCenter;
    // The engine's torque table is multiplied by this.
    float torqueScalar;
    // Force limits of each tyre: rolling resistance, side grip, the brake's hold.
    float rollFriction;
    float sideFriction;
    float brakeForce;
    // The side grip kept at full throttle (0 writes no Slip element, which
    // leaves none).
    float throttleGrip;
    // Air drag ahead; twice that sideways and upwards.
    float aeroFriction;
};
// The world's scale: a unit is 1/20 m (gravity -196.2). The wheels' rays
// start 0.15 m above their modelled centres and the wheels travel 0.4 m. A
// wheel carries a quarter of 1500 * 196.2; a tyre holds about 3.4 of that
// sideways, grip enough for the race drivers, who take bends at their corner
// speed of 347 units a second, and the brakes about 0.8. The engine pulls a
// 1500 kg car at about a third of a g in first gear. Air drag, growing with
// the cube of speed, holds it back by about 2900 at 400 units a second, as
// much as a car of that size meets at 20 m/s.
inline constexpr DemoCarScale kWorldScale{.unitsPerMetre = 20.0f,
                                          .suspensionMin = -2.0f,
                                          .suspensionMax = 6.0f,
                                          .suspensionCenter = 2.0f,
                                          .torqueScalar = 250.0f,
                                          .rollFriction = 1000.0f,
                                          .sideFriction = 250000.0f,
                                          .brakeForce = 60000.0f,
                                          .throttleGrip = 0.8f,
                                          .aeroFriction = 4.5e-5f};
// The numbers the demo car was first made with, a unit a metre, tyres that
// hardly grip and no air drag: the car tests' own ground under -9.81 is built
// for them.
inline constexpr DemoCarScale kMetreScale{.unitsPerMetre = 1.0f,
                                          .suspensionMin = 0.1f,
                                          .suspensionMax = 0.5f,
                                          .suspensionCenter = 0.3f,
                                          .torqueScalar = 1.0f,
                                          .rollFriction = 1.0f,
                                          .sideFriction = 1.2f,
                                          .brakeForce = 1.0f,
                                          .throttleGrip = 0.0f,
                                          .aeroFriction = 0.0f};

// The demo's car "SkarDemo": what a race needs, its cameras from the shared
// camera files, its model file and definition files for the catalogue; at the
// world's scale unless told.
Car DemoCar(const DemoCarScale& scale = kWorldScale);
// A car whose files hold every element of the settings files, includes among them.
Car EveryElementCar();

// A settings text made of these elements and then the bytes of tail, which
// need not be XML (a cut or a fault after good elements).
std::string TextThen(const SettingsFile& file, const std::string& tail);
// A document that declares an entity expanding to a billion letters.
std::string EntityBomb();
} // namespace carfile
