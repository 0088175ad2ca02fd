/*
 * Tests the menu file reader: how file and include paths are completed, what a read builds
 * (dialog, children, settings and click links), the cache that hands out the same shared objects
 * for one path, and the console lines for missing, self-including, broken and hostile files. The
 * fixture writes every file of menufix::kFiles into an in-memory file system below "Menu\" and
 * captures the console. Its destructor clears the menu cache so cached objects do not reach the
 * next test. Items are looked up by their internal names.
 */
#include "engine/menu/krMenuFile.h"
#include "engine/menu/krDialog.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/menu/krOffset.h"
#include "engine/menu/krTextButton.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/menu/MenuFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The hand-written fixtures under "Menu\", and the console's lines.
class MenuFileTest : public ::testing::Test
{
protected:
    MenuFileTest()
    {
        for (const menufix::MenuFile& file : menufix::kFiles)
            files.Put(u"Menu\\" + std::u16string(file.name), std::string(file.text));
    }
    // Objects only the cache holds go with it, as ObjectsNoOneHoldsGoWithTheCache shows.
    ~MenuFileTest() override { ClearMenuCache(); }

    static krMenuItemRefs Read(const char16_t* name, bool useCache = true)
    {
        return ReadMenuFile(krString(name), useCache, nullptr);
    }
    static krGameMenuItem* Named(const char16_t* intName)
    {
        return krGameMenuItem::FindByIntName(krString(intName));
    }

    MemoryFileSystem files;
    ConsoleCapture console;
};

TEST_F(MenuFileTest, FullPathsFollowTheFolderAndColonRules)
{
    // A bare name gets the "Menu\" folder, a name already starting with the folder in any case or
    // with a drive colon is kept, and no extension is added.
    EXPECT_EQ(MenuFilePath(krString(u"Main.krMenu")).View(), u"Menu\\Main.krMenu");
    EXPECT_EQ(MenuFilePath(krString(u"menu\\Main.krMenu")).View(), u"menu\\Main.krMenu");
    EXPECT_EQ(MenuFilePath(krString(u"C:\\x.krMenu")).View(), u"C:\\x.krMenu");
    EXPECT_EQ(MenuFilePath(krString(u"Main")).View(), u"Menu\\Main");
    // For includes a colon does not mark a full path, so "C:X" still gets the folder.
    EXPECT_EQ(MenuIncludePath(krString(u"C:X")).View(), u"Menu\\C:X");
}

TEST_F(MenuFileTest, TheWrapperIsTransparentAndTheDialogTakesItsSettingsAndChildren)
{
    // The outer wrapper element makes no item, so the dialog is the only root.
    const krMenuItemRefs roots = Read(u"Test.krMenu");
    ASSERT_EQ(roots.size(), 1u);
    ASSERT_TRUE(roots[0]->IsKindOf(krDialog::ClassId));
    const auto& dialog = static_cast<const krDialog&>(*roots[0]);
    EXPECT_TRUE(dialog.modal);
    EXPECT_EQ(dialog.fileName.View(), u"Menu\\Test.krMenu");
    ASSERT_EQ(dialog.children.size(), 1u);
    auto* title = dynamic_cast<krTextButton*>(Named(u"Title"));
    ASSERT_EQ(title, dialog.children[0].get());
    EXPECT_EQ(title->parent, &dialog);
    EXPECT_EQ(title->x, 400.0f);
    EXPECT_EQ(title->alignX, 1);
    EXPECT_EQ(title->align, krTextButton::kCenter);
    EXPECT_EQ(title->textRecord.key.View(), u"Start");
    ASSERT_EQ(title->clickedFuncs.size(), 1u);
    // The link keeps only the key made from the class name and finds the function when called.
    EXPECT_EQ(title->clickedFuncs[0].classId, MenuFuncKey(krString(u"krLuaFunc")));
    EXPECT_EQ(title->clickedFuncs[0].properties.Get(u"Command").GetValue().View(), u"print('clicked %ls')");
    EXPECT_EQ(title->clickSound.View(), u"click.wav");
    EXPECT_TRUE(console.Lines().empty());
}

TEST_F(MenuFileTest, TheCacheHandsOutTheSameObjectsUntilItForgetsThem)
{
    const krMenuItemRefs first = Read(u"Two.krMenu");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].get(), Named(u"First"));
    EXPECT_EQ(first[1].get(), Named(u"Second"));
    EXPECT_EQ(Read(u"Two.krMenu"), first);
    // The in-memory files tell case apart, so this other-case name finds no file.
    EXPECT_EQ(PreloadMenuFile(krString(u"two.KRMENU"), true, nullptr), nullptr)
        << "the test files tell case apart";
    EXPECT_EQ(PreloadMenuFile(krString(u"Two.krMenu"), true, nullptr), first[0]);
    // One open: the second Read and the Preload were both served by the cache.
    EXPECT_EQ(files.Opens(u"Menu\\Two.krMenu"), 1);

    EXPECT_NE(Read(u"Two.krMenu", false)[0], first[0]) << "without the cache every read is new";
    // This key differs in case and carries the folder, yet the next read is new, so removal
    // matches the full path without regard to case.
    RemoveMenuFileFromCache(krString(u"MENU\\two.krmenu"));
    EXPECT_NE(Read(u"Two.krMenu")[0], first[0]);
    const krMenuItemRefs again = Read(u"Two.krMenu");
    const std::weak_ptr<krGameMenuItem> held = again[0];
    ClearMenuCache();
    EXPECT_FALSE(held.expired()) << "a holder keeps what the cache forgot";
}

TEST_F(MenuFileTest, ObjectsNoOneHoldsGoWithTheCache)
{
    std::weak_ptr<krGameMenuItem> cached = Read(u"Two.krMenu")[0];
    EXPECT_FALSE(cached.expired());
    ClearMenuCache();
    EXPECT_TRUE(cached.expired());
    // Clearing the cache reports the deletion on the console twice.
    EXPECT_EQ(console.Count(u"Deleting Menu\\Two.krMenu"), 2);
}

TEST_F(MenuFileTest, IncludesStandInPlaceAndOffsetsTakeTheFilesObjects)
{
    const krMenuItemRefs outer = Read(u"Outer.krMenu");
    ASSERT_EQ(outer.size(), 1u);
    const krGameMenuItem* holder = Named(u"Holder");
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->children.size(), 2u);
    // The included file's item stands where the include was, before the element that follows it.
    EXPECT_EQ(holder->children[0].get(), Named(u"Included"));
    EXPECT_EQ(holder->children[1].get(), Named(u"After"));
    EXPECT_EQ(static_cast<const krDialog&>(*outer[0]).fileName.View(), u"Menu\\Outer.krMenu");

    Read(u"OffsetOuter.krMenu");
    const auto* shelf = dynamic_cast<const krOffset*>(Named(u"Shelf"));
    ASSERT_NE(shelf, nullptr);
    ASSERT_EQ(shelf->fileItems.size(), 1u);
    // The offset's file items are the cached objects, so a later Read gives the same pointer.
    EXPECT_EQ(shelf->fileItems[0], Read(u"Inner.krMenu")[0]) << "read through the cache";
}

// Files that read themselves end, with a line, and keep no object in its own subtree.
TEST_F(MenuFileTest, AFileThatReadsItselfGetsNothingTheSecondTime)
{
    const krMenuItemRefs panel = Read(u"SelfPanel.krMenu");
    ASSERT_EQ(panel.size(), 1u);
    EXPECT_EQ(console.Count(u"Menu: Menu\\SelfPanel.krMenu includes itself"), 1);
    ASSERT_EQ(panel[0]->children.size(), 1u);
    EXPECT_TRUE(panel[0]->children[0]->children.empty());

    const krMenuItemRefs offset = Read(u"SelfOffset.krMenu");
    ASSERT_EQ(offset.size(), 1u);
    EXPECT_EQ(console.Count(u"Menu: Menu\\SelfOffset.krMenu includes itself"), 1);
    EXPECT_TRUE(static_cast<const krOffset&>(*offset[0]->children.at(0)).fileItems.empty());
}

TEST_F(MenuFileTest, ABrokenFileKeepsWhatWasMadeAndCompletesTheOpenObjects)
{
    const krMenuItemRefs roots = Read(u"Truncated.krMenu");
    EXPECT_EQ(console.Count(u"Menu: Menu\\Truncated.krMenu contains errors"), 1);
    ASSERT_EQ(roots.size(), 1u);
    // The broken file is cached like any other, and the object open when it ended still has its
    // text key.
    EXPECT_EQ(Read(u"Truncated.krMenu"), roots) << "cached all the same";
    auto* cut = dynamic_cast<krTextButton*>(Named(u"Cut"));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->textRecord.key.View(), u"Start");
}

TEST_F(MenuFileTest, UnknownElementsAreSkippedOrIgnored)
{
    const krMenuItemRefs roots = Read(u"Unknown.krMenu");
    ASSERT_EQ(roots.size(), 1u);
    ASSERT_EQ(roots[0]->children.size(), 1u) << "a class inside an unknown element still makes a child";
    EXPECT_TRUE(roots[0]->children[0]->IsKindOf(krTextButton::ClassId));
    // The x of an ignored element's content lands on the enclosing object.
    EXPECT_EQ(roots[0]->x, 3.0f) << "what an ignored element holds is offered to the same object";

    EXPECT_TRUE(Read(u"Missing.krMenu").empty());
    // A missing file gives no roots and one console line.
    EXPECT_EQ(console.Count(u"Missing.krMenu could not be found"), 1);
    EXPECT_TRUE(Read(u"Latin1.krMenu").size() == 1u);
    EXPECT_NE(Named(u"Caf\u00e9"), nullptr) << "the declared encoding is read";
}

// Whatever the input, the reader ends with a console line at most and no crash.
TEST_F(MenuFileTest, HostileFiles)
{
    struct Case
    {
        const char* what;
        std::string text;
        size_t roots;
    };
    // The expected roots count what survives each input; inputs with no readable dialog give none.
    const Case cases[] = {
        {"empty", "", 0},
        {"100,000 nested panels", menufix::NestedPanels(100000), 1},
        {"16 MB", menufix::LargeMenu(size_t(16) << 20), 1},
        {"not XML", "\x01\x02krDialog", 0},
        {"only a declaration", "<?xml version=\"1.0\"?>", 0},
        {"attribute without a value", "<krDialog><Pos x/></krDialog>", 1},
        {"include without a name", "<krDialog><krPanel><File/></krPanel></krDialog>", 1},
        {"include of a missing file", "<krDialog><krPanel><File Name=\"None\"/></krPanel></krDialog>", 1},
    };
    for (const Case& c : cases)
    {
        // Each case overwrites the same path and reads without the cache, so no objects of an
        // earlier case come back.
        files.Put(u"Menu\\Hostile.krMenu", c.text);
        EXPECT_EQ(Read(u"Hostile.krMenu", false).size(), c.roots) << c.what;
    }
    // Across all cases exactly one too-deep nesting line and one missing-include line appear; the
    // include without a name adds no such line.
    EXPECT_EQ(console.Count(u"nests objects too deeply"), 1);
    EXPECT_EQ(console.Count(u"Cannot find menu None"), 1);
}

} // namespace
