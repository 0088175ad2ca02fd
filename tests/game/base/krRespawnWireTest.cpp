/*
 * Checks EncodeRespawnMessage against a fixed little-endian byte image and checks
 * DecodeRespawnMessage's size rule. A record encodes to 52 bytes with its padding left out.
 * Decoding accepts that length alone and returns an empty optional for any other.
 */
#include "game/base/wire/krRespawnWire.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

TEST(krRespawnWire, FieldsAtTheirOffsetsLittleEndian)
{
    krRespawnMessageData record;
    record.position = {1.0f, 2.0f, -3.5f, 4.0f};
    record.orientation = {0.0f, 0.70710677f, 0.0f, 0.70710677f};
    record.velocity = {17175.0f, 0.0f, -1.0f, 0.25f};
    record.character = 1;
    record.padding[1] = 0x55; // never sent

    const auto bytes = EncodeRespawnMessage(record);
    const std::vector<uint8_t> expected = {
        0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x60, 0xc0, 0x00, 0x00, 0x80, 0x40, //
        0x00, 0x00, 0x00, 0x00, 0xf3, 0x04, 0x35, 0x3f, 0x00, 0x00, 0x00, 0x00, 0xf3, 0x04, 0x35, 0x3f, //
        0x00, 0x2e, 0x86, 0x46, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xbf, 0x00, 0x00, 0x80, 0x3e, //
        0x01, 0x00, 0x00, 0x00};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), expected);

    const std::optional<krRespawnMessageData> back = DecodeRespawnMessage(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->position.z, -3.5f);
    EXPECT_EQ(back->position.w, 4.0f);
    EXPECT_EQ(back->orientation.y, 0.70710677f);
    EXPECT_EQ(back->velocity.x, 17175.0f);
    EXPECT_EQ(back->velocity.w, 0.25f);
    EXPECT_EQ(back->character, 1);
    // Padding is not in the bytes, so the decoded copy keeps its default.
    EXPECT_EQ(back->padding[1], 0);
}

TEST(krRespawnWire, OnlyTheExactSizeIsAccepted)
{
    // 53 bytes, 51 bytes and an empty span all fail, while 52 bytes of the same value decode,
    // whatever the floats turn out to be.
    const std::vector<uint8_t> bytes(53, 0x40);
    EXPECT_FALSE(DecodeRespawnMessage(bytes));
    EXPECT_FALSE(DecodeRespawnMessage(std::span(bytes).first(51)));
    EXPECT_FALSE(DecodeRespawnMessage({}));
    const auto record = DecodeRespawnMessage(std::span(bytes).first(52));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->position.x, 3.0039215f);
    EXPECT_EQ(record->character, 0x40);
}

} // namespace
