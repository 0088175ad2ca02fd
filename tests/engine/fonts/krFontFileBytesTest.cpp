/*
 * Checks the size limit of ReadFileBytes: a ten-byte file reads whole at limit 10 and is refused
 * at 9, while a missing file gives an empty vector rather than no result.
 */
#include "engine/fonts/krFontFileBytes.h"
#include "tests/support/krFileTestMount.h"

#include <gtest/gtest.h>

// The limit holds for files shorter than a read chunk too.
TEST(krFontFileBytes, AFileUpToTheLimitIsReadAndOneByteMoreIsRefused)
{
    MountedTestFolder folder;
    folder.Write("Fonts/Ten.bin", std::string("0123456789"));
    const std::optional<std::vector<uint8_t>> whole = ReadFileBytes(u"Fonts\\Ten.bin", 10);
    ASSERT_TRUE(whole);
    EXPECT_EQ(std::string(whole->begin(), whole->end()), "0123456789");
    EXPECT_FALSE(ReadFileBytes(u"Fonts\\Ten.bin", 9));
    const std::optional<std::vector<uint8_t>> missing = ReadFileBytes(u"Fonts\\None.bin", 9);
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->empty());
}
