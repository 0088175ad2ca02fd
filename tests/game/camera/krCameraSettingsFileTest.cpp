/*
 * Checks ReadCameraSettingsFile and WriteCameraSettingsFile against hand-built byte images, and
 * checks the camera message ids, names and defaults. Files live in a MemoryFileSystem, and
 * ConsoleCapture counts the "is missing!" notices. ExpectFileReading restates in the test how a
 * file of any version should be read, so the hostile-file cases can compare the real reader with
 * it. Both paths end in ExpectPlacement's bitwise comparison.
 */
#include "game/camera/krCameraSettingsFile.h"

#include "engine/core/base/krMessageNameRegistry.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestFileSystem.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace
{

// Each int is narrowed to char, which lets byte images be written in hex.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (const int value : values)
        bytes += char(value);
    return bytes;
}

// The record of the worked example: offset w 2.0, which only the
// little-endian file keeps.
krCamMode Example()
{
    krCamMode record;
    record.offset = {1.0f, 2.0f, 3.0f, 2.0f};
    record.lookOffset = {0.0f, 0.5f, -1.0f, 0.0f};
    return record;
}

// The image WriteCameraSettingsFile should produce for Example(); kExampleCopy is the big-endian
// copy written under the same path with Wii appended.
const std::string kExampleFile =
    Bytes({0x4b, 0x52, 0x32, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x00,
           0x40, 0x00, 0x00, 0x40, 0x40, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00,
           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x00,
           0x00, 0x00, 0x00, 0x00, 0x3f, 0x00, 0x00, 0x80, 0xbf, 0x00, 0x00, 0x00, 0x00});
const std::string kExampleCopy =
    Bytes({0x4b, 0x52, 0x32, 0x00, 0x00, 0x00, 0x04, 0x3f, 0x80, 0x00, 0x00, 0x40, 0x00, 0x00,
           0x00, 0x40, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3f, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00,
           0x00, 0x3f, 0x00, 0x00, 0x00, 0xbf, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});

const std::u16string kPath = u"Vehicles\\Demo\\1.CAM";

// Compares bit patterns rather than float values, so a NaN read from a file matches the expected
// NaN, and +0 and -0 count as different.
void ExpectPlacement(const krCamMode& record, const krVertex& offset, const krQuaternion& rotation,
                     const krVertex& lookOffset, const std::string& what)
{
    const float got[12] = {record.offset.x,     record.offset.y,     record.offset.z,
                           record.offset.w,     record.rotation.x,   record.rotation.y,
                           record.rotation.z,   record.rotation.w,   record.lookOffset.x,
                           record.lookOffset.y, record.lookOffset.z, record.lookOffset.w};
    const float expected[12] = {offset.x,     offset.y,     offset.z,     offset.w,
                                rotation.x,   rotation.y,   rotation.z,   rotation.w,
                                lookOffset.x, lookOffset.y, lookOffset.z, lookOffset.w};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(got[i]), std::bit_cast<uint32_t>(expected[i]))
            << what << " field " << i;
}

// What a reader that takes the file's bytes and zeros after its end makes of it.
void ExpectFileReading(const krCamMode& record, std::string bytes, const std::string& what)
{
    // Pads to 55 bytes, the 7-byte head plus three four-float vectors, so the lambda never reads
    // past the end; a short file reads as zeros there.
    bytes.resize(std::max<size_t>(bytes.size(), 55), '\0');
    int32_t version = 0;
    std::memcpy(&version, bytes.data() + 3, 4);
    // Only versions above 3 carry a w in offset and lookOffset, while the rotation is always four
    // floats, so version 3 needs 7 + 12 + 16 + 12 = 47 bytes.
    const bool withW = version > 3;
    size_t at = 7;
    // Copies three or four floats starting at at, moving at forward by 4 for each one and leaving
    // w at 0 when there is none.
    const auto vector = [&](bool w)
    {
        float v[4] = {};
        for (int i = 0; i < (w ? 4 : 3); ++i, at += 4)
            std::memcpy(&v[i], bytes.data() + at, 4);
        return krVertex{v[0], v[1], v[2], v[3]};
    };
    const krVertex offset = vector(withW);
    const krVertex rotation = vector(true);
    const krVertex lookOffset = vector(withW);
    ExpectPlacement(record, offset, {rotation.x, rotation.y, rotation.z, rotation.w}, lookOffset, what);
}

TEST(CameraSettingsFile, TheWriterWritesTheFileAndItsBigEndianCopyByteForByte)
{
    MemoryFileSystem files;
    WriteCameraSettingsFile(krString(kPath), Example());
    EXPECT_EQ(files.Get(kPath), kExampleFile);
    EXPECT_EQ(files.Get(kPath + u"Wii"), kExampleCopy);

    krCamMode read;
    ReadCameraSettingsFile(read, krString(kPath), true);
    ExpectPlacement(read, {1.0f, 2.0f, 3.0f, 2.0f}, {}, {0.0f, 0.5f, -1.0f, 0.0f}, "round trip");
    // The rest of the record keeps its defaults.
    EXPECT_EQ(read.Data[1].EffectRumbleLerp, 5.0f);
    EXPECT_EQ(read.EntityVisible, 1);
}

TEST(CameraSettingsFile, VersionThreeStoresVectorsWithoutWAndTrailingBytesAreIgnored)
{
    MemoryFileSystem files;
    // Keeps the 7-byte head and sets the version's first byte to 3.
    std::string old = kExampleFile.substr(0, 7);
    old[3] = 3;
    // Ten floats: offset without w, a full rotation, and lookOffset without w.
    for (const float value : {1.0f, 2.0f, 3.0f, 0.1f, 0.2f, 0.3f, 0.9f, 4.0f, 5.0f, 6.0f})
        old.append(reinterpret_cast<const char*>(&value), 4);
    ASSERT_EQ(old.size(), 47u);
    files.Put(kPath, old);
    krCamMode read;
    // A leftover w of 9 must come out as 0, so the reader clears w rather than keeping the old
    // value.
    read.offset.w = 9.0f;
    ReadCameraSettingsFile(read, krString(kPath), true);
    ExpectPlacement(read, {1.0f, 2.0f, 3.0f, 0.0f}, {0.1f, 0.2f, 0.3f, 0.9f}, {4.0f, 5.0f, 6.0f, 0.0f}, "v3");

    // Twenty extra bytes after the full example file change nothing.
    files.Put(kPath, kExampleFile + std::string(20, '\x7f'));
    ReadCameraSettingsFile(read, krString(kPath), true);
    ExpectPlacement(read, {1.0f, 2.0f, 3.0f, 2.0f}, {}, {0.0f, 0.5f, -1.0f, 0.0f}, "trailing");
}

TEST(CameraSettingsFile, AShortOrForeignFileIsMissingAndSaysSoOnlyWhenAsked)
{
    MemoryFileSystem files;
    ConsoleCapture console;
    files.Put(kPath, kExampleFile.substr(0, 9));
    krCamMode read;
    read.offset.x = 7.0f;
    // Even when not asked to report, the reader resets the record, so offset.x drops from 7 to 0,
    // and it prints nothing.
    ReadCameraSettingsFile(read, krString(kPath), false);
    EXPECT_EQ(read.offset.x, 0.0f);
    EXPECT_EQ(console.Count(u"is missing!"), 0);
    ReadCameraSettingsFile(read, krString(kPath), true);
    EXPECT_EQ(console.Count(u"Vehicles\\Demo\\1.CAM is missing!"), 1);
    // A path with no file at all is reported the same way, under its own name.
    ReadCameraSettingsFile(read, krString(u"Vehicles\\Demo\\2.CAM"), true);
    EXPECT_EQ(console.Count(u"Vehicles\\Demo\\2.CAM is missing!"), 1);
}

// Files cut inside their version's fields count as missing.
TEST(CameraSettingsFile, HostileFilesGiveTheDefaultsOrTheReadingOfTheirBytes)
{
    MemoryFileSystem files;
    ConsoleCapture console;
    std::string wrongMagic = kExampleFile;
    wrongMagic[2] = '3';
    const auto withVersion = [](int32_t version)
    {
        std::string bytes = kExampleFile;
        std::memcpy(bytes.data() + 3, &version, 4);
        return bytes;
    };
    std::string oddFloats = kExampleFile;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Offsets 7 and 11 are offset.x and offset.y, so these values go straight into the record.
    std::memcpy(oddFloats.data() + 7, &nan, 4);
    std::memcpy(oddFloats.data() + 11, &infinity, 4);

    // Files cut short of what their version needs are missing; versions -1 and 0 are read without
    // w like version 3, and 0x7FFFFFFF is read with w because only version > 3 matters.
    const struct
    {
        std::string name;
        std::string bytes;
        bool missing;
    } cases[] = {
        {"0 bytes", "", true},
        {"3 bytes", kExampleFile.substr(0, 3), true},
        {"9 bytes", kExampleFile.substr(0, 9), true},
        {"10 bytes", kExampleFile.substr(0, 10), true},
        {"12 bytes", kExampleFile.substr(0, 12), true},
        {"46 bytes", kExampleFile.substr(0, 46), true},
        {"54 bytes", kExampleFile.substr(0, 54), true},
        {"wrong magic", wrongMagic, true},
        {"version -1", withVersion(-1), false},
        {"version 0", withVersion(0), false},
        {"version 0x7FFFFFFF", withVersion(0x7FFFFFFF), false},
        {"version 3 in 46 bytes", withVersion(3).substr(0, 46), true},
        {"version 3 in 47 bytes", withVersion(3).substr(0, 47), false},
        {"NaN and infinity", oddFloats, false},
    };
    for (const auto& c : cases)
    {
        files.Put(kPath, c.bytes);
        krCamMode read;
        // A non-default offset shows whether a missing file resets the record.
        read.offset = {5.0f, 5.0f, 5.0f, 5.0f};
        const int before = console.Count(u"is missing!");
        ReadCameraSettingsFile(read, krString(kPath), true);
        EXPECT_EQ(console.Count(u"is missing!"), before + (c.missing ? 1 : 0)) << c.name;
        // A missing file leaves the reset placement, and any other file must match the restated
        // reading of its own padded bytes.
        if (c.missing)
            ExpectPlacement(read, {}, {}, {}, c.name);
        else
            ExpectFileReading(read, c.bytes, c.name);
    }
}

TEST(CameraMessages, NamesIdsAndDefaults)
{
    EXPECT_EQ(krOrientation::ClassId, 855357012);
    EXPECT_EQ(krCamOrientation::ClassId, 1080404061);
    EXPECT_EQ(krCamMode::ClassId, 1967560316);
    EXPECT_EQ(krCamModeOverride::ClassId, 1504572345);
    EXPECT_EQ(krCamMode::ClassName().View(), u"krCamMode");

    const krCamMode record;
    for (const krCamModeValues& values : record.Data)
    {
        // memcpy reads 22 floats from the start of each krCamModeValues, so these fields must stay
        // in this order; the first is pi/4.
        const float expected[22] = {0.7853982f, 1, 1, 1, 1, 1, 1, 1, 1,    1, 1,
                                    1,          1, 1, 5, 0, 1, 0, 1, 0.5f, 1, 0};
        float got[22];
        std::memcpy(got, &values, sizeof(got));
        for (int i = 0; i < 22; ++i)
            EXPECT_EQ(got[i], expected[i]) << i;
    }
    EXPECT_EQ(record.Vel0, 0.0f);
    EXPECT_EQ(record.Vel1, 0.0f);
    EXPECT_EQ(record.EntityVisible, 1);
    EXPECT_EQ(record.Attached, 0);
    EXPECT_EQ(record.blend, 0.0f);
    EXPECT_EQ(record.rotation.w, 1.0f);
    EXPECT_EQ(record.extraRotation.w, 1.0f);

    const krCamOrientationData orientation;
    EXPECT_EQ(orientation.attachedOrientation.w, 1.0f);
    EXPECT_EQ(orientation.chaseOrientation.w, 1.0f);
    EXPECT_EQ(orientation.quaternion.w, 1.0f);
    EXPECT_EQ(orientation.flag, 0);
    const krCamModeOverrideData wanted;
    // With each flag 0 or 1, a sum of 6 means reposition and useRay start set and jumpAlways
    // starts clear.
    EXPECT_EQ(wanted.jumpAlways + wanted.reposition * 2 + wanted.useRay * 4, 6);
    // Building any of the records enters its message class's name.
    EXPECT_EQ(FindMessageName(krCamMode::ClassId).View(), u"krCamMode");
    EXPECT_EQ(FindMessageName(krCamModeOverride::ClassId).View(), u"krCamModeOverride");
    EXPECT_EQ(FindMessageName(krCamOrientation::ClassId).View(), u"krCamOrientation");
}

} // namespace
