/*
 * Appends mission dump fields to a growing byte vector and writes whole node records for chosen
 * data versions. Each DumpBuilder call adds its bytes at the end and returns the builder, so a
 * record is one chain of calls in reader order. Int32 underlies Float, the string length and the
 * reference forms, so the swap setting reaches all of them, while Int8, Raw and the character
 * bytes are never reordered. The free record functions leave out or reorder fields by the data
 * version given.
 */
#include "tools/mission/DumpBuilder.h"

#include <bit>

namespace mission
{

DumpBuilder& DumpBuilder::Header(int32_t dataVersion, int32_t rootCount, int32_t format)
{
    // The literal becomes a string_view of its three characters, without the terminating zero.
    return Raw("KR2").Int32(0).Int32(format).Int32(dataVersion).Int32(rootCount);
}

DumpBuilder& DumpBuilder::Raw(std::string_view bytes)
{
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

DumpBuilder& DumpBuilder::Int8(int32_t value)
{
    // Only the low byte is kept: 300 is written as 44.
    bytes_.push_back(uint8_t(value));
    return *this;
}

DumpBuilder& DumpBuilder::Int32(int32_t value)
{
    const uint32_t bits = uint32_t(value);
    for (int32_t i = 0; i < 4; ++i)
        bytes_.push_back(uint8_t(bits >> (8 * (swap_ ? 3 - i : i))));
    return *this;
}

DumpBuilder& DumpBuilder::Float(float value)
{
    // Writes the float's bit pattern, so 1.0f goes out unswapped as 00 00 80 3F.
    return Int32(std::bit_cast<int32_t>(value));
}

DumpBuilder& DumpBuilder::String(std::u16string_view text)
{
    // The length counts UTF-16 units; each unit then loses its high byte, so a character of code
    // 0x141 is written as 0x41.
    Int32(int32_t(text.size()));
    for (const char16_t c : text)
        bytes_.push_back(uint8_t(c));
    return *this;
}

DumpBuilder& DumpBuilder::StringLength(int32_t length, std::string_view bytes)
{
    // Nothing ties the length to the bytes given, so the count can claim more or fewer bytes than
    // follow.
    return Int32(length).Raw(bytes);
}

DumpBuilder& DumpBuilder::NewObject(int32_t index, int32_t classId)
{
    return Int32(index).Int32(classId);
}

DumpBuilder& DumpBuilder::NullReference(int32_t index)
{
    // Laid out like NewObject with class id 0.
    return Int32(index).Int32(0);
}

DumpBuilder& DumpBuilder::Reference(int32_t index)
{
    return Int32(index);
}

DumpBuilder& DumpBuilder::BasePart(int32_t linkCount)
{
    return Int32(0).Int32(0).Int32(0).Int32(0).Int32(linkCount);
}

DumpBuilder& SpawnerRecord(DumpBuilder& dump, int32_t dataVersion, bool traffic, int32_t referenceCount,
                           int32_t firstIndex)
{
    dump.Int32(referenceCount);
    // A count above 64, or below 1, is written with no references after it.
    for (int32_t i = 0; i < referenceCount && referenceCount <= 64; ++i)
        dump.NullReference(firstIndex + i);
    dump.Float(900.0f).Float(400.0f).Float(2500.0f).Int32(12).Int32(1).Int8(0).Int8(1);
    if (traffic && dataVersion >= 70) dump.Int8(0);
    return dump;
}

DumpBuilder& ChopperRecord(DumpBuilder& dump, int32_t dataVersion)
{
    dump.String(u"Heli").Int32(7).Float(500.0f).Float(1000.0f);
    for (const float value : {1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f})
        dump.Float(value);
    // Version 65 on and 51 to 59 write both the ammunition and word 9; below 51 only the
    // ammunition; 60 to 64 neither.
    const bool current = dataVersion >= 65;
    if (current || dataVersion < 60) dump.Int32(10).Int32(20).Int32(30);
    if (current || (dataVersion >= 51 && dataVersion < 60)) dump.Int32(9);
    return dump;
}

DumpBuilder& SkyRecord(DumpBuilder& dump, int32_t dataVersion)
{
    dump.String(u"Demo");
    if (dataVersion >= 41) dump.Float(0.5f);
    if (dataVersion >= 47)
        dump.Int8(1)
            .String(u"Snow")
            .String(u"krSnow.KRS")
            .Float(100.0f)
            .Float(2.0f)
            .Float(3.0f)
            .Float(4.0f)
            .Float(5.0f);
    if (dataVersion >= 73) dump.Int8(0);
    return dump;
}

namespace
{
DumpBuilder& LightingColour(DumpBuilder& dump, float r, float g, float b, float a)
{
    return dump.Float(r).Float(g).Float(b).Float(a);
}
} // namespace

DumpBuilder& LightingSettingsRecord(DumpBuilder& dump, int32_t dataVersion)
{
    LightingColour(dump, 0.5f, 0.25f, 1.0f, 2.0f);
    LightingColour(dump, 0.5f, 0.25f, 1.0f, 2.0f).Float(100.0f).Float(900.0f);
    LightingColour(dump, 1.0f, 0.5f, 0.25f, 1.0f).Float(0.2f).Float(0.9f).Int32(3).Int32(2);
    dump.String(u"krGaussianBlur_H.KRS").String(u"krGaussianBlur_V.KRS").String(u"krSprite_Add.KRS");
    LightingColour(dump, 0.0f, 0.5f, 1.0f, 0.75f).Float(0.25f).Float(0.5f);
    // The three colour blocks are lambdas because their order changes with the version.
    const auto lerpFog = [&] { LightingColour(dump, 0.1f, 0.2f, 0.3f, 0.4f); };
    const auto world = [&] { LightingColour(dump, 1.0f, 1.0f, 1.0f, 0.5f); };
    const auto car = [&] { LightingColour(dump, 0.5f, 0.5f, 0.5f, 1.0f); };
    // 84 on: world, car, powers 8 and 4, lerp fog, intensity; 83 the same without the powers; 58
    // to 82 lerp fog first, then world, car from 62 and intensity from 63; below 58 nothing
    // follows the water block.
    if (dataVersion >= 84)
    {
        world();
        car();
        dump.Float(8.0f).Float(4.0f);
        lerpFog();
        dump.Float(1.5f);
    }
    else if (dataVersion == 83)
    {
        world();
        car();
        lerpFog();
        dump.Float(1.5f);
    }
    else if (dataVersion >= 58)
    {
        lerpFog();
        world();
        if (dataVersion >= 62) car();
        if (dataVersion >= 63) dump.Float(1.5f);
    }
    return dump;
}

DumpBuilder& CreateFastLightRecord(DumpBuilder& dump, int32_t dataVersion)
{
    dump.Int32(2).Int32(3).Float(1.0f).Float(2.0f).Float(3.0f);
    if (dataVersion >= 80) dump.Float(4.0f);
    dump.Float(0.0f).Float(0.0f).Float(0.0f).Float(1.0f);
    LightingColour(dump, 0.5f, 0.25f, 1.0f, 2.0f);
    LightingColour(dump, 1.0f, 1.0f, 1.0f, 0.5f);
    dump.Int32(1).Int32(256).Int32(128).Int32(1).Int32(1).Float(0.25f).Float(0.5f);
    if (dataVersion < 55) dump.String(u"Old1");
    dump.Float(2.0f).Float(300.0f);
    if (dataVersion < 55) dump.String(u"Old2");
    if (dataVersion >= 56) dump.Float(500.0f).Float(600.0f).Float(2.0f).Float(0.5f);
    dump.Float(0.75f);
    if (dataVersion >= 51) dump.Float(3.0f);
    dump.String(u"krSpotLight.KRS");
    // The cast keeps the unsigned constant's bit pattern, which Int32 then writes like any other
    // value.
    if (dataVersion >= 54) dump.Int32(int32_t(0x89ABCDEFu)).Int32(0x01234567);
    return dump;
}

DumpBuilder& CameraRecord(DumpBuilder& dump, int32_t dataVersion, int32_t targetIndex,
                          const std::vector<int32_t>& seen, bool withSamples)
{
    dump.NullReference(targetIndex).Int32(3);
    const bool fourFloats = dataVersion >= 80;
    dump.Float(1.0f).Float(2.0f).Float(3.0f);
    if (fourFloats) dump.Float(0.0f);
    dump.Float(0.0f).Float(0.0f).Float(0.0f).Float(1.0f).Float(1.0f);
    dump.Float(4.0f).Float(5.0f).Float(6.0f);
    if (fourFloats) dump.Float(0.0f);
    dump.Float(0.0f).Float(0.70710677f).Float(0.0f).Float(0.70710677f).Float(0.5f);
    dump.Float(2.0f).Float(6.0f).Float(4.0f);
    dump.Int32(1).Int32(0).Int32(1);
    if (dataVersion >= 36) dump.Int32(0).Int32(1).Int32(1);
    if (dataVersion >= 39) dump.Int32(7);
    // Before version 43, or with withSamples false, the record ends after the stamp.
    if (dataVersion < 43 || !withSamples) return dump;
    if (seen.empty()) return dump.Int32(0).Int32(0);
    // One entry of key 0 and its id count; for seen {5, 9} this writes 1, 0, 2, 5, 9, 0, 0.
    dump.Int32(1).Int32(0).Int32(int32_t(seen.size()));
    for (const int32_t id : seen)
        dump.Int32(id);
    return dump.Int32(0).Int32(0);
}

std::vector<uint8_t> Cut(const std::vector<uint8_t>& bytes, size_t offset)
{
    // An offset past the end is clamped, so the whole vector comes back.
    return {bytes.begin(), bytes.begin() + std::ptrdiff_t(offset < bytes.size() ? offset : bytes.size())};
}

} // namespace mission
