#include "game/camera/krCameraSettingsFile.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"

namespace
{
constexpr char kMagic[3] = {'K', 'R', '2'};
constexpr int32_t kSmallestFile = 10;
// Versions up to this one store vectors without w.
constexpr int32_t kLastShortVectorVersion = 3;
// Magic, version and the three fields.
constexpr int32_t kShortFileSize = 47;
constexpr int32_t kLongFileSize = 55;

bool HasMagic(krReadStream& stream)
{
    for (const char expected : kMagic)
        if (stream.ReadInt8() != expected) return false;
    return true;
}

// x, y, z and, in the long form, w; a short vector keeps the w it had.
void ReadVector(krReadStream& stream, float (&values)[4], bool withW)
{
    for (int i = 0; i < (withW ? 4 : 3); ++i)
        values[i] = stream.ReadFloat();
}

// The magic and the version, in a file long enough for the fields that the
// version holds; a file cut inside its fields is as good as missing.
bool ReadHeader(krReadStream& stream, bool& withW)
{
    if (stream.GetSize() < kSmallestFile || !HasMagic(stream)) return false;
    withW = stream.ReadInt32() > kLastShortVectorVersion;
    return stream.GetSize() >= (withW ? kLongFileSize : kShortFileSize);
}

void WriteMagic(krWriteStream& stream)
{
    stream.Write(kMagic, int32_t(sizeof(kMagic)));
}
} // namespace

krCamMode& ReadCameraSettingsFile(krCamMode& out, const krString& path, bool reportMissing)
{
    out = krCamMode();
    const std::unique_ptr<krReadStream> stream = OpenFileRead(path);
    bool withW = false;
    if (!ReadHeader(*stream, withW))
    {
        if (reportMissing) krConsoleHub::Printf("%ls is missing!", path);
        return out;
    }
    float offset[4] = {};
    float rotation[4] = {};
    float lookOffset[4] = {};
    ReadVector(*stream, offset, withW);
    ReadVector(*stream, rotation, true);
    ReadVector(*stream, lookOffset, withW);
    out.offset = {offset[0], offset[1], offset[2], offset[3]};
    out.rotation = {rotation[0], rotation[1], rotation[2], rotation[3]};
    out.lookOffset = {lookOffset[0], lookOffset[1], lookOffset[2], lookOffset[3]};
    return out;
}

void WriteCameraSettingsFile(const krString& path, const krCamMode& record)
{
    const krVertex& o = record.offset;
    const krQuaternion& r = record.rotation;
    const krVertex& l = record.lookOffset;
    {
        const std::unique_ptr<krWriteStream> stream = OpenFileWrite(path, -1);
        WriteMagic(*stream);
        stream->WriteInt32(kCameraSettingsVersion);
        for (const float value : {o.x, o.y, o.z, o.w, r.x, r.y, r.z, r.w, l.x, l.y, l.z, l.w})
            stream->WriteFloat(value);
    }
    // The console's copy drops the w of both vectors.
    const std::unique_ptr<krWriteStream> swapped = OpenFileWrite(krString::Format(u"%lsWii", path), -1);
    WriteMagic(*swapped);
    swapped->WriteInt32Swapped(kCameraSettingsVersion);
    for (const float value : {o.x, o.y, o.z, 0.0f, r.x, r.y, r.z, r.w, l.x, l.y, l.z, 0.0f})
        swapped->WriteFloatSwapped(value);
}
