/*
 * Checks the seek and write rules shared by the memory streams and how the empty reader and writer
 * behave. Each seek step is checked for both its return value and the position after it, so a
 * refused seek is seen to leave Tell where it was.
 */
#include "engine/core/io/krEmptyStream.h"
#include "engine/core/io/krMemoryStream.h"

#include <gtest/gtest.h>

// One seek contract for every stream: the origin counts, 0 means success, and a
// target outside the bytes is refused without moving.
TEST(krStream, SeekHonoursItsOrigin)
{
    krMemoryReadStream stream(std::vector<uint8_t>{10, 11, 12, 13, 14, 15});
    const struct
    {
        // From 4, -5 from the current position would land on -1 and 3 would land on 7, past the
        // six bytes, so both are refused; seeking exactly to the end, 6, is allowed, and origin 7
        // is no known origin, so it is refused too.
        int32_t offset, origin, result, position;
    } steps[] = {
        {2, krStream::FromStart, 0, 2},
        {1, krStream::FromCurrent, 0, 3},
        {-2, krStream::FromEnd, 0, 4},
        {-5, krStream::FromCurrent, -1, 4},
        {3, krStream::FromCurrent, -1, 4},
        {0, krStream::FromEnd, 0, 6},
        {0, 7, -1, 6},
        {-6, krStream::FromEnd, 0, 0},
    };
    for (const auto& s : steps)
    {
        EXPECT_EQ(stream.Seek(s.offset, s.origin), s.result) << s.offset << " " << s.origin;
        EXPECT_EQ(stream.Tell(), s.position);
    }
    // Skip(5) from 0 returns 0 and leaves the position at 5, whose byte is 15.
    EXPECT_EQ(stream.Skip(5), 0);
    EXPECT_EQ(stream.ReadInt8(), 15);
}

TEST(krStream, WritesAfterASeekOverwriteAndGrow)
{
    krMemoryWriteStream stream;
    stream.WriteInt32(0x44332211);
    // The stream holds 11 22 33 44; writing 55 66 at 3 overwrites 44 and grows it to five bytes,
    // 77 then replaces 22 at 1, and seeking one byte past the end is refused, leaving Tell at 2.
    EXPECT_EQ(stream.Seek(-1, krStream::FromEnd), 0);
    stream.WriteInt16(0x6655);
    EXPECT_EQ(stream.Seek(1, krStream::FromStart), 0);
    stream.WriteInt8(0x77);
    EXPECT_EQ(stream.Seek(1, krStream::FromEnd), -1);
    EXPECT_EQ(stream.GetBytes(), (std::vector<uint8_t>{0x11, 0x77, 0x33, 0x55, 0x66}));
    EXPECT_EQ(stream.Tell(), 2);
}

TEST(krStream, EmptyReaderReadsZerosAndEmptyStrings)
{
    krEmptyReadStream stream(krString(u"Missing.bin"));
    // The empty reader reports a size of -1, not 0, and every read of any width gives 0 or an
    // empty string without failing.
    EXPECT_EQ(stream.GetSize(), -1);
    EXPECT_EQ(stream.GetFlags(), 1);
    EXPECT_TRUE(stream.GetName().EqualsW(u"Missing.bin"));
    EXPECT_EQ(stream.ReadInt8(), 0);
    EXPECT_EQ(stream.ReadInt16(), 0);
    EXPECT_EQ(stream.ReadInt32(), 0);
    EXPECT_EQ(stream.ReadFloat(), 0.0f);
    EXPECT_TRUE(stream.ReadString().IsEmpty());
    EXPECT_TRUE(stream.ReadWideString().IsEmpty());
    EXPECT_EQ(stream.Seek(0, krStream::FromStart), 0);
    EXPECT_EQ(stream.Tell(), 0);
}

TEST(krStream, EmptyWriterReportsThatNothingWasSaved)
{
    krEmptyWriteStream stream(krString(u"Config.cfg"));
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_TRUE(stream.HasFailed());
    // The empty writer accepts no bytes: Write returns 0, Tell stays at 0 and HasFailed is true,
    // so a caller can see that nothing was saved.
    EXPECT_EQ(stream.Write("abc", 3), 0);
    EXPECT_EQ(stream.Tell(), 0);
    EXPECT_EQ(stream.GetFlags(), 0);
}
