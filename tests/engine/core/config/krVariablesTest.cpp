/*
 * Checks two rules of the shared krVariables store: a WritePath value gains a trailing separator
 * unless it is empty or already ends in one, and secret names are recognised whatever their case.
 */
#include "engine/core/config/krVariables.h"

#include <gtest/gtest.h>

namespace
{

TEST(krVariables, WritePathAlwaysEndsWithASeparator)
{
    const struct
    {
        const char16_t* set;
        const char16_t* stored;
    } cases[] = {
        {u"/home/user/.local/share/App", u"/home/user/.local/share/App/"},
        {u"C:\\Users\\Me\\App", u"C:\\Users\\Me\\App\\"},
        {u"Mixed/Folder\\Sub", u"Mixed/Folder\\Sub\\"},
        {u"Saves", u"Saves\\"},
        {u"/already/", u"/already/"},
        {u"", u""},
    };
    for (const auto& c : cases)
    {
        // The lower-case name reaches the same variable that Get reads as "WritePath"; the added
        // separator follows the path, e.g. "C:\Users\Me\App" gains a backslash and "/already/" is
        // left alone.
        krVariables.Set(krString(u"writepath"), krString(c.set));
        EXPECT_EQ(krVariables.Get(u"WritePath").GetValue().View(), std::u16string_view(c.stored));
    }
    krVariables.Parse(krString(u"WritePath /from/text\r\n"));
    EXPECT_EQ(krVariables.Get(u"WritePath").GetValue().View(), u"/from/text/");
    // Empties the variable again, since the store is shared with every later test.
    krVariables.Set(krString(u"WritePath"), krString());
    // Other names keep their text as given.
    krVariables.Set(krString(u"ScreenshotPath"), krString(u"/no/separator"));
    EXPECT_EQ(krVariables.Get(u"ScreenshotPath").GetValue().View(), u"/no/separator");
}

TEST(krVariables, SecretsAreKnownByName)
{
    // Leading spaces and case are ignored, but "DebugCodes" below shows that the whole name must
    // match.
    for (const char16_t* name : {u"DataPassword", u"datapassword", u"  DebugCode", u"DEBUGCODE"})
        EXPECT_TRUE(krIsSecretVariable(krString(name)));
    for (const char16_t* name : {u"Data", u"DebugCodes", u"WritePath"})
        EXPECT_FALSE(krIsSecretVariable(krString(name)));
}

} // namespace
