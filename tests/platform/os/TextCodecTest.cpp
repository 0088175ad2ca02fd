/*
 * Tests conversion between UTF-8 and UTF-16. Well-formed text converts both ways, and an embedded
 * NUL is kept. Each ill-formed byte becomes U+FFFD, while a cut sequence gives a single
 * replacement. Lone surrogates are encoded as replacements. Length counting, and writing into a
 * buffer that takes only whole characters and adds a NUL, are checked too.
 */
#include "platform/os/TextCodec.h"

#include <gtest/gtest.h>

namespace
{

TEST(TextCodec, DecodesWellFormedUtf8)
{
    EXPECT_EQ(os::Utf8ToUtf16("A\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80"), u"A\u00E9\u65E5\U0001F600");
    // The explicit length keeps the NUL, which would otherwise end the text.
    EXPECT_EQ(os::Utf8ToUtf16(std::string_view("a\0b", 3)), std::u16string(u"a\0b", 3));
    EXPECT_TRUE(os::IsValidUtf8("A\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80"));
    EXPECT_TRUE(os::IsValidUtf8(""));
}

TEST(TextCodec, BrokenSequencesBecomeReplacementCharacters)
{
    struct Case
    {
        std::string_view utf8;
        std::u16string_view expected;
    } cases[] = {
        {"\xFF", u"\uFFFD"},                               // never a lead byte
        {"\x80x", u"\uFFFDx"},                             // stray continuation
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong '/'
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},           // overlong, three bytes
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"\xE6\x97", u"\uFFFD"},                           // cut at the end: one replacement
        {"\xE6\x97x", u"\uFFFDx"},                         // cut before an ASCII byte
        {"\xF0\x9F\x98", u"\uFFFD"},
    };
    for (const Case& c : cases)
    {
        // The trace names a failing case by its index in the table.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(os::Utf8ToUtf16(c.utf8), c.expected);
        EXPECT_FALSE(os::IsValidUtf8(c.utf8));
    }
}

TEST(TextCodec, EncodesByRealLength)
{
    const std::u16string text = u"a\u00E9\u65E5\U0001F600";
    // One, two, three and four bytes for these four characters make 10 in all.
    EXPECT_EQ(os::Utf8Length(text), 1u + 2u + 3u + 4u);
    EXPECT_EQ(os::Utf16ToUtf8(text), "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80");
    // Lone surrogates cannot be encoded.
    EXPECT_EQ(os::Utf16ToUtf8(u"\xD800x\xDC00"), "\xEF\xBF\xBDx\xEF\xBF\xBD");
    EXPECT_EQ(os::Utf8ToUtf16(os::Utf16ToUtf8(text)), text);
}

TEST(TextCodec, BufferTakesWholeCharactersOnly)
{
    const std::u16string text = u"a\u00E9\u65E5";
    char buffer[8];
    struct Case
    {
        size_t capacity;
        std::string_view expected;
    } cases[] = {{1, ""},          {2, "a"},         {3, "a"},
                 {4, "a\xC3\xA9"}, {6, "a\xC3\xA9"}, {7, "a\xC3\xA9\xE6\x97\xA5"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.capacity);
        EXPECT_EQ(os::Utf16ToUtf8Buffer(text, buffer, c.capacity), c.expected.size());
        // Reading the buffer as a C string relies on the NUL that was written after the last whole
        // character.
        EXPECT_EQ(std::string_view(buffer), c.expected);
    }
    buffer[0] = 'z';
    // A capacity of 0 writes nothing, not even the NUL, so the 'z' put there survives.
    EXPECT_EQ(os::Utf16ToUtf8Buffer(text, buffer, 0), 0u);
    EXPECT_EQ(buffer[0], 'z');
}

} // namespace
