#pragma once
// Writes mission dumps field by field, for files the project's writer cannot
// make: older data versions, damaged headers, counts and lengths that lie,
// references cut short. Every 4-byte value is byte-reversed while swap is set,
// as in the copies saved with "WII" appended.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mission
{

class DumpBuilder
{
public:
    explicit DumpBuilder(bool swap = false) : swap_(swap) {}

    // "KR2", reserved 0, format, data version, root count.
    DumpBuilder& Header(int32_t dataVersion, int32_t rootCount, int32_t format = 5);
    DumpBuilder& Raw(std::string_view bytes);
    DumpBuilder& Int8(int32_t value);
    DumpBuilder& Int32(int32_t value);
    DumpBuilder& Float(float value);
    // Length, then the low byte of each character.
    DumpBuilder& String(std::u16string_view text);
    // Length as given, then the bytes that follow.
    DumpBuilder& StringLength(int32_t length, std::string_view bytes = {});
    // A first reference: index and class id; the record follows.
    DumpBuilder& NewObject(int32_t index, int32_t classId);
    DumpBuilder& NullReference(int32_t index);
    // A reference to an object already in the dump: its index alone.
    DumpBuilder& Reference(int32_t index);
    // The base block of a record: editor box 0, then the link count; the links
    // follow as references.
    DumpBuilder& BasePart(int32_t linkCount);

    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    bool swap_;
    std::vector<uint8_t> bytes_;
};

// A helicopter node's own fields as a dump of that data version holds them:
// "Heli", reserved word 7, hit points 500 of 1000, position (1, 2, 3, 0),
// orientation (0, 0, 0, 1), then ammunition 10, 20, 30 and reserved word 9
// where the version has them.
DumpBuilder& ChopperRecord(DumpBuilder& dump, int32_t dataVersion);

// A sky loading node's own fields as a dump of that data version holds them:
// set "Demo", rotation 0.5 (from 41), the weather block (from 47: on,
// "Snow", "krSnow.KRS", density 100, fall 2, wind 3, drop size 4 and 5) and
// drop splats off (from 73).
DumpBuilder& SkyRecord(DumpBuilder& dump, int32_t dataVersion);

// A spawner node's own fields: the reference count as given with that many
// null references of the indexes from firstIndex on (none for a count that
// lies), Spawn In 900, Spawn Out 400, Remove 2500, Count 12, Type 1, Full Start
// 0, Instant Empty 1, then for the traffic spawner from data version 70 on the
// Lights byte 0.
DumpBuilder& SpawnerRecord(DumpBuilder& dump, int32_t dataVersion, bool traffic, int32_t referenceCount = 0,
                           int32_t firstIndex = 1);

// A scripted camera node's own fields as a dump of that data version holds
// them: no target (a null reference of that index), mode 3, from (1, 2, 3)
// unturned at 1 radian to (4, 5, 6) turned a quarter about y at 0.5, blends
// 2, 6 and 4 s, smooth start 1, 0, 1 and smooth end 0, 1, 1, stamp 7, and the
// samples (one entry of key 0 seeing those entity ids, or none) where the
// version has each; the byte-swapped copy has no samples.
DumpBuilder& CameraRecord(DumpBuilder& dump, int32_t dataVersion, int32_t targetIndex,
                          const std::vector<int32_t>& seen = {}, bool withSamples = true);

// A lighting settings node's own fields as a dump of that data version holds
// them: ambient (0.5, 0.25, 1, 2), fog (0.5, 0.25, 1, 2) from 100 to 900,
// bloom (1, 0.5, 0.25, 1) from 0.2 to 0.9 repeated 3 and 2 times, the default
// shader names, water (0, 0.5, 1, 0.75) with 0.25 and 0.5, then where the
// version has them lerp fog (0.1, 0.2, 0.3, 0.4), world reflection (1, 1, 1,
// 0.5) of power 8, car reflection (0.5, 0.5, 0.5, 1) of power 4 and light
// intensity 1.5.
DumpBuilder& LightingSettingsRecord(DumpBuilder& dump, int32_t dataVersion);

// A create-light node's own fields as a dump of that data version holds them:
// spot (type 2, class 3) at (1, 2, 3) with w 4 (from 80), unturned, diffuse
// (0.5, 0.25, 1, 2), specular (1, 1, 1, 0.5), shadow mode 1 at 256 x 128,
// dynamic 1, positional 1, angles 0.25 and 0.5, the discarded strings "Old1"
// and "Old2" (before 55), range 2 to 300, ortho 500 x 600 with depth scale 2
// and bias 0.5 (from 56), fog 0.75 falling off by 3 (from 51),
// "krSpotLight.KRS", and the stamp 0x0123456789ABCDEF (from 54).
DumpBuilder& CreateFastLightRecord(DumpBuilder& dump, int32_t dataVersion);

// The bytes before offset.
std::vector<uint8_t> Cut(const std::vector<uint8_t>& bytes, size_t offset);

// The bytes as a string, as in-memory file systems hold files.
inline std::string AsText(const std::vector<uint8_t>& bytes)
{
    return {bytes.begin(), bytes.end()};
}

} // namespace mission
