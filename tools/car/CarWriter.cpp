/*
 * Builds car data in memory for tools and tests: XML settings documents, camera placement records,
 * binary model files and box-built meshes. DemoCar and EveryElementCar fill a Car value, and
 * WriteCar turns it into a map from file path to contents. Mesh parts and archived files go into
 * one KRX archive, and the current model file comes from krCarDescription::WriteModelFile. Camera
 * files are read back from a MemoryFileSystem after being written through it. Other helpers make
 * older or malformed inputs: model and camera files in earlier layouts, text cut off by TextThen,
 * and a document of nested entities.
 */
#include "tools/car/CarWriter.h"

#include "engine/core/io/krMemoryStream.h"
#include "game/camera/krCameraSettingsFile.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/krx/KrxWriter.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <stdexcept>

namespace carfile
{
namespace
{
std::u16string Wide(const std::string& text)
{
    // Each byte becomes one UTF-16 unit, so the result is right only for ASCII text.
    return std::u16string(text.begin(), text.end());
}

// The shortest text that reads back as the number.
std::string Number(float value)
{
    // Any float's shortest form fits in 32 characters, so the result's error code is not checked.
    char text[32];
    // to_chars with no format gives the shortest text that reads back to the same float, e.g. 0.3f
    // gives "0.3".
    const auto result = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, result.ptr);
}

krVertex Scaled(const krVertex& v, float factor)
{
    // Only x, y and z scale; w is kept, so a point with w = 1 (a wheel position) stays a point.
    return {v.x * factor, v.y * factor, v.z * factor, v.w};
}

krCamMode Placed(krVertex offset, krVertex lookOffset)
{
    // Every field but the two offsets keeps krCamMode's default, including rotation.
    krCamMode camera;
    camera.offset = offset;
    camera.lookOffset = lookOffset;
    return camera;
}

// A car answers every camera with a rumble of 1, so each camera's rumble
// factors are its steady shake: none here, the picture stays still and level.
// Full steering rolls it by a few degrees only.
flatxml::Attributes SteadyCamera(flatxml::Attributes attributes)
{
    // All four rumble factors are set to zero, which holds the picture still as the comment above
    // says.
    for (const char* factor : {"PosRumbleMult0", "PosRumbleMult1", "RotRumbleMult0", "RotRumbleMult1"})
        attributes.emplace_back(factor, "0");
    attributes.emplace_back("RotateAngle0", "0.03");
    attributes.emplace_back("RotateAngle1", "0.06");
    return attributes;
}

// The shared cameras: chase, near chase, bonnet, far chase, attached rear view.
SettingsFile CommonCameras(bool battle)
{
    // Five Camera elements, in the same order as the five placements from CommonCameraPlacements.
    // The battle file differs only in the first camera's FOV0, 70 instead of 65.
    SettingsFile file;
    file.root = "Cameras";
    file.Add("Cameras", {{"VelDir", "0"}});
    file.Add("Camera", SteadyCamera({{"FOV0", battle ? "70" : "65"},
                                     {"FOV1", "80"},
                                     {"Vel1", "150"},
                                     {"RotLerp0", "0.2"},
                                     {"WorldLerp0", "0.5"},
                                     {"LocalLerp0", "0.3"}}));
    file.Add("Camera", SteadyCamera({{"FOV0", "60"}, {"FOV1", "75"}, {"Vel1", "150"}, {"RotLerp0", "0.3"}}));
    file.Add("Camera",
             SteadyCamera({{"FOV0", "75"}, {"FOV1", "85"}, {"Attached", "1"}, {"EntityVisible", "0"}}));
    file.Add("Camera",
             SteadyCamera({{"FOV0", "55"}, {"FOV1", "70"}, {"Vel1", "200"}, {"TargetLerp0", "0.4"}}));
    file.Add("Camera", SteadyCamera({{"FOV0", "70"}, {"FOV1", "70"}, {"Attached", "1"}}));
    return file;
}

// Placed in metres times unitsPerMetre.
std::vector<krCamMode> CommonCameraPlacements(float unitsPerMetre)
{
    // Offset and look point in metres, forward being -z. The chase cameras sit behind at +z. The
    // bonnet camera looks 10 m ahead. The attached rear view sits 4 m in front and looks back to
    // +6. With 100 units per metre the chase offset becomes (0, 300, 900).
    std::vector<krCamMode> cameras = {Placed({0.0f, 3.0f, 9.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}),
                                      Placed({0.0f, 2.0f, 6.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}),
                                      Placed({0.0f, 1.2f, -0.5f, 0.0f}, {0.0f, 1.2f, -10.0f, 0.0f}),
                                      Placed({0.0f, 5.0f, 16.0f, 0.0f}, {0.0f, 1.5f, 0.0f, 0.0f}),
                                      Placed({0.0f, 2.0f, -4.0f, 0.0f}, {0.0f, 1.0f, 6.0f, 0.0f})};
    for (krCamMode& camera : cameras)
    {
        camera.offset = Scaled(camera.offset, unitsPerMetre);
        camera.lookOffset = Scaled(camera.lookOffset, unitsPerMetre);
    }
    return cameras;
}

// Wheels 0 and 1 at z = -1.5 are the front pair (the front axle is at -1.5), and 2 and 3 are the
// rear. x is -1 for the left wheel and +1 for the right.
constexpr float kWheelX[4] = {-1.0f, 1.0f, -1.0f, 1.0f};
constexpr float kWheelZ[4] = {-1.5f, -1.5f, 1.5f, 1.5f};

// Four wheels named as the demo model names them, each with its refinements:
// the scale's suspension and tyre forces.
void AddWheels(SettingsFile& file, const DemoCarScale& scale)
{
    // One suspension element shared by the four wheels, built from the scale's numbers.
    file.Add("Wheels", {{"Min", Number(scale.suspensionMin)},
                        {"Max", Number(scale.suspensionMax)},
                        {"Center", Number(scale.suspensionCenter)},
                        {"CFM", "0.001"},
                        {"ERP", "0.2"}});
    // The elements after each Wheel belong to it by order, so each wheel's refinements must follow
    // its own Wheel element.
    for (int i = 1; i <= 4; ++i)
    {
        file.Add("Wheel", {{"Name", "Wheel_" + std::to_string(i)}});
        // Wheels 3 and 4, the rear pair, get drive force 1; the front pair gets none.
        file.Add("Accel", {{"Force", i > 2 ? "1" : "0"}});
        file.Add("Brake", {{"Force", Number(scale.brakeForce)}});
        file.Add("Friction", {{"Roll", Number(scale.rollFriction)}, {"Side", Number(scale.sideFriction)}});
        // Without grip to keep, no Slip element, as the car was first written.
        if (scale.throttleGrip > 0.0f) file.Add("Slip", {{"Accel", Number(scale.throttleGrip)}});
        // Only Wheel_1 and Wheel_2, the front pair, steer.
        if (i <= 2)
            file.Add("Steering", {{"Angle0", "30"}, {"Vel0", "50"}, {"Angle1", "10"}, {"Vel1", "150"}});
    }
}
} // namespace

// Adds a geometry and a sub-mesh that places it. centre offsets the geometry within its part, and
// position places the part. The sub-mesh refers to the geometry by the index it was just appended
// at.
void AddBoxPart(meshfile::MeshLayout& layout, const std::string& name, const krVertex& position,
                const krVertex& centre, const krVertex& half)
{
    meshfile::Geometry geometry;
    geometry.name = name;
    geometry.centre = centre;
    geometry.halfExtents = half;
    geometry.groups.push_back({0, 0, 0, 8, 0, 36});
    // Slots exist when BoxParts was given a texture. The part then gets its own buffer set sized
    // by half and centre, and the group draws that set's vertex count. Otherwise the group keeps
    // the values set just above.
    if (!layout.materials[0].slots.empty())
    {
        // A lit model draws each piece at its own size.
        geometry.groups[0].bufferSet = int32_t(layout.bufferSets.size());
        layout.bufferSets.push_back(meshfile::LitBoxSet(half, centre));
        geometry.groups[0].vertexCount = layout.bufferSets.back().vertexCount;
    }
    layout.geometries.push_back(geometry);
    meshfile::SubMesh sub;
    sub.name = name;
    sub.position = position;
    sub.geometry = int32_t(layout.geometries.size()) - 1;
    layout.subMeshes.push_back(sub);
}

// Starts from the box mesh built with the shader, keeping its materials and buffer sets. The
// geometries and sub-meshes are cleared so AddBoxPart numbers parts from 0.
meshfile::MeshLayout BoxParts(const std::string& shader, const std::string& texture)
{
    meshfile::MeshLayout layout = meshfile::BoxMesh({1.0f, 1.0f, 1.0f, 0.0f}, shader);
    // The texture fills slot "Tex0" and is what makes AddBoxPart give each part its own buffers.
    if (!texture.empty()) layout.materials[0].slots.push_back({"Tex0", 1, texture, {}});
    layout.geometries.clear();
    layout.subMeshes.clear();
    return layout;
}

std::string TextThen(const SettingsFile& file, const std::string& tail)
{
    // Returns the file's Opened() text with tail appended.
    return file.Opened() + tail;
}

std::string EntityBomb()
{
    // Entity a is ten characters; each later entity repeats the one before ten times. So b is 100
    // characters and j, used as a wheel's Name, would expand to 10^10.
    std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE Car [\n  <!ENTITY a \"aaaaaaaaaa\">\n";
    char previous = 'a';
    // previous = name++ steps name from b to j, each entity naming the one just defined.
    for (char name = 'b'; name <= 'j'; previous = name++)
    {
        text += std::string("  <!ENTITY ") + name + " \"";
        for (int i = 0; i < 10; ++i)
            text += std::string("&") + previous + ";";
        text += "\">\n";
    }
    return text + "]>\n<Car><Wheel Name=\"&j;\"/></Car>\n";
}

// "KR2", version word 3, then ten floats: offset xyz, rotation xyzw, look offset xyz. The w of the
// two vertices is not written.
std::string OldCameraFile(const krCamMode& record)
{
    krMemoryWriteStream stream;
    stream.Write("KR2", 3);
    stream.WriteInt32(3);
    const krVertex& o = record.offset;
    const krQuaternion& r = record.rotation;
    const krVertex& l = record.lookOffset;
    for (const float value : {o.x, o.y, o.z, r.x, r.y, r.z, r.w, l.x, l.y, l.z})
        stream.WriteFloat(value);
    return std::string(stream.GetBytes().begin(), stream.GetBytes().end());
}

// Lengths are given in metres and scaled. The gear ratios are reverse, neutral and six forward,
// matching GearCount 6 and the Gear -1..6 list in DemoCar. The eleven torque values match
// DemoCar's curve sampled every 1000 rpm.
void FillDemoModel(krCarDescription& model, float unitsPerMetre)
{
    model.Name = krString(u"SkarDemo");
    model.GearCount = 6;
    model.GearRatios = {3.0f, 0.0f, 3.5f, 2.2f, 1.6f, 1.25f, 1.05f, 0.9f};
    model.DiffRatio = 3.5f;
    model.TransmissionEfficiency = 0.9f;
    model.Torque = {100, 118, 132, 142, 148, 150, 148, 142, 132, 118, 100};
    model.RollFriction = 0.01f;
    model.AeroFriction = 0.3f;
    model.RotationalFriction = 0.05f;
    model.Mass = 1500.0f;
    model.Weight = 1500.0f;
    model.TrafficMultiplier = 1;
    model.ParkedMultiplier = 1;
    model.SuspensionERP = 0.2f;
    model.SuspensionCFM = 0.001f;
    const float metre = unitsPerMetre;
    model.BodyCentre = Scaled({0.0f, 1.25f, 0.0f, 0.0f}, metre);
    model.BodyHalfExtents = Scaled({1.0f, 0.75f, 2.0f, 0.0f}, metre);
    for (int i = 0; i < kModelFileWheels; ++i)
    {
        // w = 1 marks these as points; Scaled keeps it.
        model.WheelPositions[i] = Scaled({kWheelX[i], 0.35f, kWheelZ[i], 1.0f}, metre);
        model.WheelRadii[i] = 0.35f * metre;
    }
    model.FrontAxleCentre = Scaled({0.0f, 0.35f, -1.5f, 0.0f}, metre);
    model.RearAxleCentre = Scaled({0.0f, 0.35f, 1.5f, 0.0f}, metre);
    model.AxleMiddle = Scaled({0.0f, 0.35f, 0.0f, 0.0f}, metre);
}

std::string ModelFileBytes(const krCarDescription& model)
{
    MemoryFileSystem files;
    // WriteModelFile writes through the file system, so its output lands in the memory file system
    // declared just above. It is read back at Vehicles\<Name>.KRC.
    model.WriteModelFile();
    return files.Get(u"Vehicles\\" + std::u16string(model.Name.View()) + u".KRC");
}

// Writes a model file in an older layout: "KR2", four header words with the version third, then
// fields in file order. A group is written only when version is at least its first version. At
// version 4, for example, TorqueScale, BrakePower, SteeringAngle and the accel-layer values are
// present, while Burnout, Collision, Weight, Class and the vectors are not.
std::string OldModelFileBytes(const krCarDescription& m, int32_t version, std::optional<int32_t> ratioCount,
                              std::optional<int32_t> torqueCount)
{
    krMemoryWriteStream stream;
    stream.Write("KR2", 3);
    for (const int32_t word : {0, 32, version, 0})
        stream.WriteInt32(word);
    // Each group of fields is in the file from its version on.
    const auto since = [&](int32_t first, std::initializer_list<float> values)
    {
        if (version < first) return;
        for (const float value : values)
            stream.WriteFloat(value);
    };
    const auto list = [&](const std::vector<float>& values, std::optional<int32_t> count)
    {
        // An explicit count replaces the list's real size in the file while the values are still
        // all written, so a count can disagree with the data.
        stream.WriteInt32(count.value_or(int32_t(values.size())));
        for (const float value : values)
            stream.WriteFloat(value);
    };
    since(11, {m.HitPointScale});
    stream.WriteInt32(m.GearCount);
    list(m.GearRatios, ratioCount);
    since(0, {m.DiffRatio, m.TransmissionEfficiency});
    list(m.Torque, torqueCount);
    since(3, {m.TorqueScale});
    since(0, {m.RollFriction, m.AeroFriction, m.RotationalFriction, m.SpareValue, m.Mass});
    stream.WriteInt32(m.TrafficMultiplier);
    stream.WriteInt32(m.ParkedMultiplier);
    since(1, {m.BrakePower, m.SuspensionERP, m.SuspensionCFM});
    since(2, {m.SteeringAngle});
    since(4, {m.AccelLayer1PitchRpm, m.AccelLayer2PitchRpm, m.AccelLayer2MinRpm, m.AccelLayer2MaxRpm,
              m.AccelLayer2MinVolume, m.AccelLayer2MaxVolume});
    since(7, {m.BurnoutSpeed1, m.BurnoutSpeed2, m.BurnoutVolume1, m.BurnoutVolume2});
    since(5, {m.CollisionERP, m.CollisionCFM, m.Time0To100, m.Time0To160, m.TopSpeed});
    since(6, {m.Weight});
    // Class is an integer written only from version 5, after Weight and before the vectors.
    if (version >= 5) stream.WriteInt32(m.Class);
    // All four components of each vector, w included, are written only from version 8.
    const auto vector = [&](const krVertex& v) { since(8, {v.x, v.y, v.z, v.w}); };
    vector(m.BodyCentre);
    vector(m.BodyHalfExtents);
    for (int i = 0; i < kModelFileWheels; ++i)
    {
        vector(m.WheelPositions[i]);
        // Each wheel's radius follows its position, inside the same version-8 group.
        since(8, {m.WheelRadii[i]});
    }
    vector(m.FrontAxleCentre);
    vector(m.RearAxleCentre);
    vector(m.AxleMiddle);
    since(10, {m.BlurSpeed1, m.BlurSpeed2, m.BlurAmount1, m.BlurAmount2, m.BoostBlurAdd, m.BoostBlurScale});
    since(12, {m.DriftStartVelocity, m.DriftVelocityRange});
    since(13, {m.DriftDamper});
    since(14, {m.RollFix});
    return std::string(stream.GetBytes().begin(), stream.GetBytes().end());
}

namespace
{
// The four wheels of a chassis model, in metres times the factor.
void AddWheelParts(meshfile::MeshLayout& layout, float metre)
{
    // Each wheel box sits at its wheel position with no geometry offset. It is 0.15 m half-wide,
    // with half-height and half-length both the 0.35 m wheel radius.
    for (int i = 0; i < 4; ++i)
    {
        const krVertex at = Scaled({kWheelX[i], 0.35f, kWheelZ[i], 0.0f}, metre);
        AddBoxPart(layout, "Wheel_" + std::to_string(i + 1), at, {},
                   Scaled({0.15f, 0.35f, 0.35f, 0.0f}, metre));
    }
}
} // namespace

meshfile::MeshLayout ChassisModel(const std::string& shader, float unitsPerMetre, const std::string& texture)
{
    const float metre = unitsPerMetre;
    meshfile::MeshLayout layout = BoxParts(shader, texture);
    // The body's geometry is offset 1 m up while its sub-mesh stays at the origin. LodModel places
    // its chassis the other way round.
    AddBoxPart(layout, "CAR_Body", {}, Scaled({0.0f, 1.0f, 0.0f, 0.0f}, metre),
               Scaled({1.0f, 0.5f, 2.0f, 0.0f}, metre));
    AddWheelParts(layout, metre);
    // The bumper sits just ahead of the body's front at z = -2.2, since forward is -z.
    AddBoxPart(layout, "Bumper", Scaled({0.0f, 0.8f, -2.2f, 0.0f}, metre), {},
               Scaled({0.9f, 0.2f, 0.2f, 0.0f}, metre));
    // A helper point named DriverA at the driver's seat, where LodModel puts its Character box.
    layout.helpers.push_back({"DriverA", Scaled({-0.4f, 1.2f, 0.0f, 0.0f}, metre), {}});
    return layout;
}

meshfile::MeshLayout ArmedChassisModel(const std::string& shader, float unitsPerMetre,
                                       const std::string& texture)
{
    const float metre = unitsPerMetre;
    // Adds four turret parts and four spot lights to the plain chassis.
    meshfile::MeshLayout layout = ChassisModel(shader, unitsPerMetre, texture);
    const auto turret =
        [&](const std::string& name, const krVertex& at, const krVertex& half, const std::string& keys)
    {
        AddBoxPart(layout, name, Scaled(at, metre), {}, Scaled(half, metre));
        // back() is the sub-mesh AddBoxPart just appended. Its properties are CRLF-separated key
        // lines starting with the entity class.
        layout.subMeshes.back().properties = "ENTITY krTurret\r\n" + keys;
    };
    turret("TurretBase", {0.0f, 1.6f, 0.5f, 0.0f}, {0.3f, 0.1f, 0.3f, 0.0f},
           "WEAPONID 1\r\nLIMITX 180\r\nVELLIMITX 180\r\n");
    // TurretGun names TurretBase as its PARENT and shares its WEAPONID 1.
    turret("TurretGun", {0.0f, 1.8f, 0.5f, 0.0f}, {0.1f, 0.1f, 0.5f, 0.0f},
           "PARENT TurretBase\r\nWEAPON krChaingun\r\nWEAPONID 1\r\nLIMITY 20\r\n");
    turret("RocketPod", {0.6f, 1.6f, -0.5f, 0.0f}, {0.15f, 0.15f, 0.4f, 0.0f},
           "WEAPON krRocketLauncher\r\nWEAPONID 2\r\nLIMITX 30\r\n");
    turret("MineDropper", {0.0f, 0.6f, 2.2f, 0.0f}, {0.2f, 0.1f, 0.1f, 0.0f},
           "WEAPON krMineLauncher\r\nWEAPONID 8\r\n");
    // Spot lights the car dims through its effect variables: headlights
    // shining ahead (-z), brake lights behind. A record's identity turn
    // shines along its y axis; a quarter turn about x brings that onto z.
    const auto light = [&](const std::string& name, float x, float z, float turn, const float(&colour)[4])
    {
        meshfile::Light record;
        record.name = name;
        record.type = 3;
        record.position = Scaled({x, 0.9f, z, 0.0f}, metre);
        // This is a quarter turn about x, its direction chosen by the sign of turn: turn -1 gives
        // (-0.7071, 0, 0, 0.7071). The comment above says the lights pointed this way shine along
        // -z.
        record.rotation = {turn * 0.70710677f, 0.0f, 0.0f, 0.70710677f};
        std::copy(std::begin(colour), std::end(colour), record.colour1);
        // Both parameters are in metres times the factor: 0.1 m and 30 m.
        record.params[0] = 0.1f * metre;
        record.params[1] = 30.0f * metre;
        layout.lights.push_back(record);
    };
    const float white[4] = {1.0f, 0.95f, 0.8f, 1.0f};
    const float red[4] = {1.0f, 0.1f, 0.05f, 1.0f};
    // Headlights sit at the front (z = -2.1) turned with -1; brake lights sit at the rear (z =
    // +2.1) turned with +1.
    light("HeadLight_L", -0.6f, -2.1f, -1.0f, white);
    light("HeadLight_R", 0.6f, -2.1f, -1.0f, white);
    light("BrakeLight_L", -0.6f, 2.1f, 1.0f, red);
    light("BrakeLight_R", 0.6f, 2.1f, 1.0f, red);
    return layout;
}

meshfile::MeshLayout LodModel(const std::string& shader, float unitsPerMetre, const std::string& texture)
{
    const float metre = unitsPerMetre;
    meshfile::MeshLayout layout = BoxParts(shader, texture);
    // Here the sub-mesh is placed 1 m up and the geometry has no offset.
    AddBoxPart(layout, "Chassis", Scaled({0.0f, 1.0f, 0.0f, 0.0f}, metre), {},
               Scaled({1.0f, 0.5f, 2.0f, 0.0f}, metre));
    AddWheelParts(layout, metre);
    // The character box stands where ChassisModel's DriverA helper is.
    AddBoxPart(layout, "Character", Scaled({-0.4f, 1.2f, 0.0f, 0.0f}, metre), {},
               Scaled({0.3f, 0.5f, 0.3f, 0.0f}, metre));
    return layout;
}

std::string MeshBytes(const meshfile::MeshLayout& layout)
{
    // The bytes are copied one for one into a string.
    const std::vector<uint8_t> bytes = meshfile::WriteMesh(layout);
    return std::string(bytes.begin(), bytes.end());
}

std::map<std::u16string, std::string> WriteCar(const Car& car)
{
    std::map<std::u16string, std::string> written;
    if (!car.archived.empty())
    {
        std::vector<krx::Entry> entries;
        for (const auto& [name, bytes] : car.archived)
            entries.push_back({name, std::vector<uint8_t>(bytes.begin(), bytes.end())});
        std::string error;
        const std::optional<std::vector<uint8_t>> archive = krx::Pack(entries, error);
        if (!archive) throw std::runtime_error("the car's archive cannot be packed: " + error);
        written[Wide("KRD\\Vehicles\\" + car.name + ".KRX")] = std::string(archive->begin(), archive->end());
    }
    if (!car.modelFile.empty()) written[Wide("Vehicles\\" + car.name + ".KRC")] = car.modelFile;
    const std::string folder = "Vehicles\\" + car.name + "\\";
    for (const auto& [name, file] : car.files)
        written[Wide(folder + name)] = file.Text();
    for (const auto& [name, file] : car.shared)
        written[Wide("Vehicles\\" + name)] = file.Text();
    // WriteCameraSettingsFile writes through the file system, so each file is read back from this
    // memory file system.
    MemoryFileSystem files;
    // Cameras are numbered from 1, so the first placement is written as 1.CAM.
    for (size_t n = 1; n <= car.cameras.size(); ++n)
    {
        const std::u16string path = Wide(folder + std::to_string(n) + ".CAM");
        WriteCameraSettingsFile(krString(path), car.cameras[n - 1]);
        written[path] = files.Get(path);
        // Each camera also produces a second file whose path is the first with "Wii" appended,
        // e.g. 1.CAMWii.
        written[path + u"Wii"] = files.Get(path + u"Wii");
    }
    return written;
}

Car DemoCar(const DemoCarScale& scale)
{
    Car car;
    car.name = "SkarDemo";
    SettingsFile& pc = car.files["PC.XML"];
    // One damage model of 1000 HP, with the single stage that starts at full HP.
    pc.Add("DamageModel", {{"Count", "1"}, {"HP", "1000"}});
    // One stage, the intact one: its image is the car's marker on the HUD's map.
    pc.Add("DamageRange", {{"HP", "1000"}, {"DamageModel", "0"}, {"HUDTexture", "CarMarker.KRT"}});
    pc.Add("Chassis", {{"Mass", "1500"},
                       {"CenterOfMassY", "0"},
                       {"ContactFriction", "1"},
                       {"ContactERP", "0.2"},
                       {"ContactCFM", "0.001"}});
    pc.Add("Engine", {{"TorqueScalar", Number(scale.torqueScalar)}, {"DiffRatio", "3.5"}});
    // Worked torque: Value = 100 + rpm/50 - rpm²/500000, giving 100 at 0, 118 at 1000, a peak of
    // 150 at 5000 and 100 again at 10000. These are the Torque values of FillDemoModel.
    for (int rpm = 0; rpm <= 10000; rpm += 1000)
        pc.Add("Torque", {{"RPM", std::to_string(rpm)},
                          {"Value", std::to_string(100 + rpm / 50 - rpm * rpm / 500000)}});
    const char* ratios[] = {"3", "0", "3.5", "2.2", "1.6", "1.25", "1.05", "0.9"};
    // Gear -1 reads ratios[0], so the list runs reverse, neutral, then gears 1 to 6, as in
    // FillDemoModel's GearRatios.
    for (int gear = -1; gear <= 6; ++gear)
        pc.Add("Gear", {{"Index", std::to_string(gear)}, {"Ratio", ratios[gear + 1]}});
    const float drag = scale.aeroFriction;
    // Sideways and vertical drag are twice the forward drag: with aeroFriction 0.3, X and Y are
    // 0.6 and Z is 0.3.
    pc.Add("Physics", {{"SteeringAttack", "5"},
                       {"SteeringRelease", "5"},
                       {"AccelAttack", "5"},
                       {"AccelRelease", "5"},
                       {"AeroFrictionX", Number(2.0f * drag)},
                       {"AeroFrictionY", Number(2.0f * drag)},
                       {"AeroFrictionZ", Number(drag)}});
    pc.Add("Handbrake", {{"Attack", "5"}, {"Release", "5"}});
    AddWheels(pc, scale);
    pc.Add("Skin", {{"Name", "Red"}});
    pc.Add("Skin", {{"Name", "Blue"}, {"TextureAdd", "_Blue"}});
    pc.Add("DamageObject", {{"Name", "Bumper"}});
    pc.Add("Break", {{"HP", "300"}});
    // PC.XML names only the normal camera file; the battle file is written alongside it.
    pc.Add("File", {{"Name", "Common_Cameras.XML"}});
    car.shared["Common_Cameras.XML"] = CommonCameras(false);
    car.shared["Common_Cameras_Battle.xml"] = CommonCameras(true);
    // Five placements, so WriteCar writes 1.CAM to 5.CAM along with their Wii files.
    car.cameras = CommonCameraPlacements(scale.unitsPerMetre);

    krCarDescription model;
    FillDemoModel(model, scale.unitsPerMetre);
    // The model file is built from the same scale as the XML, so its body and wheel sizes follow
    // unitsPerMetre too.
    car.modelFile = ModelFileBytes(model);
    // The body lit by the deferred renderer in its red skin's paint, the
    // reflection cube on it.
    const std::string shader = "Shaders\\krDemoCarBody.KRS";
    const std::string texture = "Paint.KRT";
    // Archived keys are the full paths inside the KRX archive; WriteCar packs them under the car's
    // name.
    car.archived["Vehicles\\SkarDemo\\Chassis1.KRM"] =
        MeshBytes(ArmedChassisModel(shader, scale.unitsPerMetre, texture));
    car.archived["Vehicles\\SkarDemo\\Chassis1_LOD.KRM"] =
        MeshBytes(LodModel(shader, scale.unitsPerMetre, texture));
    SettingsFile& skins = car.files["Skins.XML"];
    // Chassis1.KRM names the mesh archived above.
    skins.Add("ChassisModel", {{"CompatibleFileName", "Chassis1.KRM"}, {"MinHP", "0"}, {"MaxHP", "1"}});
    skins.Add("Skin", {{"Name", "Red"}, {"MenuR", "255"}, {"MenuG", "40"}, {"MenuB", "40"}});
    skins.Add("Skin", {{"Name", "Blue"}, {"TextureAdd", "_Blue"}, {"MenuB", "255"}});
    skins.Add("Image", {{"Name", "Menu\\Images\\SkarDemo.KRT"}, {"HUD", "HUD\\SkarDemo.KRT"}});
    skins.Add("Camera", {{"FOV0", "65"}, {"FOV1", "80"}, {"Vel1", "150"}});
    skins.Add("Camera", {{"FOV0", "60"}, {"FOV1", "75"}, {"Vel1", "150"}});
    skins.Add("EngineSound", {{"FileName", "Idle.WAV"}, {"RPMStart0", "0"}, {"RPMEnd1", "3000"}});
    skins.Add("CarSounds", {{"HornMax", "600"}});
    SettingsFile& damage = car.files["DamageObjects.XML"];
    damage.Add("SpecialAction", {{"SpecialActionType", "Ram"}, {"Cost", "1"}, {"RechargeTime", "5"}});
    damage.Add("Weapon",
               {{"ShowObject", "Gun"}, {"ChanceFirst", "1"}, {"ChanceMiddle", "1"}, {"ChanceLast", "1"}});
    return car;
}

// Fills a car with many elements and attribute variants. These include attributes in differing
// orders, fractional values, an element with no attributes, and several damage objects each
// followed by its own bodies, joints and break rules. It also adds a sixth camera beyond the five
// shared ones.
Car EveryElementCar()
{
    Car car;
    car.name = "Every";
    SettingsFile& pc = car.files["PC.XML"];
    pc.Add("CarSettings", {{"Invulnerable", "1"},
                           {"AlternatePhysics", "1"},
                           {"AllowRespawn_User", "0"},
                           {"AllowRespawn_CarStuck", "0"},
                           {"AllowRespawn_WrongWay", "0"},
                           {"AllowRespawn_WrongWayTime", "2.9"},
                           {"AllowRespawn_Ocean", "0"},
                           {"AllowRespawn_ActionObject", "0"},
                           {"BoostDuration", "2.5"},
                           {"AccelSteerMult", "0.75"}});
    pc.Add("DamageModel", {{"Count", "3"}, {"HP", "1000"}});
    pc.Add("DamageRange", {{"HP", "1000"}, {"DamageModel", "0"}});
    pc.Add("DamageRange", {{"HP", "37.9"},
                           {"DamageModel", "2"},
                           {"EffectVar", "Smoke"},
                           {"SpawnEffect", "FX\\Burn.xml"},
                           {"HUDTexture", "HUD\\Broken.KRT"}});
    pc.Add("Chassis", {{"Mass", "1200"},
                       {"CenterOfMassX", "0.25"},
                       {"CenterOfMassY", "-0.5"},
                       {"CenterOfMassZ", "1"},
                       {"ContactFriction", "1.1"},
                       {"ContactFrictionAI", "1.3"},
                       {"ContactERP", "0.2"},
                       {"ContactCFM", "0.001"},
                       {"CarCarContactFriction", "0.4"},
                       {"CarCarContactERP", "0.3"},
                       {"CarCarContactCFM", "0.002"}});
    pc.Add("Physics", {{"AeroFrictionX", "0.1"},
                       {"AeroFrictionY", "0.2"},
                       {"AeroFrictionZ", "0.3"},
                       {"AngularFrictionX", "1"},
                       {"AngularFrictionY", "2"},
                       {"AngularFrictionZ", "3"},
                       {"SteeringAttack", "4"},
                       {"SteeringRelease", "6"},
                       {"SteeringAttackWii", "7"},
                       {"SteeringReleaseWii", "8"},
                       {"AccelAttack", "9"},
                       {"AccelRelease", "10"},
                       {"ReverseSteerMult", "0.5"},
                       {"SpecialHandbrakeValue", "0.7"}});
    pc.Add("RamSettings", {{"RamForce", "100"}, {"RamTimer", "2"}, {"RamMinSpeed", "30"}, {"RamDelay", "1"}});
    pc.Add("Handbrake", {{"Attack", "3"}, {"Release", "4"}, {"SteerMultiplier", "1.5"}});
    pc.Add("Engine", {{"TorqueScalar", "1.2"}, {"DiffRatio", "3.7"}, {"MaxWheelTorque", "5000"}});
    pc.Add("Torque", {{"Value", "300"}, {"RPM", "2000"}});
    // This Torque element gives RPM before Value, the reverse of the one above.
    pc.Add("Torque", {{"RPM", "2999"}, {"Value", "1"}});
    pc.Add("Gear", {{"Index", "-1"}, {"Ratio", "3.2"}});
    pc.Add("Gear", {{"Index", "6"}, {"Ratio", "0.8"}});
    pc.Add("FakeGear", {{"MaxSpeed", "50"}, {"MinRPM", "1000"}, {"MaxRPM", "6000"}});
    pc.Add("Spin", {{"AttachedEffect", "FX\\SpinA.xml"},
                    {"Effect", "FX\\Spin.xml"},
                    {"Speed", "4"},
                    {"AxisMinX", "-1"},
                    {"AxisMinY", "-2"},
                    {"AxisMinZ", "-3"},
                    {"AxisMaxX", "1"},
                    {"AxisMaxY", "2"},
                    {"AxisMaxZ", "3"}});
    pc.Add("Delay", {{"AttachedEffect", "FX\\DelayA.xml"}, {"Effect", "FX\\Delay.xml"}, {"Force", "12"}});
    pc.Add("Hit", {{"AttachedEffect", "FX\\HitA.xml"}, {"Effect", "FX\\Hit.xml"}, {"Time", "0.5"}});
    pc.Add("SteerBlock", {{"AttachedEffect", "FX\\BlockA.xml"}, {"Effect", "FX\\Block.xml"}});
    pc.Add("RandomSteer", {{"AttachedEffect", "FX\\RandomA.xml"}, {"Effect", "FX\\Random.xml"}});
    pc.Add("SkarvolDestroy",
           {{"FrameCount", "9"}, {"Treshold", "2.7"}, {"MultX", "2"}, {"MultY", "5"}, {"MultZ", "3"}});
    pc.Add("Weapon", {{"AttachedEffect", "FX\\GunA.xml"},
                      {"Effect", "FX\\Gun.xml"},
                      {"ShowObject", "Gun"},
                      {"ImmedatelyShowObject", "0"},
                      {"AutoActivate", "1"},
                      {"VisibleTime", "3"},
                      {"ChanceFirst", "1"},
                      {"ChanceMiddle", "0"},
                      {"ChanceLast", "2"}});
    pc.Add("Weapon", {{"ChanceFirst", "3"}, {"ChanceMiddle", "0"}, {"ChanceLast", "2"}});
    pc.Add("Crashing", {{"CrashSpeed", "150"}});
    for (int seat = 0; seat < 4; ++seat)
        pc.Add("Driver" + std::to_string(seat), {{"Name", "Characters\\Driver" + std::to_string(seat)},
                                                 {"Sit", "Sit" + std::to_string(seat) + ".KRA"},
                                                 {"Boost", "Boost" + std::to_string(seat) + ".KRA"}});
    pc.Add("Deform",
           {{"Total", "0.8"}, {"WheelDeform", "0.25"}, {"Range", "5"}, {"Spacing", "7"}, {"Mult", "2"}});
    // The elements that follow, up to the next DamageObject, belong to Door_L by order: its body,
    // hinges, axes, limits, break and destroy rules.
    pc.Add("DamageObject", {{"Name", "Door_L"}, {"HideOnBreak", "1"}});
    pc.Add("Body",
           {{"Mass", "20"}, {"ContactFriction", "0.6"}, {"AeroFriction0", "0.1"}, {"AeroFriction1", "0.2"}});
    pc.Add("Hinge", {{"CFM", "0.01"}, {"Friction", "0.5"}, {"Bounciness", "0.1"}});
    pc.Add("Axis", {{"x", "0"}, {"y", "1"}, {"z", "0"}});
    pc.Add("Angle", {{"Min", "-45"}, {"Max", "10"}});
    pc.Add("Limit", {{"CFM", "0.02"}, {"ERP", "0.3"}});
    pc.Add("Hinge2", {{"CFM", "0.03"}});
    pc.Add("Axis", {{"x", "1"}});
    pc.Add("Break", {{"Force", "500"}, {"HP", "300"}, {"Effect", "FX\\Break.xml"}});
    pc.Add("Destroy", {{"Force", "800"},
                       {"TorqueLimit", "90"},
                       {"Effect0", "FX\\D0.xml"},
                       {"Effect1", "FX\\D1.xml"},
                       {"ImpulseX", "1"},
                       {"ImpulseY", "2"},
                       {"ImpulseZ", "3"},
                       {"NeverDestroy", "1"},
                       {"Velocity", "27"}});
    // A second damage object with only a body friction and a break threshold.
    pc.Add("DamageObject", {{"Name", "Hood"}});
    pc.Add("Body", {{"Friction", "0.4"}});
    pc.Add("Break", {{"HP", "800"}});
    pc.Add("CarSounds", {{"BurnoutMin", "50"},
                         {"SkidMax", "600"},
                         {"Horn", "Audio\\Horn2.WAV"},
                         {"HornJammed", "0.5"},
                         {"EngineSound", "Audio\\NewEngineSounds\\V8.XML"},
                         {"EngineSoundVolume", "0.8"}});
    pc.Add(
        "CrashSound",
        {{"FileName", "Audio\\Crash*.WAV"}, {"MinRange", "50"}, {"MaxRange", "300"}, {"VelTreshold", "10"}});
    pc.Add("CrashSound", {{"FileName", "Audio\\Nothing*.WAV"}});
    pc.Add("EngineSound", {{"FileName", "Idle.WAV"},
                           {"type", "1"},
                           {"Start0", "1"},
                           {"RPMStart0", "2"},
                           {"End1", "3"},
                           {"Volume", "0.5"},
                           {"PitchEnd", "1.5"},
                           {"AccelScale", "0.25"}});
    pc.Add("Skin", {{"Name", "Red"},
                    {"TextureAdd", "_Red"},
                    {"ShadowR", "255"},
                    {"ShadowA", "128"},
                    {"ShadowTexture", "Shadow.KRT"},
                    {"ScaleX", "1.5"},
                    {"MenuR", "0"}});
    pc.Add("Part", {{"Name", "Spoiler"}});
    pc.Add("PartVariation", {{"Name", "Big"}, {"Ref", "y"}});
    pc.Add("PartElement", {{"Ref", "p"}});
    pc.Add("PartElement", {{"Ref", "q"}});
    pc.Add("Decal", {{"Name", "3"}, {"Reference", "Door"}, {"Aspect", "2"}});
    pc.Add("DecalVariation", {{"Name", "7"}, {"Texture", "Decal7.KRT"}, {"Shader", "krDecal.KRS"}});
    // PC.XML names Wheels.XML, written below into the car's own folder, and the shared camera
    // file.
    pc.Add("LocalFile", {{"Name", "Wheels.XML"}});
    pc.Add("File", {{"Name", "Common_Cameras.XML"}});
    pc.Add("Cameras", {{"VelDir", "0.5"}});
    pc.Add("Camera", {{"EntityVisible", "0"},
                      {"Attached", "1"},
                      {"Vel0", "36"},
                      {"Vel1", "72"},
                      {"FOV0", "60"},
                      {"FOV1", "90"},
                      {"WorldYLerp0", "0.2"},
                      {"WorldLerp0", "0.8"},
                      {"WorldLerp1", "0.8"},
                      {"WorldYLerp1", "0.2"},
                      {"BoostFOVMult1", "1.2"},
                      {"FlatCam0", "1"}});

    SettingsFile& wheels = car.files["Wheels.XML"];
    wheels.Add("Wheels", {{"Min", "0.1"},
                          {"Max", "0.5"},
                          {"Center", "0.3"},
                          {"CFM", "0.001"},
                          {"ERP", "0.2"},
                          {"DownForce", "2"},
                          {"DownForcePower", "1.5"},
                          {"DownForceLerp", "0.5"},
                          {"BoostFriction", "1.1"}});
    wheels.Add("Wheel", {{"Name", "Wheel_1"}, {"DestroyForce", "1000"}});
    wheels.Add("Boost", {{"Force", "5"}, {"Friction", "1.4"}});
    wheels.Add("Accel", {{"Force", "2"}, {"AlternateAccelDirection", "0.5"}});
    wheels.Add("Brake", {{"Force", "3"}});
    wheels.Add("Friction", {{"Roll", "1"}, {"Side", "1.5"}});
    wheels.Add("Slip", {{"Roll", "0.1"},
                        {"Side", "0.2"},
                        {"Handbrake", "0.3"},
                        {"Accel", "0.4"},
                        {"OverPower", "0.5"},
                        {"Oversteer", "0.6"},
                        {"OversteerPower", "0.7"}});
    wheels.Add("Steering", {{"Angle0", "30"}, {"Vel0", "27"}, {"Angle1", "10"}, {"Vel1", "54"}});
    wheels.Add("Wheel", {{"Name", "Wheel_2"}});
    wheels.Add("Suspension", {{"Max", "0.4"}, {"CFM", "0.005"}});
    wheels.Add("FakeWheel", {{"Name", "Fake_1"},
                             {"Ref", "1"},
                             {"WheelPos", "1"},
                             {"WheelRotation", "0"},
                             {"SteerRotation", "0"}});
    // A FakeWheel with no attributes at all.
    wheels.Add("FakeWheel");
    wheels.Add("FakeSuspension", {{"AccelBrakeSuspension", "0.1"},
                                  {"AccelBrakeMin", "-0.2"},
                                  {"AccelBrakeMax", "0.3"},
                                  {"SteerSuspension", "0.4"},
                                  {"Pivot", "0.5"},
                                  {"AccelBrakeInterpolator", "6"}});

    car.shared["Common_Cameras.XML"] = CommonCameras(false);
    car.shared["Common_Cameras_Battle.xml"] = CommonCameras(true);
    // The placements here are left in metres with a factor of 1.
    car.cameras = CommonCameraPlacements(1.0f);
    // A sixth placement, so WriteCar writes 6.CAM although the shared camera file holds five
    // Camera elements.
    car.cameras.push_back(Placed({1.0f, 2.0f, 3.0f, 0.0f}, {0.0f, 0.5f, -1.0f, 0.0f}));
    return car;
}
} // namespace carfile
