// The editor's saves of the demo mission, as its application opens it from a
// working folder on disk: untouched, under names outside the data and write
// folders, over a mission packed in "Data.bin", with a node nothing reaches,
// with a name past ASCII; and hostile missions (the seeds of the editor's
// fuzz harness) opened in the same application.
#include "editor/krEditMission.h"
#include "editor/shell/CRelationalEditorView.h"
#include "editor/world/krEditGameEndNodes.h"
#include "engine/core/io/krZipFileSystem.h"
#include "engine/net/krNetScene.h"
#include "platform/ui/Dialog.h"
#include "tests/editor/shell/krMissionEditorRig.h"
#include "tests/engine/core/io/krZipTestArchive.h"
#include "tests/support/krFileTestMount.h"
#include "tools/mission/MissionWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

constexpr int32_t kDummyTool = 7;
constexpr int32_t kRushPlayerTool = 51;
const std::string kPassword = "test-password";

// Written once: the lights' identities come from the clock.
const std::string& DemoBytes()
{
    static const std::string demo = []
    {
        const std::vector<uint8_t> bytes = mission::DemoMission();
        return std::string(bytes.begin(), bytes.end());
    }();
    return demo;
}

// The editor opened on that mission of the working folder.
struct SaveRig
{
    MountedTestFolder folder;
    std::unique_ptr<krMissionEditorRig> editor;

    void Open(const std::string& mission)
    {
        editor.reset();
        editor = std::make_unique<krMissionEditorRig>(std::vector<std::string>{mission});
        ASSERT_TRUE(editor->editor->InitInstance());
        ASSERT_EQ(editor->Documents().size(), 1u);
    }
    CRelationalEditorDoc& Document() const { return *editor->Documents().at(0); }
    CRelationalEditorView& View() const
    {
        return *dynamic_cast<CRelationalEditorView*>(Document().GetViews().at(0));
    }
    UiTestDriver& Driver() const { return *editor->driver; }
    // The console's lines, for failure messages.
    std::string Lines() const
    {
        std::string text;
        for (const auto& line : folder.console.lines)
            text += krString(std::u16string_view(line)).ToUtf8() + "\n";
        return text;
    }
    int32_t SavedBoxes() const
    {
        int32_t count = 0;
        for (const ui::MessageBoxRequest& box : Driver().GetMessageBoxes())
            count += box.text == "Mission saved" ? 1 : 0;
        return count;
    }
};

// The demo has a second root, the garage's target, which the save keeps.
TEST(krEditorSaves, AnUntouchedMissionSavesToTheWritersBytesAndItsByteReversedCopy)
{
    SaveRig rig;
    rig.folder.Write("Scripts/Demo.krScript", DemoBytes());
    rig.Open("Scripts\\Demo.krScript");
    ASSERT_TRUE(rig.Driver().Command(ui::kIdFileSave));
    EXPECT_EQ(rig.SavedBoxes(), 1);
    EXPECT_TRUE(rig.folder.Read("Scripts/Demo.krScript") == DemoBytes()) << "the bytes changed";
    // The copy's numbers big-endian (its camera leaves out its visibility samples).
    EXPECT_EQ(rig.folder.Read("Scripts/Demo.krScriptWII").substr(0, 11),
              std::string("KR2\0\0\0\0\0\0\0\5", 11));
    EXPECT_FALSE(rig.folder.Printed(u"is not in the file")) << rig.Lines();
}

// Names a user could type into the chooser: refused there, and refused by the
// writer when they reach it another way; nothing lands on disk either way.
TEST(krEditorSaves, NamesOutsideTheDataAndWriteFoldersAreNeverWritten)
{
    SaveRig rig;
    rig.folder.Write("Scripts/Demo.krScript", DemoBytes());
    rig.Open("Scripts\\Demo.krScript");
    // Beside the working folder, where "..\\" leads; "..\\x" as the user may type it too.
    const std::string leaf = rig.folder.Root().filename().string() + "-x";
    const std::filesystem::path beside = rig.folder.Root().parent_path() / leaf;
    const std::vector<std::string> names = {"..\\x",
                                            "..\\" + leaf,
                                            "..\\" + leaf + ".krScript",
                                            "Scripts\\..\\..\\" + leaf + ".krScript",
                                            beside.string() + ".krScript",
                                            rig.folder.Path("Scripts/Outside.krScript"),
                                            "/x.krScript",
                                            "C:\\x.krScript"};
    for (const std::string& name : names)
    {
        rig.Driver().AnswerFile(name);
        EXPECT_TRUE(rig.Driver().Command(ui::kIdFileSaveAs)) << name;
        EXPECT_EQ(rig.Document().GetPathName(), "Scripts\\Demo.krScript") << name;
        EXPECT_FALSE(rig.Document().SaveMission(name)) << name;
    }
    for (const std::string& written :
         {leaf, leaf + ".tmp", leaf + ".krScript", leaf + ".krScript.tmp", leaf + ".krScriptWII"})
        EXPECT_FALSE(std::filesystem::exists(rig.folder.Root().parent_path() / written)) << written;
    EXPECT_FALSE(std::filesystem::exists("/x.krScript"));
    EXPECT_EQ(rig.SavedBoxes(), 0);
    EXPECT_TRUE(rig.folder.Printed(u"refused, files are written only inside the write folder"));
    // The data folder holds the mission and nothing new.
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(rig.folder.Root()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
}

// "Data.bin" behind the working folder, as start-up mounts it: a save lands in
// the working folder and leaves the archive as it was; where the working
// folder cannot take the file either, no "Mission saved" shows and the
// writer's line says why.
TEST(krEditorSaves, ASaveOverAMissionInTheArchiveLeavesTheArchiveUnchanged)
{
    SaveRig rig;
    rig.folder.Write("pack/Scripts/Demo.krScript", DemoBytes());
    ASSERT_TRUE(RunZip(rig.folder, "pack", "-r -P " + kPassword + " ../Data.bin Scripts"));
    std::filesystem::remove_all(rig.folder.Root() / "pack");
    const std::string archive = rig.folder.Read("Data.bin");
    krZipFS zip({krString(u"Data.bin")}, kPassword);
    krFileSystem::MountLast(&zip);
    rig.Open("Scripts\\Demo.krScript");

    ASSERT_TRUE(rig.Driver().Command(ui::kIdFileSave));
    EXPECT_EQ(rig.SavedBoxes(), 1);
    EXPECT_TRUE(rig.folder.Read("Scripts/Demo.krScript") == DemoBytes());
    EXPECT_TRUE(rig.folder.Read("Data.bin") == archive);

    // A folder where the file would go.
    std::filesystem::remove(rig.folder.Root() / "Scripts/Demo.krScript");
    rig.folder.MakeFolder("Scripts/Demo.krScript/in");
    ASSERT_TRUE(rig.Driver().Command(ui::kIdFileSave));
    EXPECT_EQ(rig.SavedBoxes(), 1);
    EXPECT_TRUE(
        rig.folder.Printed(u"Cannot write Scripts\\Demo.krScript: Scripts\\Demo.krScript: the written file "
                           u"could not take the old one's place (Is a directory)"));
    EXPECT_TRUE(rig.folder.Read("Data.bin") == archive);
    EXPECT_TRUE(std::filesystem::is_directory(rig.folder.Root() / "Scripts/Demo.krScript"));
}

// A save takes the modified mark away, so that closing asks nothing; a save
// that fails says so in a box where the user works and leaves the mark.
TEST(krEditorSaves, ASaveClearsTheModifiedMarkAndAFailedOneSaysSoAndKeepsIt)
{
    SaveRig rig;
    rig.folder.Write("Scripts/Demo.krScript", DemoBytes());
    rig.Open("Scripts\\Demo.krScript");
    ASSERT_NE(rig.View().PlaceNode(kDummyTool, {3000, 3000}), nullptr);
    ASSERT_TRUE(rig.Document().IsModified());

    std::filesystem::remove(rig.folder.Root() / "Scripts/Demo.krScript");
    rig.folder.MakeFolder("Scripts/Demo.krScript/in");
    ASSERT_TRUE(rig.Driver().Command(ui::kIdFileSave));
    EXPECT_EQ(rig.SavedBoxes(), 0);
    ASSERT_FALSE(rig.Driver().GetMessageBoxes().empty()) << "the failure was told";
    const ui::MessageBoxRequest& failed = rig.Driver().GetMessageBoxes().back();
    EXPECT_EQ(failed.caption, "Error");
    EXPECT_EQ(failed.text.rfind("Cannot save Scripts\\Demo.krScript: ", 0), 0u) << failed.text;
    EXPECT_TRUE(rig.Document().IsModified());

    std::filesystem::remove_all(rig.folder.Root() / "Scripts/Demo.krScript");
    ASSERT_TRUE(rig.Driver().Command(ui::kIdFileSave));
    EXPECT_EQ(rig.SavedBoxes(), 1);
    EXPECT_FALSE(rig.Document().IsModified());
    const size_t boxes = rig.Driver().GetMessageBoxes().size();
    ASSERT_TRUE(rig.Driver().Command(ui::kIdFileClose));
    EXPECT_TRUE(rig.editor->Documents().empty());
    EXPECT_EQ(rig.Driver().GetMessageBoxes().size(), boxes) << "closing asked again";
}

// A file the reader refused opens as the reader leaves it (a new mission
// start alone, under the file's name), and is replaced only when the user
// says so; a file that reads, whatever it holds, is saved without a word.
TEST(krEditorSaves, AMissionTheReaderRefusedIsReplacedOnlyWhenTheUserSaysSo)
{
    SaveRig rig;
    const std::string& demo = DemoBytes();
    std::string lyingCount = demo;
    // A root count past what the file could hold.
    lyingCount.replace(15, 4, "\xFF\xFF\xFF\x7F");
    struct Case
    {
        const char* name;
        std::string bytes;
        bool refused;
    };
    const Case cases[] = {
        {"cut", demo.substr(0, demo.size() / 2), true},
        {"lying count", lyingCount, true},
        {"not a dump", "not a mission at all", true},
        {"no roots", std::string("KR2\0\0\0\0\5\0\0\0\x56\0\0\0\0\0\0\0", 19), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        rig.folder.Write("Scripts/Kept.krScript", c.bytes);
        std::filesystem::remove(rig.folder.Root() / "Scripts/Kept.krScriptWII");
        rig.Open("Scripts\\Kept.krScript");
        ASSERT_NE(rig.Document().root, nullptr);
        EXPECT_EQ(rig.Document().GetPathName(), "Scripts\\Kept.krScript");
        if (c.refused) rig.Driver().AnswerMessageBox(ui::kIdNo);
        ASSERT_TRUE(rig.Driver().Command(ui::kIdFileSave));
        ASSERT_FALSE(rig.Driver().GetMessageBoxes().empty());
        const std::string& first = rig.Driver().GetMessageBoxes().front().text;
        if (!c.refused)
        {
            EXPECT_EQ(first, "Mission saved");
            continue;
        }
        EXPECT_NE(first.find("could not be read"), std::string::npos) << first;
        EXPECT_EQ(rig.SavedBoxes(), 0);
        EXPECT_TRUE(rig.folder.Read("Scripts/Kept.krScript") == c.bytes);
        EXPECT_EQ(rig.folder.Read("Scripts/Kept.krScriptWII"), "<missing>");

        // Under a new name it is saved at once; the damaged file stays.
        rig.Driver().AnswerFile("Scripts\\New.krScript");
        ASSERT_TRUE(rig.Driver().Command(ui::kIdFileSaveAs));
        EXPECT_EQ(rig.SavedBoxes(), 1);
        EXPECT_TRUE(rig.folder.Read("Scripts/Kept.krScript") == c.bytes);

        rig.Open("Scripts\\Kept.krScript");
        rig.Driver().AnswerMessageBox(ui::kIdYes);
        ASSERT_TRUE(rig.Driver().Command(ui::kIdFileSave));
        EXPECT_EQ(rig.SavedBoxes(), 1);
        EXPECT_FALSE(rig.folder.Read("Scripts/Kept.krScript") == c.bytes);
        EXPECT_NE(rig.folder.Read("Scripts/Kept.krScriptWII"), "<missing>");
    }
}

// The mission and its copy are written together: with either file's place
// taken by a folder, the other file stays as it was and no temporary is left.
TEST(krEditorSaves, TheMissionAndItsCopyAreBothWrittenOrNeither)
{
    for (const char* blocked : {"Scripts/Demo.krScriptWII", "Scripts/Demo.krScript"})
    {
        SCOPED_TRACE(blocked);
        SaveRig rig;
        rig.folder.Write("Scripts/Demo.krScript", DemoBytes());
        rig.Open("Scripts\\Demo.krScript");
        ASSERT_TRUE(rig.Driver().Command(ui::kIdFileSave));
        const std::string copy = rig.folder.Read("Scripts/Demo.krScriptWII");
        krEditNode* relay = rig.View().PlaceNode(kDummyTool, {3000, 3000});
        ASSERT_NE(relay, nullptr);
        rig.Document().root->links.push_back(relay->GetTriggerId());
        std::filesystem::remove(rig.folder.Root() / blocked);
        rig.folder.MakeFolder(std::string(blocked) + "/in");
        ASSERT_TRUE(rig.Driver().Command(ui::kIdFileSave));
        EXPECT_EQ(rig.SavedBoxes(), 1);
        EXPECT_EQ(rig.Driver().GetMessageBoxes().size(), 2u);
        EXPECT_EQ(rig.Driver().GetMessageBoxes().back().caption, "Error");
        if (std::string(blocked).ends_with("WII"))
            EXPECT_TRUE(rig.folder.Read("Scripts/Demo.krScript") == DemoBytes());
        else
            EXPECT_TRUE(rig.folder.Read("Scripts/Demo.krScriptWII") == copy);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(rig.folder.Root() / "Scripts"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"Demo.krScript", "Demo.krScriptWII"}));

        std::filesystem::remove_all(rig.folder.Root() / blocked);
        ASSERT_TRUE(rig.Driver().Command(ui::kIdFileSave));
        EXPECT_EQ(rig.SavedBoxes(), 2);
        EXPECT_FALSE(rig.folder.Read("Scripts/Demo.krScript") == DemoBytes());
        EXPECT_FALSE(rig.folder.Read("Scripts/Demo.krScriptWII") == copy);
    }
}

// A save the system refuses says why, at the end of its box and its console
// line, however long the path; a path as long as the system takes is saved.
TEST(krEditorSaves, AFailedSaveSaysWhatTheSystemSaid)
{
    SaveRig rig;
    rig.folder.Write("Scripts/Demo.krScript", DemoBytes());
    rig.folder.Write("Blocker", "a file where a folder would go");
    rig.Open("Scripts\\Demo.krScript");
    // Every component short enough; the whole path too long for a formatted text.
    const auto longPath = [](std::string path)
    {
        while (path.size() + 201 < 4085)
            path += "\\" + std::string(200, 'd');
        return path + "\\" + std::string(4085 - path.size() - 1, 'm');
    };
    ASSERT_EQ(longPath("Blocker").size(), 4085u);
    struct Case
    {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {"Blocker\\Demo.krScript", "(Not a directory)"},
        {longPath("Blocker"), "(Not a directory)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path.substr(0, 20));
        EXPECT_FALSE(rig.Document().OnSaveDocument(c.path));
        const ui::MessageBoxRequest& failed = rig.Driver().GetMessageBoxes().back();
        EXPECT_EQ(failed.caption, "Error");
        EXPECT_EQ(failed.text.rfind("Cannot save " + c.path + ": ", 0), 0u) << failed.text.substr(0, 80);
        EXPECT_TRUE(failed.text.ends_with(c.reason)) << failed.text.substr(failed.text.size() - 80);
        const krString reason = krString::FromUtf8(c.reason.c_str());
        EXPECT_TRUE(std::any_of(rig.folder.console.lines.begin(), rig.folder.console.lines.end(),
                                [&reason](const std::u16string& line) {
                                    return line.starts_with(u"^1Cannot write ") &&
                                           line.ends_with(reason.View());
                                }))
            << rig.Lines().substr(0, 400);
    }
    EXPECT_EQ(rig.SavedBoxes(), 0);
    EXPECT_TRUE(rig.Document().OnSaveDocument(longPath("Scripts")));
    EXPECT_EQ(rig.SavedBoxes(), 1);
}

TEST(krEditorSaves, ANodeNothingReachesIsLeftOutOfTheFileWithALine)
{
    SaveRig rig;
    rig.folder.Write("Scripts/Demo.krScript", DemoBytes());
    rig.Open("Scripts\\Demo.krScript");
    krEditNode* loose = rig.View().PlaceNode(kDummyTool, {3000, 3000});
    ASSERT_NE(loose, nullptr);
    ASSERT_TRUE(rig.Driver().Command(ui::kIdFileSave));
    EXPECT_EQ(rig.SavedBoxes(), 1);
    EXPECT_TRUE(rig.folder.Read("Scripts/Demo.krScript") == DemoBytes());
    EXPECT_TRUE(rig.folder.Printed(
        u"Scripts\\Demo.krScript: \"Dummy Trigger\" at (3000, 3000) is linked from nothing the mission start "
        u"reaches and is not in the file"));
}

// Text is stored a byte a character, the low byte, and read back sign-extended:
// "É" (U+00C9) comes back as U+FFC9.
TEST(krEditorSaves, ANamePastAsciiFollowsTheByteRuleOfMissionText)
{
    SaveRig rig;
    rig.folder.Write("Scripts/Demo.krScript", DemoBytes());
    rig.Open("Scripts\\Demo.krScript");
    auto* player = dynamic_cast<krEditRushCreatePlayer*>(rig.View().PlaceNode(kRushPlayerTool, {3000, 3000}));
    ASSERT_NE(player, nullptr);
    rig.Document().root->links.push_back(player->GetTriggerId());
    UiTestDriver& driver = rig.Driver();
    driver.AnswerModal(
        [&driver](ui::Dialog& dialog)
        {
            driver.SetControlText(dialog, 1097,
                                  "\xC3\x89"
                                  "dit\xC3\xA9 7");
            driver.ClickControl(dialog, ui::kIdOk);
        });
    ASSERT_TRUE(player->ShowSettings(ui::kNoWindow));
    EXPECT_EQ(player->name.View(), u"\u00C9dit\u00E9 7");
    driver.AnswerFile("Scripts\\Wide.krScript");
    ASSERT_TRUE(driver.Command(ui::kIdFileSaveAs));
    EXPECT_EQ(rig.SavedBoxes(), 1);

    rig.Open("Scripts\\Wide.krScript");
    const krEditRushCreatePlayer* read = nullptr;
    for (krEditNode* node : rig.Document().nodes)
        if (auto* found = dynamic_cast<krEditRushCreatePlayer*>(node)) read = found;
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->name.View(), u"\uFFC9dit\uFFE9 7");
}

// Every seed of the editor's fuzz harness opened as a user opens a mission:
// a document with a mission start for its root, drawn; the damaged ones say
// so on the console.
TEST(krEditorSaves, HostileMissionsOpenWithConsoleLinesAndNoCrash)
{
    SaveRig rig;
    rig.folder.Write("Scripts/Demo.krScript", DemoBytes());
    rig.Open("Scripts\\Demo.krScript");
    std::vector<std::filesystem::path> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(RUVEX_EDITOR_MISSION_SEEDS))
        seeds.push_back(entry.path());
    std::sort(seeds.begin(), seeds.end());
    ASSERT_GT(seeds.size(), 100u);
    size_t damaged = 0, told = 0;
    for (size_t i = 0; i < seeds.size(); ++i)
    {
        const std::string leaf = seeds[i].filename().string();
        std::ifstream in(seeds[i], std::ios::binary);
        rig.folder.Write("Scripts/Seed" + std::to_string(i) + ".krScript",
                         std::string(std::istreambuf_iterator<char>(in), {}));
        const size_t lines = rig.folder.console.lines.size();
        rig.editor->editor->CloseAllDocuments();
        rig.editor->editor->OpenDocumentFile("Scripts\\Seed" + std::to_string(i) + ".krScript");
        ASSERT_EQ(rig.editor->Documents().size(), 1u) << leaf;
        ASSERT_NE(rig.Document().root, nullptr) << leaf;
        EXPECT_FALSE(rig.Driver().DrawCalls(rig.View()).empty()) << leaf;
        const bool cut = leaf.find(" cut ") != std::string::npos ||
                         leaf.find("past the end") != std::string::npos ||
                         leaf.find("beyond the end") != std::string::npos;
        damaged += cut ? 1 : 0;
        told += cut && rig.folder.console.lines.size() > lines ? 1 : 0;
        if (cut)
        {
            EXPECT_GT(rig.folder.console.lines.size(), lines) << leaf;
        }
    }
    EXPECT_GT(damaged, 4u);
    EXPECT_EQ(told, damaged);
}

} // namespace
