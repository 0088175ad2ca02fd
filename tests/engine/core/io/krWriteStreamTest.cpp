/*
 * Checks the bytes krWriteStream produces for numbers and counted strings by writing into a
 * krMemoryWriteStream through Written and comparing the result. FullAfter accepts only a set
 * number of bytes, which shows that a short write marks the stream failed. One round trip through
 * krMemoryReadStream shows how narrow and wide strings read back.
 */
#include "engine/core/io/krMemoryStream.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Runs write against a fresh memory stream and returns every byte it took; the calling test also
// fails if the stream reports a failed write.
std::vector<uint8_t> Written(const std::function<void(krWriteStream&)>& write)
{
    krMemoryWriteStream stream;
    write(stream);
    EXPECT_FALSE(stream.HasFailed());
    return stream.GetBytes();
}

using ByteVector = std::vector<uint8_t>;

// Takes only the first few bytes, as a full disk would.
class FullAfter : public krWriteStream
{
public:
    // room is the total the stream will ever take, across all writes.
    explicit FullAfter(int32_t room) : room_(room) {}
    int32_t Tell() const override { return used_; }

protected:
    int32_t WriteBytes(const void*, int32_t count) override
    {
        // Takes only what room is left: with room 5, a 4-byte write gets 4, the next gets 1, and
        // any after that get 0.
        const int32_t taken = std::min(count, room_ - used_);
        used_ += taken;
        return taken;
    }
    int32_t End() const override { return used_; }
    // Seeking is refused, so nothing can rewrite bytes already taken.
    bool SeekTo(int32_t) override { return false; }

private:
    int32_t room_;
    int32_t used_ = 0;
};
} // namespace

TEST(krWriteStream, PrimitiveLayouts)
{
    // Swapped writes put the high byte first and plain writes the low byte first, so 1 gives
    // 0,0,0,1 against 1,0,0,0.
    EXPECT_EQ(Written([](auto& s) { s.WriteInt32Swapped(1); }), (ByteVector{0, 0, 0, 1}));
    EXPECT_EQ(Written([](auto& s) { s.WriteInt32(1); }), (ByteVector{1, 0, 0, 0}));
    EXPECT_EQ(Written([](auto& s) { s.WriteFloatSwapped(1.0f); }), (ByteVector{0x3F, 0x80, 0, 0}));
    EXPECT_EQ(Written([](auto& s) { s.WriteFloat(1.0f); }), (ByteVector{0, 0, 0x80, 0x3F}));
    // -2 is 0xFFFE in 16 bits, written low byte first.
    EXPECT_EQ(Written([](auto& s) { s.WriteInt16(-2); }), (ByteVector{0xFE, 0xFF}));
    // Only the low byte of 0x1FF is kept.
    EXPECT_EQ(Written([](auto& s) { s.WriteInt8(0x1FF); }), (ByteVector{0xFF}));
}

TEST(krWriteStream, CountedStrings)
{
    const krString abcde(u"abcde");
    // An empty string with count -1 writes only a 4-byte zero count.
    EXPECT_EQ(Written([](auto& s) { s.WriteString(krString(), -1); }), (ByteVector{0, 0, 0, 0}));
    // A count of 3 cuts "abcde" to its first three characters, after a little-endian count of 3.
    EXPECT_EQ(Written([&](auto& s) { s.WriteString(abcde, 3); }), (ByteVector{3, 0, 0, 0, 'a', 'b', 'c'}));
    // Characters keep their low 8 bits only.
    EXPECT_EQ(Written([](auto& s) { s.WriteString(krString(u"\u0141\u00E9")); }),
              (ByteVector{2, 0, 0, 0, 0x41, 0xE9}));
    // Wide strings take two bytes per character, low byte first.
    EXPECT_EQ(Written([](auto& s) { s.WriteWideString(krString(u"\u00E9")); }),
              (ByteVector{1, 0, 0, 0, 0xE9, 0}));
    // The count never promises bytes that do not follow it.
    EXPECT_EQ(Written([](auto& s) { s.WriteString(krString(), 5); }), (ByteVector{0, 0, 0, 0}));
    EXPECT_EQ(Written([](auto& s) { s.WriteWideString(krString(u"ab"), 9); }),
              (ByteVector{2, 0, 0, 0, 'a', 0, 'b', 0}));
}

TEST(krWriteStream, StringsReadBackAsStoredFilesExpect)
{
    krMemoryWriteStream out;
    out.WriteString(krString(u"A\u00E9"));
    out.WriteWideString(krString(u"A\u00E9\u4E2D"));
    krMemoryReadStream in(out.GetBytes());
    // The narrow é, stored as byte 0xE9, reads back as U+FFE9, with its sign carried into the high
    // bits; the wide string keeps all three characters.
    EXPECT_EQ(in.ReadString().View(), u"A\uFFE9");
    EXPECT_EQ(in.ReadWideString().View(), u"A\u00E9\u4E2D");
}

TEST(krWriteStream, LostBytesMarkTheStreamFailed)
{
    // With five bytes of room, the first Int32 fits whole and the second loses three of its four
    // bytes.
    FullAfter stream(5);
    stream.WriteInt32(7);
    EXPECT_FALSE(stream.HasFailed());
    stream.WriteInt32(8);
    EXPECT_TRUE(stream.HasFailed());
}
