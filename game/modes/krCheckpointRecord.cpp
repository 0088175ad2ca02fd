// The checkpoint's record in a mission dump, ahead of the base part. Writers
// write the current layout; readers take what older data versions held and
// leave the rest at the defaults.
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

void krCheckpoint::Write(krSerializeSave& writer)
{
    for (const float value : {position.x, position.y, position.z, position.w, rotation.x, rotation.y,
                              rotation.z, rotation.w, size})
        writer.WriteFloat(value);
    for (const krString* text : {&meshName, &soundName, &hudTextureName, &visualTextureName})
        writer.WriteString(*text);
    for (const uint8_t flag : {alwaysVisible, rotate, sphereCheckPoint, planeCheckPoint})
        writer.WriteInt8(flag);
    writer.WriteFloat(time);
    writer.WriteReferenceList(alternateLinks);
    krTrigger::Write(writer);
}

void krCheckpoint::Read(krSerializeLoad& reader)
{
    const int32_t version = reader.dataVersion;
    position.x = reader.ReadFloat();
    position.y = reader.ReadFloat();
    position.z = reader.ReadFloat();
    if (version >= kFullPositionFrom) position.w = reader.ReadFloat();
    rotation.x = reader.ReadFloat();
    rotation.y = reader.ReadFloat();
    rotation.z = reader.ReadFloat();
    rotation.w = reader.ReadFloat();
    if (version >= kSizeFrom) size = reader.ReadFloat();
    reader.ReadString(meshName);
    if (version < kOwnMeshFrom) meshName = krString(u"Checkpoint.KRM");
    reader.ReadString(soundName);
    reader.ReadString(hudTextureName);
    if (version >= kVisualFrom) reader.ReadString(visualTextureName);
    alwaysVisible = uint8_t(reader.ReadInt8());
    if (version >= kRotateFrom) rotate = uint8_t(reader.ReadInt8());
    if (version >= kShapeFlagsFrom)
    {
        sphereCheckPoint = uint8_t(reader.ReadInt8());
        planeCheckPoint = uint8_t(reader.ReadInt8());
    }
    else
        sphereCheckPoint = 1;
    if (version <= kTwoExtraBytesUpTo)
    {
        reader.ReadInt8();
        reader.ReadInt8();
    }
    if (version >= kTimeFrom) time = reader.ReadFloat();
    reader.ReadReferenceList(alternateLinks);
    krTrigger::Read(reader);
}
