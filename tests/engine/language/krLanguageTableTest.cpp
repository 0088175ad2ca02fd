/*
 * Tests krLanguageTable over KRL files kept in memory. It covers how stored units decode and how
 * the writer encodes them, key hashes that ignore case, trimmed keys where the first of a hash
 * stays, missing keys, texts kept across reloads, and malformed files. LanguageTableRig writes one
 * file at a fixed path and loads it, and its console capture keeps what the table prints.
 */
#include "engine/language/krLanguageTable.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/krl/KrlWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A language table over one file kept in memory, with its level-2 lines.
struct LanguageTableRig
{
    void Load(const std::string& bytes)
    {
        // Each Load overwrites the same path and reloads it, replacing what the table held.
        files.Put(u"Misc\\Test.KRL", bytes);
        table.Load(krString(u"Misc\\Test.KRL"));
    }
    void Load(const std::vector<krl::Entry>& entries)
    {
        std::string bytes;
        // ASSERT in a void helper returns from the helper on failure, so the table is then left
        // unloaded.
        ASSERT_TRUE(krl::WriteLanguageFile(entries, bytes));
        Load(bytes);
    }
    // Copies the view into an owned string, so the result does not depend on the table's later
    // state.
    std::u16string Text(const char16_t* key) { return std::u16string(table.GetText(krString(key)).View()); }

    MemoryFileSystem files;
    ConsoleCapture console{2};
    krLanguageTable table;
};

std::u16string DecodedLanguageUnits(std::u16string_view stored)
{
    return std::u16string(DecodeLanguageText(krString(stored)).View());
}

TEST(krLanguageTable, StoredUnitsDecodeToTheirTextAndTheWriterInvertsThat)
{
    const struct
    {
        std::u16string_view plain;
        std::u16string_view stored;
    } cases[] = {
        {u"abc", u"\xFED9\x00C3\xFF3A"},
        {u"Start", u"\xFEC6\x00C7\xFF2A\x00D3\xFF19"},
        {u"Empty", u"\xFECD\x00B2\xFF22\x00E4\xFF12"},
        {u"newline", u"\xFEBE\x00D3\xFF23\x00E3\xFF2A\x00D7\xFF2C"},
        {u"OK", u"\xFF16\x009A"},
        {u"", u""},
    };
    // Each case is checked both ways: encoding the plain text gives the stored units, and decoding
    // those gives the plain text back. Empty stays empty.
    for (const auto& c : cases)
    {
        EXPECT_EQ(krl::EncodeText(c.plain), c.stored);
        EXPECT_EQ(DecodedLanguageUnits(c.stored), c.plain);
    }
    // One unit always reads as a NUL, so the writer pads it with one.
    EXPECT_EQ(DecodedLanguageUnits(u"\x1234"), std::u16string(1, u'\0'));
    // One-character texts therefore come out as two units.
    EXPECT_EQ(krl::EncodeText(u"\u2026"), (std::u16string{u'\xBFB3', u'\x2026'}));
    EXPECT_EQ(krl::EncodeText(u"k"), (std::u16string{u'\xFF29', u'\x006B'}));
}

TEST(krLanguageTable, KeysAreHashedWithoutRegardToCase)
{
    const std::pair<const char16_t*, uint32_t> hashes[] = {
        {u"Empty", 0x31066F7Eu},  {u"newline", 0xB11AD4E6u}, {u"Start", 0x1AE05F77u}, {u"START", 0x1AE05F77u},
        {u" Start", 0x6D9288CCu}, {u"-3", 0x7B1FF893u},      {u"12", 0xA0E31CCCu},
    };
    // "Start" and "START" share a hash while a leading space changes it, so only case is ignored.
    for (const auto& [key, hash] : hashes)
        EXPECT_EQ(krString(key).Hash(), hash) << krString(key).ToUtf8();
}

TEST(krLanguageTable, TheSmallestFileTranslatesStartWithoutRegardToCase)
{
    std::string bytes;
    ASSERT_TRUE(krl::WriteLanguageFile({{u"Start", u"Go"}}, bytes));
    const std::string expected("KR2\0\0\0\0\0\0\0\0\x01\0\0\0\x01\0\0\0"
                               "\x05\0\0\0\xc6\xfe\xc7\x00\x2a\xff\xd3\x00\x19\xff"
                               "\x02\0\0\0\x02\xff\xb6\x00",
                               41);
    // Compared byte for byte against a fixed 41-byte file, so any change in header or encoding
    // shows here.
    EXPECT_EQ(bytes, expected);
    LanguageTableRig rig;
    rig.Load(bytes);
    EXPECT_EQ(rig.Text(u"START"), u"Go");
    EXPECT_EQ(rig.Text(u"start"), u"Go");
    // A well-formed file prints nothing.
    EXPECT_TRUE(rig.console.Lines().empty());
}

TEST(krLanguageTable, FileKeysAreTrimmedAndTheFirstOfAHashStays)
{
    LanguageTableRig rig;
    rig.Load({{u" Spaced ", u"kept"}, {u"Blank", u"   "}, {u"Once", u"first"}, {u"\u2026", u"ellipsis"}});
    EXPECT_EQ(rig.Text(u"Spaced"), u"kept");
    EXPECT_EQ(rig.Text(u"Blank"), u"") << "a text of spaces is empty, not missing";
    EXPECT_EQ(rig.Text(u"\u2026"), u"ellipsis") << "a padded one-unit key reads back";
    // Only file keys are trimmed.
    EXPECT_EQ(rig.Text(u" Spaced"), u" Spaced");

    // Built by hand, since the writer refuses such keys: a header of two entries, with each key
    // stored as its own text, so the lookup of "case" finds the first.
    std::string bytes = krl::Header("KR2", 1, 2);
    for (const char16_t* key : {u"Case", u"CASE"})
    {
        krl::AppendUnits(bytes, krl::EncodeText(key));
        krl::AppendUnits(bytes, krl::EncodeText(key));
    }
    rig.Load(bytes);
    EXPECT_EQ(rig.Text(u"case"), u"Case");
    std::u16string collision;
    // The writer reports the second key of the colliding pair.
    EXPECT_FALSE(krl::WriteLanguageFile({{u"Case", u"a"}, {u"CASE", u"b"}}, bytes, &collision));
    EXPECT_EQ(collision, u"CASE");
}

TEST(krLanguageTable, AMissingKeyIsReportedOnceAndShowsItselfUntilTheNextRead)
{
    LanguageTableRig rig;
    rig.Load({{u"12", u"twelve"}, {u"-3", u"minus three"}});
    // Numbers are looked up as their decimal text, matching the file keys "12" and "-3".
    EXPECT_EQ(rig.table.GetTextByNumber(12).View(), u"twelve");
    EXPECT_EQ(rig.table.GetTextByNumber(-3).View(), u"minus three");
    EXPECT_EQ(rig.Text(u"Gone"), u"Gone");
    // The key as first asked, "Gone", is added as its own text, so "GONE" finds that entry and
    // shows "Gone" without a second report.
    EXPECT_EQ(rig.Text(u"GONE"), u"Gone");
    EXPECT_EQ(rig.console.Count(u"krEngine: Requested key Gone is not in language"), 1);
    EXPECT_EQ(rig.table.GetCount(), 3u) << "the missing key stays until the next read";
    // Read reloads the file and drops the added entry, so the next request reports again.
    rig.table.Read();
    EXPECT_EQ(rig.table.GetCount(), 2u);
    rig.Text(u"Gone");
    EXPECT_EQ(rig.console.Count(u"krEngine: Requested key Gone is not in language"), 2);
}

TEST(krLanguageTable, ATextOutlivesTheReadThatReplacesIt)
{
    LanguageTableRig rig;
    rig.Load({{u"Title", u"Old title"}});
    const krString held = rig.table.GetText(krString(u"Title"));
    rig.Load({{u"Title", u"New title"}});
    EXPECT_EQ(held.View(), u"Old title");
    EXPECT_EQ(rig.Text(u"Title"), u"New title");
}

// Writes a header claiming count entries and one whole entry, then appends tail as the start of
// the next one; with count 2 the tail is entry 2.
std::string LanguageFileWithTail(const std::string& tail, int32_t count = 2)
{
    std::string bytes = krl::Header("KR2", 1, count);
    krl::AppendUnits(bytes, krl::EncodeText(u"Kept"));
    krl::AppendUnits(bytes, krl::EncodeText(u"kept text"));
    return bytes + tail;
}

TEST(krLanguageTable, HostileFilesGiveALineAndWhatWasReadBeforeNeverACrash)
{
    std::string negative;
    // negative is a unit count of -1 followed by eight zero bytes, cut is a count of 6 followed by
    // only three bytes, and oneUnit holds a key of a single unit.
    krl::AppendWord(negative, -1);
    std::string cut;
    krl::AppendWord(cut, 6);
    cut += std::string("\x01\x02\x03", 3);
    std::string oneUnit = krl::Header("KR2", 1, 1);
    krl::AppendUnits(oneUnit, u"\x4B");
    krl::AppendUnits(oneUnit, krl::EncodeText(u"text of no key"));
    const struct
    {
        const char* name;
        std::string bytes;
        size_t entries;
        const char16_t* line; // null: no line
    } cases[] = {
        {"magic KR3", krl::Header("KR3", 1, 0), 0, u"Misc\\Test.KRL is NOT a KRL File"},
        {"empty file", std::string(), 0, u"Misc\\Test.KRL is NOT a KRL File"},
        {"version 2", krl::Header("KR2", 2, 0), 0, nullptr},
        {"no entries", krl::Header("KR2", 1, 0), 0, nullptr},
        {"entry count 0x7FFFFFFF in 19 bytes", krl::Header("KR2", 1, 0x7FFFFFFF), 0,
         u"claims 2147483647 entries, more than the file holds"},
        {"unit count -1", LanguageFileWithTail(negative + std::string(8, '\0')), 1,
         u"ends inside entry 2 of 2"},
        {"cut inside a string", LanguageFileWithTail(cut), 1, u"ends inside entry 2 of 2"},
        {"one-unit key", oneUnit, 1, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LanguageTableRig rig;
        rig.Load(c.bytes);
        // An entry read before the damage survives, so the count is 1 in those cases. Header
        // faults and version 2 load nothing, and each case that names a line prints exactly one.
        EXPECT_EQ(rig.table.GetCount(), c.entries);
        if (c.line)
        {
            ASSERT_EQ(rig.console.Lines().size(), 1u);
            EXPECT_NE(rig.console.Lines().front().find(c.line), std::u16string::npos);
        }
        else
            EXPECT_TRUE(rig.console.Lines().empty());
    }
    // The one-unit key reads as the empty key.
    LanguageTableRig rig;
    rig.Load(oneUnit);
    EXPECT_EQ(rig.Text(u""), u"text of no key");
}

} // namespace
