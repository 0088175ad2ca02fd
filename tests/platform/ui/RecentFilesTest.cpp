// The recent-file list: what a list file may hold, and what is passed over.
#include "platform/ui/RecentFiles.h"
#include "tests/platform/os/FileTestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Entries = std::vector<std::string>;

// Each case parses one text into a fresh list of capacity four, so the last case shows entries
// past the fourth being dropped, while the others show a bad line passed over and later good lines
// still kept.
TEST(UiRecentFiles, OnlySafeRelativeNamesOfReasonableLengthAreRead)
{
    struct Case
    {
        const char* what;
        std::string text;
        Entries entries;
    };
    // A line of 2^20 = 1,048,576 characters; the next case shows that 1,025 characters are already
    // too long.
    const std::string longLine(1 << 20, 'a');
    const Case cases[] = {
        {"plain lines", "Missions\\A.krScript\r\nB.krScript\n", {"Missions\\A.krScript", "B.krScript"}},
        {"a 1 MB line", longLine + "\nC.krScript\n", {"C.krScript"}},
        {"a line just too long", std::string(1025, 'b') + "\nC.krScript", {"C.krScript"}},
        {"invalid UTF-8", "Bad\xC3(.krScript\nGood\xC3\xA9.krScript\n", {"Good\xC3\xA9.krScript"}},
        {"absolute names", "/etc/passwd\n\\\\server\\x\nC:\\x.krScript\nD.krScript\n", {"D.krScript"}},
        {"parent folders", "..\\x\nA\\..\\..\\y\nA/./z\nE.krScript\n", {"E.krScript"}},
        {"empty lines and parts", "\n\nA\\\\B\nF.krScript\n", {"F.krScript"}},
        {"control characters", std::string("G\x01.krScript\nH.krScript\n"), {"H.krScript"}},
        {"duplicates, any case", "a.krScript\nA.KRSCRIPT\nb.krScript\n", {"a.krScript", "b.krScript"}},
        {"more than kept", "1\n2\n3\n4\n5\n6\n", {"1", "2", "3", "4"}},
    };
    for (const Case& c : cases)
    {
        ui::RecentFiles list;
        // The capacity is set before Parse, and the "more than kept" case depends on it being
        // four.
        list.SetCapacity(4);
        list.Parse(c.text);
        EXPECT_EQ(list.GetEntries(), c.entries) << c.what;
    }
}

TEST(UiRecentFiles, AddingPutsTheNameFirstOnceAndTheFileKeepsTheOrder)
{
    const FileTestFolder folder;
    ui::RecentFiles list;
    list.SetCapacity(3);
    // Trace with capacity 3: A, B, C give C, B, A; "b" matches B in any case and moves to the
    // front as "b", giving b, C, A; D pushes A out, giving D, b, C; "/abs" is absolute and is not
    // added.
    for (const char* name : {"A", "B", "C", "b", "D", "/abs"})
        list.Add(name);
    EXPECT_EQ(list.GetEntries(), (Entries{"D", "b", "C"}));
    ASSERT_TRUE(list.Save(folder.Path("Recent files.txt")));
    ui::RecentFiles read;
    read.SetCapacity(3);
    read.Load(folder.Path("Recent files.txt"));
    EXPECT_EQ(read.GetEntries(), list.GetEntries());
    // Loading a missing file leaves the list empty rather than keeping the entries read before.
    read.Load(folder.Path("Missing.txt"));
    EXPECT_TRUE(read.GetEntries().empty());
    // A file far longer than any list is read no further than a list reaches.
    folder.Write("Huge.txt", std::string(1 << 20, 'x') + "\nE.krScript\n");
    // Unlike Parse, which kept C.krScript after a 1 MB line, Load never reaches the second line
    // here, so the list stays empty.
    read.Load(folder.Path("Huge.txt"));
    EXPECT_TRUE(read.GetEntries().empty());
}

} // namespace
