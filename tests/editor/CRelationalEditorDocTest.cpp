// The mission document: a new mission is its root alone and saves as the
// game's dump and its byte-reversed copy; what the root does not reach is not
// saved; an opened mission always has a root; the program-wide editor scene.
#include "editor/CRelationalEditorDoc.h"
#include "editor/krEditMission.h"
#include "editor/nodes/krEditFlowNodes.h"
#include "editor/shell/krEditorPalette.h"
#include "engine/core/base/krClassId.h"
#include "engine/net/krNetScene.h"
#include "platform/ui/Application.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestFileSystem.h"
#include "tests/support/krUiTestDriver.h"
#include "tools/mission/DumpBuilder.h"
#include "tools/mission/MissionWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Spells each byte as two lowercase hex digits, high half first, so the output is always twice the
// input's length, which the size checks below rely on; for example, byte 0xA7 gives "a7", since
// 167 >> 4 is 10 and 167 & 15 is 7.
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    // The loop variable is unsigned char, so bytes from 128 up shift to a digit index of 8 to 15
    // rather than a negative one.
    for (const unsigned char byte : bytes)
        hex += {digits[byte >> 4], digits[byte & 15]};
    return hex;
}

// Hexes a C string up to, but not including, its terminating zero; the golden spells that zero as
// its own "00" after each path.
std::string HexOf(const char* text)
{
    return Hex(text);
}

// A relay made as the view places one, in the document's scene and list.
krEditNode* PlaceRelay(CRelationalEditorDoc& document)
{
    // Builds the palette before listing its factories. The first factory whose class id is the
    // relay's makes the node, and nullptr comes back when none matches.
    BuildEditorPalette();
    for (krEditNodeFactory* factory : EditorFactories())
        if (factory->classId == krDummyTrigger::ClassId)
        {
            krEditNode* node = factory->CreateForContext(nullptr);
            // The trigger is handed to the scene as a unique_ptr, so the scene owns it from here;
            // the node is listed in the document and given its back pointer.
            document.scene->AddEntity(std::unique_ptr<krMessageReceiver>(node->GetTrigger()));
            document.nodes.push_back(node);
            node->document = &document;
            return node;
        }
    return nullptr;
}

// Checks the root of a fresh document: the rectangle 100,100 to 220,160, its trigger found in the
// scene under its own id, and a node list holding the root and nothing else. Being an ASSERT in a
// void helper, a null root returns from the helper only, and the caller goes on.
void ExpectFreshRoot(const CRelationalEditorDoc& document)
{
    ASSERT_NE(document.root, nullptr);
    EXPECT_EQ(document.root->GetRect(), (ui::Rect{100, 100, 220, 160}));
    EXPECT_EQ(document.scene->GetEntity(document.root->GetTriggerId()), document.root->GetTrigger());
    EXPECT_EQ(document.nodes, (std::vector<krEditNode*>{document.root}));
}

TEST(CRelationalEditorDoc, ANewMissionIsItsRootAloneAndSavesAsTheGoldenDumpAndItsReversedCopy)
{
    MemoryFileSystem files;
    CRelationalEditorDoc document;
    // OnNewDocument also makes the new document's scene the program-wide editor scene, checked
    // right after the root.
    ASSERT_TRUE(document.OnNewDocument());
    ExpectFreshRoot(document);
    EXPECT_EQ(CurrentEditorScene(), document.scene.get());

    // Saving writes two files, the named one and a copy whose name adds "WII"; both are read back
    // from the in-memory file system below.
    ASSERT_TRUE(document.SaveMission("Scripts\\New.krScript"));
    // The whole 174-byte dump of a lone root, byte for byte. Each path is its text plus a zero
    // byte, and std::string(64, '0') stands for 32 zero bytes.
    const std::string golden = "4b5232"
                               "00000000"
                               "05000000"
                               "56000000"
                               "01000000"
                               "00000000"
                               "2aa61954"
                               "0000"
                               "00000000"
                               "00000000"
                               "00000000"
                               "00000000"
                               "0e000000" +
                               HexOf("Maps\\World.KRW") +
                               "00"
                               "13000000" +
                               HexOf("Menu\\Loading.krMenu") +
                               "00"
                               "08000000" +
                               HexOf("Textures") +
                               "00"
                               "00000000"
                               "00000000"
                               "00000000"
                               "00000000"
                               "02000000"
                               "01" +
                               std::string(64, '0') +
                               "64000000"
                               "64000000"
                               "dc000000"
                               "a0000000"
                               "00000000";
    const std::string saved = Hex(files.Get(u"Scripts\\New.krScript"));
    // Two hex digits a byte, so 348 characters for the 174 bytes.
    EXPECT_EQ(saved.size(), 2u * 174);
    EXPECT_EQ(saved, golden);

    // The copy: the same length, every 32-bit value reversed, texts and bytes as they were.
    const std::string copy = Hex(files.Get(u"Scripts\\New.krScriptWII"));
    ASSERT_EQ(copy.size(), saved.size());
    // The first 27 bytes: three single bytes that keep their order, then six 32-bit values, each
    // with its four bytes reversed.
    EXPECT_EQ(copy.substr(0, 54), "4b5232"
                                  "00000000"
                                  "00000005"
                                  "00000056"
                                  "00000001"
                                  "00000000"
                                  "5419a62a");
    // At byte 45 a 32-bit value is reversed, while the 14 characters after it, 28 hex digits, are
    // not.
    EXPECT_EQ(copy.substr(2 * 45, 8 + 28), "0000000e" + HexOf("Maps\\World.KRW"));
    // The last 20 bytes, from byte 154 to 174, are five reversed 32-bit values.
    EXPECT_EQ(copy.substr(2 * 154), "00000064"
                                    "00000064"
                                    "000000dc"
                                    "000000a0"
                                    "00000000");
}

TEST(CRelationalEditorDoc, WhatTheRootDoesNotReachIsNotSavedAndTheRestOpensAgain)
{
    MemoryFileSystem files;
    CRelationalEditorDoc document;
    ASSERT_TRUE(document.OnNewDocument());
    // Two relays are placed but only the first is linked from the root, so the save has to drop
    // the second.
    krEditNode* linked = PlaceRelay(document);
    krEditNode* alone = PlaceRelay(document);
    ASSERT_NE(alone, nullptr);
    // A rectangle other than the default, so the reopened relay shows that its own was kept.
    linked->SetRect({300, 100, 450, 169});
    document.root->AddLink(*linked, krLinkKind::Normal);
    ASSERT_TRUE(document.SaveMission("Scripts\\Two.krScript"));

    CRelationalEditorDoc opened;
    // Opening makes the opened document's scene current, as OnNewDocument does for a new one.
    ASSERT_TRUE(opened.OnOpenDocument("Scripts\\Two.krScript"));
    EXPECT_EQ(CurrentEditorScene(), opened.scene.get());
    // The two nodes are the root and the linked relay; the unlinked one never reached the file.
    ASSERT_EQ(opened.nodes.size(), 2u) << "the unlinked relay is gone";
    ASSERT_NE(opened.root, nullptr);
    EXPECT_EQ(opened.root->GetRect(), (ui::Rect{100, 100, 220, 160}));
    EXPECT_EQ(opened.root->document, &opened);
    // Links come back as entity ids. The id is looked up in the opened scene, and what the scene
    // holds there must cast to krEditDummyTrigger.
    const std::vector<int32_t> links = opened.root->GetLinkIds(krLinkKind::Normal);
    ASSERT_EQ(links.size(), 1u);
    auto* relay = dynamic_cast<krEditDummyTrigger*>(opened.scene->GetEntity(links[0]));
    ASSERT_NE(relay, nullptr);
    EXPECT_EQ(relay->GetRect(), (ui::Rect{300, 100, 450, 169}));

    // A selection is saved as the roots it names, without a copy.
    ASSERT_TRUE(opened.SaveNodeList("Scripts\\Temp.krScript", {links[0]}));
    EXPECT_FALSE(files.Has(u"Scripts\\Temp.krScriptWII"));
    CRelationalEditorDoc selection;
    ASSERT_TRUE(selection.OnOpenDocument("Scripts\\Temp.krScript"));
    EXPECT_EQ(selection.nodes.size(), 2u) << "the relay, then a fresh root: a relay is not a mission start";
}

// The root linked to a count node with its defaults: the golden record and size.
TEST(CRelationalEditorDoc, ARootLinkedToACountNodeSavesAsTheGoldenDump)
{
    MemoryFileSystem files;
    CRelationalEditorDoc document;
    ASSERT_TRUE(document.OnNewDocument());
    BuildEditorPalette();
    krEditNode* count = nullptr;
    // Same set-up as PlaceRelay, but for the count node's class id, computed from its name. The
    // loop has no break, so each matching factory adds a node and count ends as the last one.
    for (krEditNodeFactory* factory : EditorFactories())
        if (factory->classId == ComputeClassId("krCountTrigger"))
        {
            count = factory->CreateForContext(nullptr);
            document.scene->AddEntity(std::unique_ptr<krMessageReceiver>(count->GetTrigger()));
            document.nodes.push_back(count);
            count->document = &document;
        }
    ASSERT_NE(count, nullptr);
    count->SetRect({300, 100, 450, 169});
    document.root->AddLink(*count, krLinkKind::Normal);
    ASSERT_TRUE(document.SaveMission("Scripts\\Count.krScript"));
    const std::string saved = Hex(files.Get(u"Scripts\\Count.krScript"));
    // 214 bytes, 40 more than the lone root's 174.
    EXPECT_EQ(saved.size(), 2u * 214);
    EXPECT_NE(saved.find("0100000074696323"), std::string::npos) << "one link, to the count node's record";
    // Eight 32-bit values in a row, looked for anywhere in the dump rather than at a fixed offset.
    EXPECT_NE(saved.find("00000000"
                         "00000000"
                         "02000000"
                         "2c010000"
                         "64000000"
                         "c2010000"
                         "a9000000"
                         "00000000"),
              std::string::npos);
}

// Each case is a file that opening must repair: whatever was read, the document ends with a root
// at the default rectangle as its last node, and the console says so once.
TEST(CRelationalEditorDoc, AnOpenedMissionAlwaysHasARoot)
{
    MemoryFileSystem files;
    // The mission tools build a scene with one relay and put that relay's id into relay; the first
    // and last cases save it as the only root.
    const std::unique_ptr<krNetScene> scene = mission::MakeMissionScene();
    int32_t relay = 0;
    mission::AddNode<krDummyTrigger>(*scene, relay);
    const auto text = [](const std::vector<uint8_t>& bytes)
    { return std::string(bytes.begin(), bytes.end()); };
    struct Case
    {
        const char16_t* file;
        std::string bytes;
        size_t nodes;
    };
    // Expected node counts: a relay as the only root keeps the relay and adds a root, giving 2; a
    // dump with no roots, text that is no dump, and a dump cut to its first 30 bytes each leave
    // only the new root, giving 1.
    const Case cases[] = {
        {u"first-root-not-start.krScript", text(mission::SaveMission(*scene, {relay})), 2},
        {u"no-roots.krScript", text(mission::DumpBuilder().Header(86, 0).Bytes()), 1},
        {u"not-a-dump.krScript", "not a mission at all", 1},
        {u"cut.krScript", text(mission::Cut(mission::SaveMission(*scene, {relay}), 30)), 1},
    };
    for (const Case& c : cases)
    {
        // Names the file in any failure message, since one loop runs all four cases.
        SCOPED_TRACE(krString(c.file).ToUtf8());
        files.Put(c.file, c.bytes);
        // A fresh capture for each case, so each count of the repair line belongs to that file
        // alone.
        ConsoleCapture console;
        CRelationalEditorDoc document;
        // OnOpenDocument still returns true for these files; the repair happens inside the open.
        ASSERT_TRUE(document.OnOpenDocument(krString(c.file).ToUtf8()));
        ASSERT_NE(document.root, nullptr);
        EXPECT_EQ(document.root->GetRect(), (ui::Rect{100, 100, 220, 160}));
        EXPECT_EQ(document.nodes.size(), c.nodes);
        EXPECT_EQ(document.nodes.back(), document.root);
        EXPECT_EQ(console.Count(u"the mission gets a new root"), 1);
    }

    // A file that does not exist is the one failing case: open returns false and no root is made.
    CRelationalEditorDoc missing;
    EXPECT_FALSE(missing.OnOpenDocument("Scripts\\Missing.krScript"));
    EXPECT_EQ(missing.root, nullptr);
}

// Writes nothing whole: every file it is asked for stays unmade.
class RefusingFiles : public MemoryFileSystem
{
public:
    // Only Rename is overridden, refusing every call; the rest of the in-memory file system works
    // as before.
    bool Rename(const krString&, const krString&, krString&) override { return false; }
};

TEST(CRelationalEditorDoc, OnlyAWrittenMissionIsReportedSaved)
{
    // The driver records message boxes and answers them from a queue. One application and driver
    // serve both scopes, so box indexes count across them.
    ui::Application app;
    UiTestDriver driver(app);
    {
        MemoryFileSystem files;
        CRelationalEditorDoc document;
        ASSERT_TRUE(document.OnNewDocument());
        // The OK answer is queued before the save, for the box the save shows.
        driver.AnswerMessageBox(ui::kIdOk);
        EXPECT_TRUE(document.OnSaveDocument("Scripts\\Saved.krScript"));
        ASSERT_EQ(driver.GetMessageBoxes().size(), 1u);
        EXPECT_EQ(driver.GetMessageBoxes()[0].text, "Mission saved");
        EXPECT_EQ(driver.GetMessageBoxes()[0].caption, "Torvik Rally");

        // A name too long for its copy's name to differ is refused before anything is written.
        ConsoleCapture console;
        // The path is "Scripts\\" plus 4090 letters; the save stops and leaves one "too long" line
        // on the console.
        EXPECT_FALSE(document.OnSaveDocument("Scripts\\" + std::string(4090, 'a')));
        EXPECT_EQ(console.Count(u"too long"), 1);
    }
    RefusingFiles files;
    CRelationalEditorDoc document;
    ASSERT_TRUE(document.OnNewDocument());
    ConsoleCapture console;
    // Marking the document modified first lets the last check see that the failed save did not
    // clear the mark.
    document.SetModifiedFlag();
    EXPECT_FALSE(document.OnSaveDocument("Scripts\\Nowhere.krScript"));
    // The console line names the file that could not be written.
    EXPECT_EQ(console.Count(u"Scripts\\Nowhere.krScript"), 1);
    // No "Mission saved" for a failed write: a box where the user works says why, and the mark stays.
    ASSERT_EQ(driver.GetMessageBoxes().size(), 3u);
    EXPECT_EQ(driver.GetMessageBoxes()[2].caption, "Error");
    // rfind at 0 checks that the text starts with this prefix; the reason after the colon is not
    // compared.
    EXPECT_EQ(driver.GetMessageBoxes()[2].text.rfind("Cannot save Scripts\\Nowhere.krScript: ", 0), 0u);
    EXPECT_TRUE(document.IsModified());
}

// Constructing a document makes its scene the editor scene. Destroying an older document leaves it
// alone, and destroying the current one leaves nullptr.
TEST(CRelationalEditorDoc, TheEditorSceneIsTheLatestDocumentsUntilThatOneCloses)
{
    auto first = std::make_unique<CRelationalEditorDoc>();
    auto second = std::make_unique<CRelationalEditorDoc>();
    krScene* const secondScene = second->scene.get();
    EXPECT_EQ(CurrentEditorScene(), secondScene);
    first.reset();
    EXPECT_EQ(CurrentEditorScene(), secondScene);
    second.reset();
    EXPECT_EQ(CurrentEditorScene(), nullptr);
}

} // namespace
