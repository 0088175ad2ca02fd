/*
 * Checks krReadStream's integer, float and counted-string readers over fixed bytes held by a
 * krMemoryReadStream. Each table row holds a pointer to the member to call, the input bytes, the
 * expected value and how far Tell should have moved, so one loop covers every width.
 */
#include "engine/core/io/krMemoryStream.h"

#include <gtest/gtest.h>

namespace
{
krMemoryReadStream ReadStreamOf(std::vector<uint8_t> bytes)
{
    return krMemoryReadStream(std::move(bytes));
}
} // namespace

TEST(krReadStream, IntegersAreLittleEndianAndSignExtended)
{
    const struct
    {
        std::vector<uint8_t> bytes;
        int32_t (krReadStream::*read)();
        int32_t expected;
    } cases[] = {
        {{0xFF, 0x7F}, &krReadStream::ReadInt16, 32767},
        {{0x00, 0x80}, &krReadStream::ReadInt16, -32768},
        {{0x80}, &krReadStream::ReadInt8, -128},
        {{0x7F}, &krReadStream::ReadInt8, 127},
        {{0x78, 0x56, 0x34, 0x12}, &krReadStream::ReadInt32, 0x12345678},
        {{0xFE, 0xFF, 0xFF, 0xFF}, &krReadStream::ReadInt32, -2},
    };
    for (const auto& c : cases)
    {
        krMemoryReadStream stream = ReadStreamOf(c.bytes);
        EXPECT_EQ((stream.*c.read)(), c.expected);
        // Tell must equal the input length, so each read consumes exactly its own width.
        EXPECT_EQ(stream.Tell(), int32_t(c.bytes.size()));
    }
    // The bytes are 0x3F800000 stored little-endian, the IEEE-754 single-precision pattern of 1.0.
    EXPECT_EQ(ReadStreamOf({0x00, 0x00, 0x80, 0x3F}).ReadFloat(), 1.0f);
}

TEST(krReadStream, ShortReadsGiveZerosForTheMissingBytes)
{
    krMemoryReadStream stream = ReadStreamOf({0x34, 0x12});
    // Only two bytes remain: the 32-bit read fills its upper two bytes with zeros, giving 0x1234,
    // and the later reads find nothing and give 0.
    EXPECT_EQ(stream.ReadInt32(), 0x1234);
    EXPECT_EQ(stream.ReadInt16(), 0);
    uint8_t buffer[4] = {9, 9, 9, 9};
    // Read returns the 0 bytes it got, yet still overwrites the whole buffer with zeros.
    EXPECT_EQ(stream.Read(buffer, 4), 0);
    EXPECT_EQ(buffer[0] | buffer[1] | buffer[2] | buffer[3], 0);
}

TEST(krReadStream, CountedStrings)
{
    const auto narrow = &krReadStream::ReadString;
    const auto wide = &krReadStream::ReadWideString;
    const struct
    {
        krString (krReadStream::*read)();
        std::vector<uint8_t> bytes;
        std::u16string expected;
        // The 4-byte count is always consumed; a count of zero, a negative one or one larger than
        // what remains gives an empty string and reads nothing more, so Tell stays at 4. Wide
        // counts are in 16-bit units, so 2 consumes 4 more bytes, and a lone surrogate is kept as
        // is.
        int32_t consumed;
    } cases[] = {
        {narrow, {3, 0, 0, 0, 'A', 'B', 'C'}, u"ABC", 7},
        {narrow, {0, 0, 0, 0, 'A'}, u"", 4},
        {narrow, {1, 0, 0, 0, 0xE9}, u"\uFFE9", 5}, // bytes from 0x80 are sign-extended
        {narrow, {0xFF, 0xFF, 0xFF, 0xFF, 'A'}, u"", 4},
        {narrow, {4, 0, 0, 0, 'A', 'B', 'C'}, u"", 4}, // more than the stream still holds
        {narrow, {0xFF, 0xFF, 0xFF, 0x7F}, u"", 4},
        {wide, {2, 0, 0, 0, 0xE9, 0x00, 0x3D, 0xD8}, u"\u00E9\xD83D", 8},
        {wide, {2, 0, 0, 0, 'A', 0, 'B'}, u"", 4}, // one byte short of the second unit
        {wide, {0x80, 0, 0, 0x80}, u"", 4},
    };
    for (const auto& c : cases)
    {
        krMemoryReadStream stream = ReadStreamOf(c.bytes);
        EXPECT_EQ((stream.*c.read)().View(), c.expected);
        EXPECT_EQ(stream.Tell(), c.consumed);
    }
}
