/*
 * Tests krFieldReader, which reads length-prefixed texts and counts from a stream and remembers
 * the first failure. FailedAt gives the offset of the failed field, or -1 when nothing failed, and
 * RanOut tells whether the stream ended.
 */
#include "engine/core/io/krFieldReader.h"
#include "engine/core/io/krMemoryStream.h"

#include <gtest/gtest.h>

namespace
{
// Joins the count bytes and the bytes after them into one stream image.
std::vector<uint8_t> Field(std::vector<uint8_t> count, std::vector<uint8_t> rest)
{
    count.insert(count.end(), rest.begin(), rest.end());
    return count;
}
} // namespace

TEST(krFieldReader, TextsReadTheirUnitsAndACountThatDoesNotFitFailsAtTheCount)
{
    // A count of {2, 0, 0, 0} is read low byte first as 2. String takes one byte per unit and
    // WideString two, so "A", 0, 0xE9 is too short for two wide units; it fails at the count,
    // offset 0, without running out.
    const struct
    {
        std::vector<uint8_t> bytes;
        krString (krFieldReader::*read)();
        std::u16string text;
        int32_t failedAt;
        bool ranOut;
    } cases[] = {
        {Field({2, 0, 0, 0}, {'A', 0xE9}), &krFieldReader::String, u"A\xFFE9", -1, false},
        {Field({2, 0, 0, 0}, {'A', 0, 0xE9, 0x20}), &krFieldReader::WideString, u"A\x20E9", -1, false},
        {Field({2, 0, 0, 0}, {'A', 0, 0xE9}), &krFieldReader::WideString, u"", 0, false},
        {Field({0xFF, 0xFF, 0xFF, 0xFF}, {}), &krFieldReader::WideString, u"", 0, false},
        {{2, 0, 0}, &krFieldReader::String, u"", 0, true},
    };
    // In the last case three bytes cannot hold the count itself, so that case is the only one that
    // runs out.
    for (const auto& c : cases)
    {
        krMemoryReadStream stream(c.bytes);
        krFieldReader in(stream);
        EXPECT_EQ((in.*c.read)().View(), c.text);
        EXPECT_EQ(in.FailedAt(), c.failedAt);
        EXPECT_EQ(in.RanOut(), c.ranOut);
    }
}

TEST(krFieldReader, ACountThatDoesNotFitGivesZeroButTellsWhatWasStored)
{
    krMemoryReadStream stream(Field({3, 0, 0, 0}, {1, 2, 3, 4, 5, 6, 7, 8}));
    krFieldReader in(stream);
    int32_t stored = 0;
    // Three items of 4 bytes need 12 bytes but only 8 follow, so Count gives 0 and reports the
    // stored 3. It fails without running out, while 2 items need exactly 8 and pass.
    EXPECT_EQ(in.Count(4, &stored), 0);
    EXPECT_EQ(stored, 3);
    EXPECT_FALSE(in.Ok());
    EXPECT_FALSE(in.RanOut());

    krMemoryReadStream fits(Field({2, 0, 0, 0}, {1, 2, 3, 4, 5, 6, 7, 8}));
    krFieldReader whole(fits);
    EXPECT_EQ(whole.Count(4, &stored), 2);
    EXPECT_TRUE(whole.Ok());
}
