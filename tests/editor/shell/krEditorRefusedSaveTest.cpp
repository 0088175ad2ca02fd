// A save over the mission file the reader refused asks first, however the
// save spells that file's name; another file, or a name no file has yet, is
// saved at once.
#include "tests/editor/shell/krMissionEditorRig.h"
#include "tests/support/krFileTestMount.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

// Content the mission reader refuses. It is written to two files, so that one is the opened file
// and the other is merely an existing file.
const std::string kDamaged = "not a mission at all";

// Counts boxes containing the text anywhere, not as a prefix. The test compares counts before and
// after each save.
size_t BoxesSaying(const UiTestDriver& user, const std::string& text)
{
    size_t count = 0;
    for (const ui::MessageBoxRequest& box : user.GetMessageBoxes())
        count += box.text.find(text) != std::string::npos ? 1 : 0;
    return count;
}

} // namespace

TEST(krEditorRefusedSave, EverySpellingOfTheRefusedFileAsksAndAnotherFileDoesNot)
{
    MountedTestFolder folder;
    folder.Write("Scripts/Kept.krScript", kDamaged);
    folder.Write("Scripts/Other.krScript", kDamaged);
    // The document is opened from Kept, whose read fails.
    krMissionEditorRig editor({"Scripts\\Kept.krScript"});
    ASSERT_TRUE(editor.editor->InitInstance());
    CRelationalEditorDoc& document = *editor.Documents().at(0);
    UiTestDriver& user = *editor.driver;
    const struct
    {
        const char* path;
        bool asks;
    } saves[] = {
        {"Scripts\\Kept.krScript", true},       {"Scripts/Kept.krScript", true},
        {"scripts\\kept.krscript", true},       {"SCRIPTS/KEPT.KRSCRIPT", true},
        {".\\Scripts\\.\\Kept.krScript", true}, {"./scripts//Kept.krScript", true},
        {"Scripts\\Other.krScript", false},     {"Scripts\\New.krScript", false},
    };
    for (const auto& save : saves)
    {
        SCOPED_TRACE(save.path);
        const size_t asked = BoxesSaying(user, "could not be read when it was opened");
        const size_t saved = BoxesSaying(user, "Mission saved");
        // No is queued only where a question is expected. DoSave must return false when declined
        // and true when it saves.
        if (save.asks) user.AnswerMessageBox(ui::kIdNo);
        EXPECT_EQ(document.DoSave(save.path), !save.asks);
        EXPECT_EQ(BoxesSaying(user, "could not be read when it was opened"), asked + (save.asks ? 1 : 0));
        EXPECT_EQ(BoxesSaying(user, "Mission saved"), saved + (save.asks ? 0 : 1));
        // Kept keeps its damaged content after every case, including the saves to the other names.
        EXPECT_EQ(folder.Read("Scripts/Kept.krScript"), kDamaged);
    }
    // Other was overwritten without a question.
    EXPECT_NE(folder.Read("Scripts/Other.krScript"), kDamaged);

    // Once the damaged file is gone, its name is a new file's.
    std::filesystem::remove(folder.Root() / "Scripts/Kept.krScript");
    // After the file is removed, the same name saves at once. The question count stays at 6, one
    // for each asking spelling.
    EXPECT_TRUE(document.DoSave("Scripts\\Kept.krScript"));
    EXPECT_EQ(BoxesSaying(user, "could not be read when it was opened"), 6u);
    EXPECT_NE(folder.Read("Scripts/Kept.krScript"), "<missing>");
}
