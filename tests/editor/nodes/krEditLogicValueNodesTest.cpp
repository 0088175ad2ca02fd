// The logic nodes with one value: their lines for new and edited values, their
// colours and links, their dialogs (shown, taken on OK only, a number that is
// none keeps the dialog open), and a mission saved with values that are not
// the defaults read back through the palette with the same lines.
#include "editor/nodes/krEditLogicValueNodes.h"
#include "editor/krEditNodeFactory.h"
#include "editor/shell/krEditorPalette.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "tests/editor/krEditorReadBack.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krUiTestDriver.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

TEST(krEditLogicValueNodes, NewNodesShowTheirDefaultsInTheirColoursAndLinkOnlyNormally)
{
    // One row per kind: its factory, the title and lines a new node must show, both fill colours,
    // and whether its links are unconditional.
    struct Case
    {
        std::function<std::unique_ptr<krEditTriggerNode>()> make;
        std::u16string title;
        std::vector<std::u16string> lines;
        uint32_t fill, selectedFill;
        bool unconditional;
    };
    // Time, random and key share one colour pair and links that are not unconditional, while
    // script clean has the other pair and unconditional links.
    const Case cases[] = {
        {[] { return std::make_unique<krEditTimeTrigger>(); },
         u"Time Trigger",
         {u"Time: 0.00"},
         0x9B9BFF,
         0x009BFF,
         false},
        {[] { return std::make_unique<krEditRandomTrigger>(); },
         u"Random Trigger",
         {u"Count = 1"},
         0x9B9BFF,
         0x009BFF,
         false},
        {[] { return std::make_unique<krEditKeyTrigger>(); },
         u"Key Trigger",
         {u"Type: ToDo", u"KeyCount: ToDo"},
         0x9B9BFF,
         0x009BFF,
         false},
        {[] { return std::make_unique<krEditScriptClean>(); },
         u"Script Clean",
         {u"CleanWorld = True"},
         0xFF9B9B,
         0xFF9B00,
         true},
    };
    for (const Case& c : cases)
    {
        const std::unique_ptr<krEditTriggerNode> node = c.make();
        SCOPED_TRACE(std::string(node->title.ToUtf8()));
        EXPECT_EQ(std::u16string(node->title.View()), c.title);
        // Each kind's default values appear in its lines, for example time 0 as "Time: 0.00" and a
        // count of 1 as "Count = 1".
        EXPECT_EQ(NodeLines(*node), c.lines);
        EXPECT_EQ(node->GetFillColor(), c.fill);
        EXPECT_EQ(node->GetSelectedFillColor(), c.selectedFill);
        EXPECT_EQ(node->unconditionalLinks, c.unconditional);
        EXPECT_TRUE(node->SupportsLinkKind(krLinkKind::Normal));
        // Target, Subject and Alternate must each be refused; Normal was checked just above.
        for (const int32_t kind : {krLinkKind::Target, krLinkKind::Subject, krLinkKind::Alternate})
            EXPECT_FALSE(node->SupportsLinkKind(kind));
    }
}

TEST(krEditLogicValueNodes, TheLinesFollowTheValuesAsTheRuntimeHoldsThem)
{
    // One node is reused for every value, and UpdateTexts rebuilds its line from the current time
    // field each time.
    krEditTimeTrigger time;
    struct Timed
    {
        float value;
        const char16_t* line;
    };
    // Off the ties of "%.2f": 1.005 is held just below itself.
    for (const Timed t : {Timed{2.5f, u"Time: 2.50"}, Timed{1.005f, u"Time: 1.00"},
                          Timed{-1.5f, u"Time: -1.50"}, Timed{0.0f, u"Time: 0.00"}})
    {
        time.time = t.value;
        time.UpdateTexts();
        EXPECT_EQ(NodeLines(time), std::vector<std::u16string>{t.line});
    }
    krEditRandomTrigger random;
    // Zero, a negative number and the most negative int each print in full with their sign, so
    // INT_MIN gives "Count = -2147483648".
    for (const int32_t count : {0, -3, INT_MIN})
    {
        random.count = count;
        random.UpdateTexts();
        // std::to_string builds the expected text, and copying it char by char into UTF-16 is
        // enough because it holds only ASCII digits and a sign.
        const std::string line = "Count = " + std::to_string(count);
        EXPECT_EQ(NodeLines(random)[0], std::u16string(line.begin(), line.end())) << count;
    }
    krEditScriptClean clean;
    // A cleanWorld of 0 prints False, while a new node printed True.
    clean.cleanWorld = 0;
    clean.UpdateTexts();
    EXPECT_EQ(NodeLines(clean), std::vector<std::u16string>{u"CleanWorld = False"});
    // The key node's lines say nothing of its values.
    krEditKeyTrigger key;
    // A mode and a name are set only to show that neither reaches the lines.
    key.keyMode = 2;
    key.keyName = krString(u"Any");
    key.UpdateTexts();
    EXPECT_EQ(NodeLines(key), (std::vector<std::u16string>{u"Type: ToDo", u"KeyCount: ToDo"}));
}

// A node's dialog: what it showed, then the texts typed and the button pressed.
struct DialogRig
{
    // The application is declared before the driver, which is built from it, so member order makes
    // sure it exists first.
    ui::Application app;
    UiTestDriver driver{app};
    // The text the watched control held when the dialog opened, written by the answer callback.
    std::string shown;

    // Queues an answer for the next modal dialog and then opens the node's dialog; the answer
    // reads the control, types the text and presses the button, and ShowSettings returns whether
    // the node took the values.
    bool Run(krEditNode& node, int32_t control, const std::string& typed, int32_t button = ui::kIdOk)
    {
        driver.AnswerModal(
            [&, control, typed, button](ui::Dialog& dialog)
            {
                shown = dialog.GetControl(control)->GetText();
                driver.SetControlText(dialog, control, typed);
                driver.ClickControl(dialog, button);
            });
        return node.ShowSettings(ui::kNoWindow);
    }
};

TEST(krEditLogicValueNodes, EachDialogShowsTheValueAndOnlyOkTakesWhatWasTyped)
{
    DialogRig rig;
    krEditTimeTrigger time;
    time.time = 1.005f;
    // Cancel returns false and leaves time alone, even though "3" was typed.
    EXPECT_FALSE(rig.Run(time, 1011, "3", ui::kIdCancel));
    // The dialog shows more digits than the line does: "1.005" here, against "Time: 1.00".
    EXPECT_EQ(rig.shown, "1.005");
    EXPECT_EQ(time.time, 1.005f);
    EXPECT_TRUE(rig.Run(time, 1011, "-2.25"));
    EXPECT_EQ(time.time, -2.25f);
    // OK also refreshes the line, without a separate call to UpdateTexts.
    EXPECT_EQ(NodeLines(time)[0], u"Time: -2.25");

    krEditRandomTrigger random;
    EXPECT_TRUE(rig.Run(random, 1006, "7"));
    // A new random node's dialog shows its default count, 1.
    EXPECT_EQ(rig.shown, "1");
    EXPECT_EQ(random.count, 7);
    EXPECT_EQ(NodeLines(random)[0], u"Count = 7");

    krEditKeyTrigger key;
    key.keyMode = 2;
    EXPECT_TRUE(rig.Run(key, 1084, "Any"));
    // A new key node's dialog shows the default name "MenuKeys[0]".
    EXPECT_EQ(rig.shown, "MenuKeys[0]");
    EXPECT_EQ(key.keyName.View(), u"Any");
    // The mode was set before the dialog opened, and taking the name does not change it.
    EXPECT_EQ(key.keyMode, 2) << "the key condition is carried";
    // An empty name is taken on OK and stored as an empty string.
    EXPECT_TRUE(rig.Run(key, 1084, ""));
    EXPECT_TRUE(key.keyName.IsEmpty());
    // The type buttons are bound to nothing.
    rig.driver.AnswerModal(
        [&](ui::Dialog& dialog)
        {
            // The name typed after this click is still taken on OK, and the mode stays 2.
            rig.driver.ClickControl(dialog, 1087);
            rig.driver.SetControlText(dialog, 1084, "MenuKeys[1]");
            rig.driver.ClickControl(dialog, ui::kIdOk);
        });
    EXPECT_TRUE(key.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(key.keyName.View(), u"MenuKeys[1]");
    EXPECT_EQ(key.keyMode, 2);

    krEditScriptClean clean;
    // extraFlag starts at 0 so the test can show the dialog writes only cleanWorld.
    clean.extraFlag = 0;
    rig.driver.AnswerModal(
        [&](ui::Dialog& dialog)
        {
            rig.shown = dialog.GetControl(1042)->GetText();
            // One click toggles the check from its default, and after OK cleanWorld is 0.
            rig.driver.ClickControl(dialog, 1042);
            rig.driver.ClickControl(dialog, ui::kIdOk);
        });
    EXPECT_TRUE(clean.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(clean.cleanWorld, 0);
    EXPECT_EQ(clean.extraFlag, 0) << "the second flag is kept";
    EXPECT_EQ(NodeLines(clean)[0], u"CleanWorld = False");
}

TEST(krEditLogicValueNodes, ANumberThatIsNoneKeepsTheDialogOpenAndTheValue)
{
    // Text that is no number, a value too large for a double, one just past INT_MAX, and empty
    // text must each be refused.
    for (const char* typed : {"abc", "1e400", "2147483648", ""})
    {
        DialogRig rig;
        krEditRandomTrigger random;
        random.count = 4;
        bool kept = false;
        rig.driver.AnswerModal(
            [&](ui::Dialog& dialog)
            {
                rig.driver.SetControlText(dialog, 1006, typed);
                // The answer for the error box is queued before OK is pressed, so the box raised
                // by the refused number is dismissed.
                rig.driver.AnswerMessageBox(ui::kIdOk);
                rig.driver.ClickControl(dialog, ui::kIdOk);
                // The dialog must still be open after OK, and this is read before Cancel closes
                // it.
                kept = !dialog.HasEnded();
                rig.driver.ClickControl(dialog, ui::kIdCancel);
            });
        // Cancel ends the dialog, so ShowSettings returns false and the count stays 4.
        EXPECT_FALSE(random.ShowSettings(ui::kNoWindow)) << typed;
        EXPECT_TRUE(kept) << typed;
        EXPECT_EQ(random.count, 4) << typed;
    }
}

TEST(krEditLogicValueNodes, AMissionSavedWithOtherValuesOpensWithTheSameLines)
{
    MissionRig editor;
    auto time = std::make_unique<krEditTimeTrigger>();
    auto random = std::make_unique<krEditRandomTrigger>();
    auto key = std::make_unique<krEditKeyTrigger>();
    auto clean = std::make_unique<krEditScriptClean>();
    time->time = 12.75f;
    random->count = -3;
    key->keyName = krString(u"Any");
    key->keyMode = 2;
    clean->cleanWorld = 0;
    clean->extraFlag = 0;
    // The values are set before the moves, because each unique_ptr is empty once AddEntity has
    // taken it, and AddEntity's returned ids become time's three links.
    time->links = {editor.scene.AddEntity(std::move(random)), editor.scene.AddEntity(std::move(key)),
                   editor.scene.AddEntity(std::move(clean))};
    // time is added last, after its links are set, and it is the only root.
    const int32_t first = editor.scene.AddEntity(std::move(time));
    const std::vector<uint8_t> saved = editor.Save({first});

    MissionRig again;
    // A second rig, so the read shares nothing with the scene that wrote the bytes.
    const std::vector<int32_t> roots = ReadThroughPalette(again.scene, saved);
    auto* readTime = again.Get<krEditTimeTrigger>(roots.at(0));
    ASSERT_NE(readTime, nullptr);
    // The lines are right straight after the read, without any call to UpdateTexts.
    EXPECT_EQ(NodeLines(*readTime)[0], u"Time: 12.75");
    ASSERT_EQ(readTime->links.size(), 3u);
    auto* readRandom = again.Get<krEditRandomTrigger>(readTime->links[0]);
    auto* readKey = again.Get<krEditKeyTrigger>(readTime->links[1]);
    auto* readClean = again.Get<krEditScriptClean>(readTime->links[2]);
    ASSERT_TRUE(readRandom && readKey && readClean);
    EXPECT_EQ(NodeLines(*readRandom)[0], u"Count = -3");
    EXPECT_EQ(readKey->keyName.View(), u"Any");
    EXPECT_EQ(readKey->keyMode, 2);
    EXPECT_EQ(NodeLines(*readClean)[0], u"CleanWorld = False");
    EXPECT_EQ(readClean->extraFlag, 0);
    // Saving the read nodes must give back the same bytes, so every value survives the round trip.
    EXPECT_EQ(again.Save(roots), saved);
}

// Before data version 66 a key node held key codes, not a name: it opens with
// the default name, its condition as read, and the same fixed lines.
TEST(krEditLogicValueNodes, AKeyNodeOfAnOlderMissionKeepsTheDefaultName)
{
    // Built by hand with a version of 65 in the header, so the reader takes the older layout of
    // the key record, followed by the base part.
    const std::vector<uint8_t> old = mission::DumpBuilder()
                                         .Header(65, 1)
                                         .NewObject(0, krKeyTrigger::ClassId)
                                         .Int32(2)
                                         .Int32(2)
                                         .Int32(30)
                                         .Int32(31)
                                         .BasePart(0)
                                         .Bytes();
    MissionRig editor;
    const std::vector<int32_t> roots = ReadThroughPalette(editor.scene, old);
    auto* key = editor.Get<krEditKeyTrigger>(roots.at(0));
    ASSERT_NE(key, nullptr);
    // The old record has no name, so the node keeps the default one a new node shows.
    EXPECT_EQ(key->keyName.View(), u"MenuKeys[0]");
    EXPECT_EQ(key->keyMode, 2);
    EXPECT_EQ(NodeLines(*key), (std::vector<std::u16string>{u"Type: ToDo", u"KeyCount: ToDo"}));
}

} // namespace
