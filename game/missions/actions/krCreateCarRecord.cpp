// The car creation node's record in a mission dump, ahead of the base part.
// Writers write the current layout; readers take what older data versions held
// and leave the rest at the defaults. The set-up block travels as its stored
// bytes, also in the byte-reversed copy.
#include "game/missions/actions/krCreateCar.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

namespace
{
constexpr int32_t kHitPointsFrom = 3;
constexpr int32_t kDriverFrom = 8;
constexpr int32_t kPriorityFrom = 11;
constexpr int32_t kSkinFrom = 26;
constexpr int32_t kPlayerCarFrom = 28;
constexpr int32_t kBoostFrom = 30;
// Skin, variants and colour.
constexpr int32_t kVariantsFrom = 59;
// The second list too, straight after the colour.
constexpr int32_t kSecondListFrom = 60;
constexpr int32_t kWholeSettingsFrom = 61;
constexpr int32_t kFourComponentPositionsFrom = 80;

// Skin, variant count, variant indices and colour.
constexpr int32_t kVariantBytes = int32_t(krCarSettingsBlock::kReserved);
// The second count and list.
constexpr int32_t kSecondListBytes = int32_t(krCarSettingsBlock::kSize - krCarSettingsBlock::kSecondCount);

void WriteCarVector(krSerializeSave& writer, const krVertex& v)
{
    for (const float value : {v.x, v.y, v.z, v.w})
        writer.WriteFloat(value);
}

// w is in the file from that version on; before, it keeps its value.
void ReadCarVector(krSerializeLoad& reader, krVertex& v)
{
    v.x = reader.ReadFloat();
    v.y = reader.ReadFloat();
    v.z = reader.ReadFloat();
    if (reader.dataVersion >= kFourComponentPositionsFrom) v.w = reader.ReadFloat();
}
} // namespace

void krCreateCar::Write(krSerializeSave& writer)
{
    writer.WriteString(carName);
    WriteCarVector(writer, position);
    for (const float value : {orientation.x, orientation.y, orientation.z, orientation.w})
        writer.WriteFloat(value);
    WriteCarVector(writer, velocity);
    writer.WriteFloat(hitPoints);
    writer.WriteFloat(maxHitPoints);
    writer.WriteInt8(horn);
    writer.WriteInt8(lights);
    writer.WriteString(characterNames[0]);
    writer.WriteFloat(priority);
    writer.WriteBytes(settings.bytes.data(), int32_t(settings.bytes.size()));
    writer.WriteInt8(playerCar);
    writer.WriteFloat(boost);
    krTrigger::Write(writer);
}

void krCreateCar::Read(krSerializeLoad& reader)
{
    const int32_t version = reader.dataVersion;
    reader.ReadString(carName);
    ReadCarVector(reader, position);
    orientation.x = reader.ReadFloat();
    orientation.y = reader.ReadFloat();
    orientation.z = reader.ReadFloat();
    orientation.w = reader.ReadFloat();
    ReadCarVector(reader, velocity);
    if (version >= kHitPointsFrom)
    {
        hitPoints = reader.ReadFloat();
        maxHitPoints = reader.ReadFloat();
        horn = uint8_t(reader.ReadInt8());
        lights = uint8_t(reader.ReadInt8());
    }
    if (version >= kDriverFrom) reader.ReadString(characterNames[0]);
    if (version >= kPriorityFrom) priority = reader.ReadFloat();
    if (version >= kWholeSettingsFrom)
        reader.ReadBytes(settings.bytes.data(), int32_t(settings.bytes.size()));
    else if (version >= kVariantsFrom)
    {
        reader.ReadBytes(settings.bytes.data(), kVariantBytes);
        if (version >= kSecondListFrom)
            reader.ReadBytes(settings.bytes.data() + krCarSettingsBlock::kSecondCount, kSecondListBytes);
    }
    else if (version >= kSkinFrom)
        settings.SetInt(krCarSettingsBlock::kSkin, reader.ReadInt32());
    if (version >= kPlayerCarFrom) playerCar = uint8_t(reader.ReadInt8());
    if (version >= kBoostFrom) boost = reader.ReadFloat();
    krTrigger::Read(reader);
}
