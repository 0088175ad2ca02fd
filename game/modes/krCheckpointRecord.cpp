// The checkpoint's record in a mission dump, ahead of the base block. Writers
// write the current layout; readers take what older data versions held and
// leave the rest at the defaults.
#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"
#include "game/modes/krCheckpoint.h"

namespace
{
constexpr int32_t kTwoExtraBytesUpTo = 41;
constexpr int32_t kSizeFrom = 42;
constexpr int32_t kVisualFrom = 46;
constexpr int32_t kRotateFrom = 72;
constexpr int32_t kShapeFlagsFrom = 74;
constexpr int32_t kFullPositionFrom = 80;
constexpr int32_t kTimeFrom = 82;
// Before it, every gate showed the same model whatever the record said.
constexpr int32_t kOwnMeshFrom = 86;
} // namespace

template <class Fields> void krCheckpoint::ListFields(Fields& fields)
{
    fields.XYZW(position, kFullPositionFrom);
    fields.XYZW(rotation);
    fields.Float(size, kSizeFrom);
    fields.String(meshName);
    fields.String(soundName);
    fields.String(hudTextureName);
    fields.String(visualTextureName, kVisualFrom);
    fields.Int8(alwaysVisible);
    fields.Int8(rotate, kRotateFrom);
    fields.Int8(sphereCheckPoint, kShapeFlagsFrom);
    fields.Int8(planeCheckPoint, kShapeFlagsFrom);
    // Two bytes the oldest files hold and nothing reads.
    if constexpr (Fields::kReading)
        if (fields.Version() <= kTwoExtraBytesUpTo)
        {
            fields.reader.ReadInt8();
            fields.reader.ReadInt8();
        }
    fields.Float(time, kTimeFrom);
    fields.References(alternateLinks);
}

void krCheckpoint::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krCheckpoint::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    if (reader.dataVersion < kOwnMeshFrom) meshName = krString(u"Checkpoint.KRM");
    if (reader.dataVersion < kShapeFlagsFrom) sphereCheckPoint = 1;
    krTrigger::Read(reader);
}
