/*
 * Checks how krPropertyTable turns CR-terminated text into name/value records and how FILE lines
 * pull other files into the same table. Each test parses text with Parse or ParseText, flattens
 * the records into a name-to-value map with ValuesOf, and compares the whole map, so both missing
 * and extra records fail. The include tests write files into a MountedTestFolder and check the
 * console lines it captures, covering missing files, include cycles, files that include themselves
 * and a cap on how many files one text may read.
 */
#include "engine/core/config/krPropertyTable.h"
#include "tests/support/krFileTestMount.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{

using Values = std::map<std::u16string, std::u16string>;

// Records are visited in table order, so when two share a name the later one overwrites the
// earlier in the map; a test that expects one value sees whichever came last.
Values ValuesOf(const krPropertyTable& table)
{
    Values values;
    for (const krProperty* record : table.GetRecords())
        values[std::u16string(record->GetName().View())] = std::u16string(record->GetValue().View());
    return values;
}

Values Parsed(std::u16string_view text)
{
    // A fresh table for each call, so nothing from an earlier case carries over.
    krPropertyTable table;
    table.Parse(krString(text));
    return ValuesOf(table);
}

TEST(krPropertyText, LinesEndAtCarriageReturn)
{
    // Besides the commented rows, these show that the name ends at the first space and the value
    // keeps everything after that one space, trailing tabs included; empty lines and lines
    // starting with ';' give no record, and a line starting with a space gives an empty name.
    const struct
    {
        std::u16string_view text;
        Values expected;
    } cases[] = {
        {u"ResX 1024\r\nResY 768\r\n", {{u"ResX", u"1024"}, {u"ResY", u"768"}}},
        // A lone LF belongs to the line: the first value takes the rest.
        {u"ResX 1024\nResY 768", {{u"ResX", u"1024\nResY 768"}}},
        // The character after a CR is skipped whatever it is.
        {u"A 1\rXB 2", {{u"A", u"1"}, {u"B", u"2"}}},
        {u"Alone\r\n", {{u"Alone", u""}}},
        {u" lead space\r\n", {{u"", u"lead space"}}},
        {u";Comment 1\r\n\r\nName  two  spaces \t\r\n", {{u"Name", u" two  spaces \t"}}},
        {u"", {}},
    };
    for (const auto& c : cases)
    {
        // The row index is the pointer difference into the array, so a failure names the case it
        // came from.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(Parsed(c.text), c.expected);
    }
}

TEST(krPropertyText, LongLinesAreReadWhole)
{
    // A 3000-character value must come back whole, and the line after it must still parse, so no
    // fixed line length may cut it.
    const std::u16string value(3000, u'x');
    EXPECT_EQ(Parsed(u"Long " + value + u"\r\nNext 1"), (Values{{u"Long", value}, {u"Next", u"1"}}));
}

TEST(krPropertyText, IncludesReadFilesInPlace)
{
    MountedTestFolder folder;
    folder.Write("Cfg/Main.cfg", "FILE Inner.cfg\r\nAfter 1\r\n");
    folder.Write("Cfg/Inner.cfg", "Inner yes\r\nOrder inner\r\nFILE Deepest.cfg\r\n");
    folder.Write("Cfg/Deepest.cfg", "Deepest \xC3\xA9t\xC3\xA9\r\n");
    krPropertyTable table;
    // The second argument is a folder prefix: FILE names are looked up under Cfg\, as the
    // missing-file line shows, and the nested includes in Inner.cfg are found there too.
    table.ParseText(krString(u"Order outer\r\nFILE Main.cfg\r\nFILE missing.cfg\r\nLast 1\r\n"),
                    krString(u"Cfg\\"));
    // Included records land where their FILE line stood: Order is read as outer, then as inner
    // from Inner.cfg, so inner is last; the UTF-8 bytes in Deepest.cfg come back as é.
    EXPECT_EQ(ValuesOf(table), (Values{{u"Order", u"inner"},
                                       {u"Inner", u"yes"},
                                       {u"Deepest", u"\u00E9t\u00E9"},
                                       {u"After", u"1"},
                                       {u"Last", u"1"}}));
    // A missing include prints exactly one line and parsing goes on to Last.
    EXPECT_EQ(folder.console.lines, (std::vector<std::u16string>{u"Script Cfg\\missing.cfg not found"}));

    // Given text holding a FILE line and the prefix, LoadFile yields a table that reaches Deepest
    // two includes down.
    const krPropertyTable loaded = krPropertyTable::LoadFile(krString(u"FILE Inner.cfg"), krString(u"Cfg\\"));
    EXPECT_TRUE(loaded.Get(u"Deepest").IsPresent());
}

TEST(krPropertyText, IncludeCyclesStopWithOneLine)
{
    MountedTestFolder folder;
    folder.Write("Loop.cfg", "FILE Loop.cfg\r\nCount 1\r\n");
    krPropertyTable table;
    // Loop.cfg's include of itself is refused with a single line, yet its Count and the outer
    // After are still read.
    table.Parse(krString(u"FILE Loop.cfg\r\nAfter 1\r\n"));
    EXPECT_EQ(ValuesOf(table), (Values{{u"Count", u"1"}, {u"After", u"1"}}));
    ASSERT_EQ(folder.console.lines.size(), 1u);
    EXPECT_TRUE(folder.Printed(u"Loop.cfg not read"));
}

// Three includes of itself would cost 3^16 reads if only the depth were limited.
TEST(krPropertyText, AFileIncludingItselfIsReadOnce)
{
    MountedTestFolder folder;
    folder.Write("Self.cfg", "FILE Self.cfg\r\nFILE Self.cfg\r\nCount 1\r\nFILE self.CFG\r\n");
    krPropertyTable table;
    // Each of the two outer includes reads Self.cfg once and refuses its three self-includes, the
    // lower-case one too, so 2 × 3 = 6 lines are printed and Count appears once.
    table.Parse(krString(u"FILE Self.cfg\r\nFILE Self.cfg\r\n"));
    EXPECT_EQ(ValuesOf(table), (Values{{u"Count", u"1"}}));
    EXPECT_EQ(folder.console.lines.size(), 6u);
    for (const std::u16string& line : folder.console.lines)
        EXPECT_NE(line.find(u"not read: it includes itself"), line.npos)
            << std::string(line.begin(), line.end());
}

// Files that include each other many times over: one text reads a bounded number
// of them and says once that it stopped; the next text starts afresh.
TEST(krPropertyText, OneTextReadsABoundedNumberOfIncludedFiles)
{
    MountedTestFolder folder;
    constexpr int kLevels = 12;
    for (int level = 0; level < kLevels; ++level)
    {
        const std::string next = "FILE L" + std::to_string(level + 1) + ".cfg\r\n";
        // Every level but the last includes the next three times, so reading all of them would
        // take 3^0 + … + 3^11 = 265720 file reads; the cap of 256 stops that after one message
        // while depth-first reading still reaches Level11.
        folder.Write("L" + std::to_string(level) + ".cfg",
                     "Level" + std::to_string(level) + " 1\r\n" +
                         (level + 1 < kLevels ? next + next + next : ""));
    }
    krPropertyTable table;
    table.Parse(krString(u"FILE L0.cfg\r\nAfter 1\r\n"));
    EXPECT_TRUE(table.Get(u"Level11").IsPresent());
    EXPECT_TRUE(table.Get(u"After").IsPresent());
    ASSERT_EQ(folder.console.lines.size(), 1u);
    EXPECT_TRUE(folder.Printed(u"not read: more than 256 files included"));

    folder.console.lines.clear();
    // The file count starts again for each Parse: this text reads 5 files and prints nothing.
    table.Parse(krString(u"FILE L11.cfg\r\nFILE L10.cfg\r\n"));
    EXPECT_TRUE(folder.console.lines.empty());
}

} // namespace
