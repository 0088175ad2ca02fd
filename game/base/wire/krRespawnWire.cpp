/*
 * Packs the respawn record into its fixed 52-byte payload and unpacks it again, both through the
 * engine's memory streams. The layout is three groups of four floats (position, orientation,
 * velocity), then the character byte and three zero bytes.
 */
#include "game/base/wire/krRespawnWire.h"
#include "engine/core/io/krMemoryStream.h"

#include <algorithm>
#include <vector>

namespace
{

void WriteFloats(krWriteStream& stream, const float (&values)[4])
{
    for (float value : values)
        stream.WriteFloat(value);
}

void ReadFloats(krReadStream& stream, float (&values)[4])
{
    for (float& value : values)
        value = stream.ReadFloat();
}

} // namespace

std::array<uint8_t, kRespawnWireSize> EncodeRespawnMessage(const krRespawnMessageData& record)
{
    krMemoryWriteStream stream;
    const krVertex& p = record.position;
    const krQuaternion& q = record.orientation;
    const krVertex& v = record.velocity;
    WriteFloats(stream, {p.x, p.y, p.z, p.w});
    WriteFloats(stream, {q.x, q.y, q.z, q.w});
    WriteFloats(stream, {v.x, v.y, v.z, v.w});
    // Three groups of 16 float bytes, plus the character byte and three padding bytes, make up the
    // 52.
    stream.WriteInt8(record.character);
    for (int i = 0; i < 3; ++i)
        stream.WriteInt8(0);
    std::array<uint8_t, kRespawnWireSize> bytes{};
    // The first 52 bytes the stream wrote become the payload.
    std::copy_n(stream.GetBytes().begin(), kRespawnWireSize, bytes.begin());
    return bytes;
}

std::optional<krRespawnMessageData> DecodeRespawnMessage(std::span<const uint8_t> payload)
{
    if (payload.size() != kRespawnWireSize) return std::nullopt;
    // The stream reads from its own copy of the payload's bytes.
    krMemoryReadStream stream(std::vector<uint8_t>(payload.begin(), payload.end()));
    float values[4];
    krRespawnMessageData record;
    ReadFloats(stream, values);
    record.position = {values[0], values[1], values[2], values[3]};
    ReadFloats(stream, values);
    record.orientation = {values[0], values[1], values[2], values[3]};
    ReadFloats(stream, values);
    record.velocity = {values[0], values[1], values[2], values[3]};
    // The byte is read as signed and converted back to the unsigned field, so a character value of
    // 200 comes back as 200.
    record.character = uint8_t(stream.ReadInt8());
    return record;
}
