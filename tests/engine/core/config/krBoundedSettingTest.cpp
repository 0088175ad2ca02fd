#include "engine/core/config/krBoundedSetting.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

namespace
{

// What Config.cfg may hold for a setting read within bounds: a value no
// setting can hold gives one line, the default, and the default in the table,
// which is what a save then writes.
TEST(krBoundedSetting, AValueOutOfBoundsIsRefusedOnceAndTheDefaultIsWhatStays)
{
    const struct
    {
        const char16_t* value;
        float read;
        const char16_t* kept;
    } cases[] = {
        {u"0.5", 0.5f, u"0.5"},     {u"-16", -16.0f, u"-16"},  {u"nan", -1.5f, u"-1.5"},
        {u"-1e30", -1.5f, u"-1.5"}, {u"1e40", -1.5f, u"-1.5"}, {u"17", -1.5f, u"-1.5"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(krString(c.value).ToUtf8());
        krPropertyTable table;
        table.Set(krString(u"LODBias"), krString(c.value));
        ConsoleCapture console;
        EXPECT_EQ(krReadBoundedSetting(table, u"LODBias", -1.5f, -16.0f, 16.0f), c.read);
        EXPECT_EQ(krReadBoundedSetting(table, u"LODBias", -1.5f, -16.0f, 16.0f), c.read);
        EXPECT_EQ(table.Get(u"LODBias").GetValue().View(), std::u16string_view(c.kept));
        EXPECT_EQ(console.Count(u"LODBias"), c.read == -1.5f ? 1 : 0);
    }
    krPropertyTable table;
    EXPECT_EQ(krReadBoundedCount(table, u"ResY", 768, 16, 16384), 768) << "unset";
    EXPECT_FALSE(table.Get(u"ResY").IsPresent());
    table.Set(krString(u"ResY"), krString(u"-768"));
    ConsoleCapture console;
    EXPECT_EQ(krReadBoundedCount(table, u"ResY", 768, 16, 16384), 768);
    EXPECT_EQ(console.Count(u"^1ResY -768 is out of range (16 to 16384); it is set back to 768"), 1);
    table.Set(krString(u"RasterThreads"), krString(u"-1"));
    EXPECT_EQ(krReadBoundedCount(table, u"RasterThreads", 0, 0, 64), 0);
    EXPECT_EQ(table.Get(u"RasterThreads").GetValue().View(), u"0");
}

} // namespace
