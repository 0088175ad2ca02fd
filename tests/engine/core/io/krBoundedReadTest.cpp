/*
 * Tests ReadBoundedStream, which returns the rest of a stream when it holds no more than the given
 * number of bytes and returns no value otherwise, at sizes on both sides of a 64 KB chunk.
 */
#include "engine/core/io/krMemoryStream.h"
#include "engine/core/io/krXmlElements.h"

#include <gtest/gtest.h>

namespace
{
// Fills bytes with i * 7 + 1, so neighbouring bytes always differ and a dropped or shifted byte
// changes the comparison.
std::vector<uint8_t> CountingBytes(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i * 7 + 1);
    return bytes;
}
} // namespace

// Sizes around the 64 KB read chunk: a file up to the bound comes back whole, a byte more is refused.
TEST(krBoundedRead, FilesUpToTheBoundComeBackWholeAndLongerOnesAreRefused)
{
    for (const size_t size :
         {size_t(0), size_t(1), size_t(300), size_t(65535), size_t(65536), size_t(65537), size_t(200000)})
    {
        const std::vector<uint8_t> bytes = CountingBytes(size);
        krMemoryReadStream whole(bytes);
        const std::optional<std::vector<char>> read = ReadBoundedStream(whole, int32_t(size));
        ASSERT_TRUE(read) << size;
        EXPECT_TRUE(std::equal(read->begin(), read->end(), bytes.begin(), bytes.end(),
                               [](char a, uint8_t b) { return uint8_t(a) == b; }))
            << size;
        // Size 0 is skipped for the refusal check, as its bound less one would be -1.
        if (size == 0) continue;
        krMemoryReadStream over(bytes);
        EXPECT_FALSE(ReadBoundedStream(over, int32_t(size) - 1)) << size;
    }
}

TEST(krBoundedRead, AStreamPartlyReadGivesWhatIsLeft)
{
    const std::vector<uint8_t> bytes = CountingBytes(70000);
    krMemoryReadStream stream(bytes);
    std::vector<uint8_t> head(1000);
    ASSERT_EQ(stream.Read(head.data(), 1000), 1000);
    // The bound is 70000; after 1000 bytes have been read only 69000 remain, and those come back
    // starting at byte 1000.
    const std::optional<std::vector<char>> read = ReadBoundedStream(stream, 70000);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 69000u);
    EXPECT_EQ(uint8_t(read->front()), bytes[1000]);
    EXPECT_EQ(uint8_t(read->back()), bytes.back());
}
