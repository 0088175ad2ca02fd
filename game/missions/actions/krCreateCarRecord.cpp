// The car creation node's record in a mission dump, ahead of the base block.
// Writers write the current layout; readers take what older data versions held
// and leave the rest at the defaults. The set-up block travels as its stored
// bytes, also in the byte-reversed copy.
#include "game/missions/actions/krCreateCar.h"
#include "game/missions/krNodeFields.h"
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
} // namespace

template <class Fields> void krCreateCar::ListFields(Fields& fields)
{
    fields.String(carName);
    fields.XYZW(position, kFourComponentPositionsFrom);
    fields.XYZW(orientation);
    fields.XYZW(velocity, kFourComponentPositionsFrom);
    fields.Float(hitPoints, kHitPointsFrom);
    fields.Float(maxHitPoints, kHitPointsFrom);
    fields.Int8(horn, kHitPointsFrom);
    fields.Int8(lights, kHitPointsFrom);
    fields.String(characterNames[0], kDriverFrom);
    fields.Float(priority, kPriorityFrom);
    fields.Bytes(settings.bytes, kWholeSettingsFrom);
    // Older files hold the set-up block split in two, or its skin alone.
    if constexpr (Fields::kReading)
    {
        krSerializeLoad& reader = fields.reader;
        if (!fields.Has(kVariantsFrom))
        {
            if (fields.Has(kSkinFrom)) settings.SetInt(krCarSettingsBlock::kSkin, reader.ReadInt32());
        }
        else if (!fields.Has(kWholeSettingsFrom))
        {
            reader.ReadBytes(settings.bytes.data(), kVariantBytes);
            if (fields.Has(kSecondListFrom))
                reader.ReadBytes(settings.bytes.data() + krCarSettingsBlock::kSecondCount, kSecondListBytes);
        }
    }
    fields.Int8(playerCar, kPlayerCarFrom);
    fields.Float(boost, kBoostFrom);
}

void krCreateCar::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krCreateCar::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}
