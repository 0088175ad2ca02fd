// The car model file (".KRC"): its reader for versions 0 to 14, its writer
// (version 14), the geometry the editor recomputes from the chassis model and
// the hiding of the boost nodes.
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/mesh/krMesh.h"
#include "game/cardata/krCarDescription.h"

#include <algorithm>

namespace
{
// Reads fields while the stream still holds them; the first field it cannot
// take ends the reading.
class ModelFieldReader
{
public:
    // left_ counts the bytes after the header. Example: a 100-byte stream read to offset 16 leaves
    // 84 bytes, room for 21 values.
    ModelFieldReader(krReadStream& stream, int32_t version)
        : stream_(stream), version_(version), left_(std::max(stream.GetSize() - stream.Tell(), 0))
    {
    }

    // Fields of newer versions than the file's are not in it.
    bool Has(int32_t version) const { return !failed_ && version_ >= version; }
    bool Failed() const { return failed_; }

    // All or nothing: room for every field is claimed before any is read, so a short file leaves
    // the whole group as it was. A version that is too old returns false without marking a
    // failure; a lack of room marks one, and every later call then returns false.
    bool Floats(std::initializer_list<float*> fields, int32_t since = 0)
    {
        if (!Has(since) || !Take(int32_t(fields.size()))) return false;
        for (float* field : fields)
            *field = stream_.ReadFloat();
        return true;
    }
    bool Ints(std::initializer_list<int32_t*> fields, int32_t since = 0)
    {
        if (!Has(since) || !Take(int32_t(fields.size()))) return false;
        for (int32_t* field : fields)
            *field = stream_.ReadInt32();
        return true;
    }
    bool Vector(krVertex& vector, int32_t since)
    {
        return Floats({&vector.x, &vector.y, &vector.z, &vector.w}, since);
    }
    // A count, then that many floats; a count the rest of the file cannot hold
    // leaves the list as it was.
    bool List(std::vector<float>& list)
    {
        // The count is claimed first, so the bound left_ / 4 covers only the values after it.
        // Example: 40 bytes left after the count allow at most 10 values.
        int32_t count = 0;
        if (!Ints({&count})) return false;
        if (count < 0 || count > left_ / 4)
        {
            failed_ = true;
            return false;
        }
        list.assign(size_t(count), 0.0f);
        // This cannot fail, because the count was checked against the same room.
        Take(count);
        for (float& value : list)
            value = stream_.ReadFloat();
        return true;
    }

private:
    // Room for that many 32-bit values.
    bool Take(int32_t values)
    {
        // Integer division drops a trailing 1 to 3 bytes, which never count as a value.
        if (left_ / 4 < values)
        {
            failed_ = true;
            return false;
        }
        left_ -= 4 * values;
        return true;
    }

    krReadStream& stream_;
    int32_t version_;
    int32_t left_;
    bool failed_ = false;
};

// Only y and z are averaged, and x and w come out 0. Example: (1, 0.3, 2) and (-1, 0.5, 2) give
// (0, 0.4, 2, 0).
krVertex Middle(const krVertex& a, const krVertex& b)
{
    return {0.0f, (a.y + b.y) / 2.0f, (a.z + b.z) / 2.0f, 0.0f};
}
} // namespace

void krCarDescription::ReadModelFile(krReadStream& stream, const krString& path)
{
    // The four header words are read before the size check, and the version is the third word.
    int32_t header[4] = {};
    for (int32_t& word : header)
        word = stream.ReadInt32();
    const int32_t version = header[2];
    // A stream under 19 bytes is reported and leaves every field as it was.
    if (stream.GetSize() < 19)
    {
        krConsoleHub::Printf("Reading error in %ls", path);
        return;
    }
    // The reader is built after the header, so its room counts only what follows.
    ModelFieldReader file(stream, version);
    file.Floats({&HitPointScale}, 11);
    // Each group is read only if the one before it was read, and a failure here also stops every
    // later call.
    file.Ints({&GearCount}) && file.List(GearRatios) && file.Floats({&DiffRatio, &TransmissionEfficiency}) &&
        file.List(Torque);
    file.Floats({&TorqueScale}, 3);
    file.Floats({&RollFriction, &AeroFriction, &RotationalFriction, &SpareValue, &Mass});
    file.Ints({&TrafficMultiplier, &ParkedMultiplier});
    file.Floats({&BrakePower, &SuspensionERP, &SuspensionCFM}, 1);
    file.Floats({&SteeringAngle}, 2);
    file.Floats({&AccelLayer1PitchRpm, &AccelLayer2PitchRpm, &AccelLayer2MinRpm, &AccelLayer2MaxRpm,
                 &AccelLayer2MinVolume, &AccelLayer2MaxVolume},
                4);
    file.Floats({&BurnoutSpeed1, &BurnoutSpeed2, &BurnoutVolume1, &BurnoutVolume2}, 7);
    file.Floats({&CollisionERP, &CollisionCFM, &Time0To100, &Time0To160, &TopSpeed}, 5);
    // Older files weigh what the car's mass says.
    if (!file.Failed() && !file.Floats({&Weight}, 6)) Weight = Mass;
    file.Ints({&Class}, 5);
    file.Vector(BodyCentre, 8);
    file.Vector(BodyHalfExtents, 8);
    for (int32_t wheel = 0; wheel < kModelFileWheels; ++wheel)
        file.Vector(WheelPositions[wheel], 8) && file.Floats({&WheelRadii[wheel]}, 8);
    for (krVertex* axle : {&FrontAxleCentre, &RearAxleCentre, &AxleMiddle})
        file.Vector(*axle, 8);
    file.Floats({&BlurSpeed1, &BlurSpeed2, &BlurAmount1, &BlurAmount2, &BoostBlurAdd, &BoostBlurScale}, 10);
    file.Floats({&DriftStartVelocity, &DriftVelocityRange}, 12);
    file.Floats({&DriftDamper}, 13);
    file.Floats({&RollFix}, 14);
    // One line reports any failure, wherever the reading stopped, and fields read before it keep
    // their values.
    if (file.Failed()) krConsoleHub::Printf("Reading error in %ls", path);
    if (version < kFirstCurrentModelFileVersion) krConsoleHub::Printf("%ls is old format", path);
}

void krCarDescription::WriteModelFile() const
{
    const krString path = krString::Format(u"Vehicles\\%ls.KRC", Name);
    const std::unique_ptr<krWriteStream> stream = OpenFileWrite(path, -1);
    // Every field of the current version is written in the order the reader takes them, so the
    // reader and the writer must change together.
    stream->Write("KR2", 3);
    for (const int32_t word : {0, 32, kCarModelFileVersion, 0})
        stream->WriteInt32(word);
    const auto floats = [&stream](std::initializer_list<float> values)
    {
        for (const float value : values)
            stream->WriteFloat(value);
    };
    const auto vector = [&floats](const krVertex& v) { floats({v.x, v.y, v.z, v.w}); };
    // A count, then its values, which is the shape List reads back.
    const auto list = [&stream, &floats](const std::vector<float>& values)
    {
        stream->WriteInt32(int32_t(values.size()));
        for (const float value : values)
            floats({value});
    };
    floats({HitPointScale});
    stream->WriteInt32(GearCount);
    list(GearRatios);
    floats({DiffRatio, TransmissionEfficiency});
    list(Torque);
    floats({TorqueScale, RollFriction, AeroFriction, RotationalFriction, SpareValue, Mass});
    stream->WriteInt32(TrafficMultiplier);
    stream->WriteInt32(ParkedMultiplier);
    floats({BrakePower,           SuspensionERP,        SuspensionCFM,     SteeringAngle,
            AccelLayer1PitchRpm,  AccelLayer2PitchRpm,  AccelLayer2MinRpm, AccelLayer2MaxRpm,
            AccelLayer2MinVolume, AccelLayer2MaxVolume, BurnoutSpeed1,     BurnoutSpeed2,
            BurnoutVolume1,       BurnoutVolume2,       CollisionERP,      CollisionCFM,
            Time0To100,           Time0To160,           TopSpeed,          Weight});
    stream->WriteInt32(Class);
    vector(BodyCentre);
    vector(BodyHalfExtents);
    for (int32_t wheel = 0; wheel < kModelFileWheels; ++wheel)
    {
        vector(WheelPositions[wheel]);
        floats({WheelRadii[wheel]});
    }
    for (const krVertex* axle : {&FrontAxleCentre, &RearAxleCentre, &AxleMiddle})
        vector(*axle);
    floats({BlurSpeed1, BlurSpeed2, BlurAmount1, BlurAmount2, BoostBlurAdd, BoostBlurScale,
            DriftStartVelocity, DriftVelocityRange, DriftDamper, RollFix});
    // Write failures are checked once, after everything has been written.
    if (stream->HasFailed()) krConsoleHub::Printf("^1%ls could not be written", path);
}

void krCarDescription::RecomputeBounds()
{
    // Runs once per description; the flag is set before the model loads, so a failed load is not
    // retried.
    if (BoundsRecomputed) return;
    // An entry without a valid model file has nothing to load.
    if (ChassisModels.empty() || Skins.empty()) return;
    krConsoleHub::Printf("Recomputing bounds for %ls", Name);
    BoundsRecomputed = true;
    // Only the first chassis model and the first skin are used.
    const krMesh mesh(ChassisModels.front().FileName, Skins.front().TextureAdd, 1);
    float low[3] = {1e8f, 1e8f, 1e8f};
    float high[3] = {-1e8f, -1e8f, -1e8f};
    bool hasBody = false;
    static const char16_t* const kWheelNodes[kModelFileWheels] = {u"WHEEL_1", u"WHEEL_2", u"WHEEL_3",
                                                                  u"WHEEL_4"};
    for (int32_t i = 0; i < mesh.GetSubMeshCount(); ++i)
    {
        const krSubMesh& node = *mesh.GetSubMesh(i);
        if (node.name.StartsWithW(u"CAR"))
        {
            hasBody = true;
            const float centre[3] = {node.boxCentre.x, node.boxCentre.y, node.boxCentre.z};
            const float half[3] = {node.boxHalfExtents.x, node.boxHalfExtents.y, node.boxHalfExtents.z};
            for (int axis = 0; axis < 3; ++axis)
            {
                high[axis] = std::max(high[axis], centre[axis] + half[axis]);
                low[axis] = std::min(low[axis], centre[axis] - half[axis]);
            }
            // A CAR node is never also taken as a wheel.
            continue;
        }
        // The first table entry that prefixes the name wins, so "WHEEL_1" also claims a node named
        // "WHEEL_10". A wheel without a node keeps its earlier position and radius.
        for (int32_t wheel = 0; wheel < kModelFileWheels; ++wheel)
            if (node.name.StartsWithW(kWheelNodes[wheel]))
            {
                WheelPositions[wheel] = node.position;
                WheelRadii[wheel] = node.boxHalfExtents.y;
                break;
            }
    }
    if (hasBody)
    {
        // The body starts at the highest wheel centre.
        for (const krVertex& wheel : WheelPositions)
            low[1] = std::max(low[1], wheel.y);
        // Example: a body spanning y -0.2 to 1.4 with wheel centres up to 0.35 gives low 0.35,
        // centre 0.875 and half 0.525.
        BodyCentre = {(low[0] + high[0]) / 2.0f, (low[1] + high[1]) / 2.0f, (low[2] + high[2]) / 2.0f, 0.0f};
        BodyHalfExtents = {high[0] - BodyCentre.x, high[1] - BodyCentre.y, high[2] - BodyCentre.z, 0.0f};
    }
    else
    {
        krConsoleHub::Printf("^1%ls has no CAR node; the body box stays as it was",
                             ChassisModels.front().FileName);
    }
    // The axles are recomputed even without a body, from whatever wheel positions are held; the
    // front axle uses wheels 0 and 1, the rear 2 and 3.
    FrontAxleCentre = Middle(WheelPositions[0], WheelPositions[1]);
    RearAxleCentre = Middle(WheelPositions[2], WheelPositions[3]);
    AxleMiddle = Middle(FrontAxleCentre, RearAxleCentre);
}

void HideBoostNodes(krMesh* mesh)
{
    // A null mesh is ignored; nodes are only hidden here, never shown again.
    if (!mesh) return;
    for (krSubMesh& node : mesh->GetSubMeshes())
        if (node.name.StartsWithW(u"BOOST")) node.hidden = true;
}
