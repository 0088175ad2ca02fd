// The settings of the event, race, target and text nodes: each dialog shows
// the node's values, only OK takes what was typed or ticked, and the line
// shows what it should afterwards.
#include "editor/nodes/krEditEntityEventNodes.h"
#include "editor/nodes/krEditRaceNodes.h"
#include "editor/nodes/krEditScriptTextNodes.h"
#include "editor/nodes/krEditTriggerTargetNode.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "tests/editor/krEditorReadBack.h"
#include "tests/support/krUiTestDriver.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{

// One run of a node's dialog: the texts and checks it showed, then what was
// typed, which boxes were clicked and the button pressed.
struct SettingsRun
{
    // Each pair is a control id and the text set into it; all pairs are entered in order before
    // any box is clicked.
    std::vector<std::pair<int32_t, std::string>> typed;
    // Each id is clicked once. A click flips a check box, so a box shown ticked ends unticked
    // after a click on it.
    std::vector<int32_t> clicked;
    // OK is the default, so a run given only texts and clicks confirms. The tests pass
    // ui::kIdCancel to show that nothing typed or clicked reaches the node.
    int32_t button = ui::kIdOk;
};

// The text and check maps keep their readings across runs. A run with an empty shown list leaves
// the earlier readings in place, so an assertion on a map reads the latest run that listed that
// id.
struct SettingsRig
{
    ui::Application app;
    UiTestDriver driver{app};
    std::map<int32_t, std::string> text;
    std::map<int32_t, int32_t> check;

    // Returns what ShowSettings returns; in these tests that is true when the dialog closes with
    // OK and false when it closes with Cancel.
    bool Run(krEditNode& node, const std::vector<int32_t>& shown, const SettingsRun& run = {})
    {
        // The handler is registered before ShowSettings so that it is in place when the modal
        // dialog opens. It captures shown and run by value, so it holds its own copies of the
        // caller's lists.
        driver.AnswerModal(
            [this, shown, run](ui::Dialog& dialog)
            {
                // The controls are read before anything is typed, so the maps hold what the dialog
                // showed on opening, not what the run enters.
                for (const int32_t id : shown)
                {
                    // Both the text and the check are read for every listed id, whatever the
                    // control; each test asserts only the one that matters for that control.
                    text[id] = dialog.GetControl(id)->GetText();
                    check[id] = dialog.GetControl(id)->GetCheck();
                }
                for (const auto& [id, typed] : run.typed)
                    driver.SetControlText(dialog, id, typed);
                for (const int32_t id : run.clicked)
                    driver.ClickControl(dialog, id);
                // The last click closes the dialog with that button's id.
                driver.ClickControl(dialog, run.button);
            });
        return node.ShowSettings(ui::kNoWindow);
    }
};

TEST(krEditEventRaceTextDialogs, TheDamageAndKilledEventsShowTheirThreeValuesAndTheLineTheReferFlag)
{
    SettingsRig rig;
    krEditDamageTrigger damage;
    // The run cancels after typing 3 and ticking 1110. Both boxes must have opened unticked, the
    // field must have shown 0, and the node must keep referMode 0 and threshold 0.
    EXPECT_FALSE(rig.Run(damage, {1110, 1101, 1100}, {{{1100, "3"}}, {1110}, ui::kIdCancel}));
    EXPECT_EQ(rig.check[1110] + rig.check[1101], 0);
    EXPECT_EQ(rig.text[1100], "0");
    EXPECT_EQ(damage.referMode, 0);
    EXPECT_EQ(damage.threshold, 0.0f);
    // On OK the typed 12.5 and both ticks are stored, and the line switches to True.
    EXPECT_TRUE(rig.Run(damage, {}, {{{1100, "12.5"}}, {1110, 1101}}));
    EXPECT_EQ(damage.referMode, 1);
    EXPECT_EQ(damage.checkAll, 1);
    EXPECT_EQ(damage.threshold, 12.5f);
    EXPECT_EQ(NodeLines(damage)[0], u"Refer killer = True");

    krEditEntityKilledEvent killed;
    killed.referMode = 0x100; // shown ticked: any value but 0 refers to the killer
    // The box for 1110 opens ticked because referMode is 0x100. Only 1077 is clicked, yet OK
    // rewrites referMode as 1 from the ticked box.
    EXPECT_TRUE(rig.Run(killed, {1110, 1101, 1077}, {{}, {1077}}));
    EXPECT_EQ(rig.check[1110], 1);
    EXPECT_EQ(rig.check[1101] + rig.check[1077], 0);
    EXPECT_EQ(killed.referMode, 1);
    EXPECT_EQ(killed.killerMustBePlayer1, 1);
    EXPECT_EQ(killed.checkAll, 0);
    EXPECT_EQ(NodeLines(killed)[0], u"Refer killer = True");
    // Clicking 1110 unticks it and the line reads False. killerMustBePlayer1 stays 1 because its
    // box opened ticked and was not clicked.
    EXPECT_TRUE(rig.Run(killed, {}, {{}, {1110}}));
    EXPECT_EQ(NodeLines(killed)[0], u"Refer killer = False");
    EXPECT_EQ(killed.killerMustBePlayer1, 1);
}

TEST(krEditEventRaceTextDialogs, ThePlayerCarAndBuildingNodesTakeTheirValueAndShowNothing)
{
    SettingsRig rig;
    krEditPlayerCarTrigger car;
    // The field opened at 0 and takes 2.5; the node still shows one empty line.
    EXPECT_TRUE(rig.Run(car, {1152}, {{{1152, "2.5"}}, {}}));
    EXPECT_EQ(rig.text[1152], "0");
    EXPECT_EQ(car.number, 2.5f);
    EXPECT_EQ(NodeLines(car), std::vector<std::u16string>{u""});

    krEditBuildingTrigger building;
    EXPECT_TRUE(rig.Run(building, {1097}, {{{1097, "Tower"}}, {}}));
    EXPECT_EQ(rig.text[1097], "");
    EXPECT_EQ(building.buildingName.View(), u"Tower");
    // The field opens with the stored "Tower". Cancelling after typing "Other" leaves the name
    // unchanged.
    EXPECT_FALSE(rig.Run(building, {1097}, {{{1097, "Other"}}, {}, ui::kIdCancel}));
    EXPECT_EQ(rig.text[1097], "Tower");
    EXPECT_EQ(building.buildingName.View(), u"Tower");
    EXPECT_EQ(NodeLines(building), std::vector<std::u16string>{u""});
}

TEST(krEditEventRaceTextDialogs, TheCheckpointAndFinishShowTheirDefaultsAndStoreAnyValue)
{
    SettingsRig rig;
    krEditCheckpoint checkpoint;
    const std::vector<int32_t> controls = {1101, 1103, 1102, 1104, 1033, 1034, 1120, 1164, 1036, 1035};
    // Cancelled after ticking 1033, so the readings are the checkpoint's defaults and the node is
    // unchanged.
    EXPECT_FALSE(rig.Run(checkpoint, controls, {{}, {1033}, ui::kIdCancel}));
    EXPECT_EQ(rig.text[1101], "Checkpoint.KRM");
    EXPECT_EQ(rig.text[1103], "Checkpoint.WAV");
    EXPECT_EQ(rig.text[1102], "Checkpoint.KRT");
    EXPECT_EQ(rig.text[1104], "");
    EXPECT_EQ(rig.text[1120], "-1");
    EXPECT_EQ(rig.text[1164], "-1");
    EXPECT_EQ((std::vector<int32_t>{rig.check[1033], rig.check[1034], rig.check[1036], rig.check[1035]}),
              (std::vector<int32_t>{0, 1, 0, 0}));
    EXPECT_EQ(NodeLines(checkpoint)[0], u"AlwaysRender = False");
    // The three clicks flip 1033 and 1035 on and 1034, which opened ticked, off; 1036 is left as
    // it is. The sound field is not typed in and keeps its default. The negative size and time are
    // stored exactly as typed.
    EXPECT_TRUE(rig.Run(
        checkpoint, {},
        {{{1101, "Gate.KRM"}, {1104, "Glow.KRT"}, {1120, "-30"}, {1164, "-0.5"}}, {1033, 1034, 1035}}));
    EXPECT_EQ(checkpoint.meshName.View(), u"Gate.KRM");
    EXPECT_EQ(checkpoint.visualTextureName.View(), u"Glow.KRT");
    EXPECT_EQ(checkpoint.soundName.View(), u"Checkpoint.WAV");
    EXPECT_EQ(checkpoint.size, -30.0f);
    EXPECT_EQ(checkpoint.time, -0.5f);
    EXPECT_EQ(checkpoint.alwaysVisible, 1);
    EXPECT_EQ(checkpoint.rotate, 0);
    EXPECT_EQ(checkpoint.planeCheckPoint, 1);
    EXPECT_EQ(checkpoint.sphereCheckPoint, 0);
    EXPECT_EQ(NodeLines(checkpoint)[0], u"AlwaysRender = True");

    krEditFinish finish;
    // The fields open at 0, 1 and 1, and the negative lap count, zero direction and 0.25 are
    // stored as typed.
    EXPECT_TRUE(rig.Run(finish, {1119, 1120, 1149}, {{{1119, "-2"}, {1120, "0"}, {1149, "0.25"}}, {}}));
    EXPECT_EQ(rig.text[1119], "0");
    EXPECT_EQ(rig.text[1120], "1");
    EXPECT_EQ(rig.text[1149], "1");
    EXPECT_EQ(finish.lapCount, -2);
    EXPECT_EQ(finish.trackDirection, 0);
    EXPECT_EQ(finish.aiLookAheadTime, 0.25f);
    EXPECT_EQ(NodeLines(finish), (std::vector<std::u16string>{u"", u""}));
}

TEST(krEditEventRaceTextDialogs, TheNamedNodesShowTheirTextAsTheirLine)
{
    SettingsRig rig;
    krEditTriggerTarget target;
    // The name field opens empty. The line then follows the stored name, and an empty name gives
    // an empty line.
    EXPECT_TRUE(rig.Run(target, {1097}, {{{1097, "Gate 1"}}, {}}));
    EXPECT_EQ(rig.text[1097], "");
    EXPECT_EQ(NodeLines(target)[0], u"Gate 1");
    EXPECT_TRUE(rig.Run(target, {}, {{{1097, ""}}, {}}));
    EXPECT_EQ(NodeLines(target)[0], u"");

    krEditScriptLink link;
    EXPECT_FALSE(rig.Run(link, {1100, 1042}, {{{1100, "Next"}}, {1042}, ui::kIdCancel}));
    EXPECT_EQ(rig.text[1100], "");
    EXPECT_EQ(rig.check[1042], 1);
    EXPECT_EQ(NodeLines(link)[0], u"");
    EXPECT_EQ(link.cleanOldScript, 1);
    EXPECT_TRUE(rig.Run(link, {}, {{{1100, "Levels\\Next"}}, {1042}}));
    EXPECT_EQ(NodeLines(link)[0], u"Levels\\Next");
    EXPECT_EQ(link.cleanOldScript, 0);
}

TEST(krEditEventRaceTextDialogs, ANullTextBecomesEmptyAtOpeningAndACopyKeepsTheOldText)
{
    SettingsRig rig;
    krEditTextNote note;
    // A new note's text has no data at all, which is different from an empty string.
    EXPECT_EQ(note.text.View().data(), nullptr) << "a new note holds no text";
    // Opening the dialog gives the note an empty text that has data, even when the dialog is
    // cancelled.
    EXPECT_FALSE(rig.Run(note, {1000}, {{{1000, "ignored"}}, {}, ui::kIdCancel}));
    EXPECT_EQ(rig.text[1000], "");
    EXPECT_NE(note.text.View().data(), nullptr);
    EXPECT_TRUE(note.text.IsEmpty());
    EXPECT_TRUE(rig.Run(note, {}, {{{1000, "First\r\nsecond"}}, {}}));
    EXPECT_EQ(NodeLines(note)[0], u"First\r\nsecond");
    // The text note uses the orange selected fill, unlike the other kinds here.
    EXPECT_EQ(note.GetSelectedFillColor(), 0x009BFFu);

    krEditEditorAddVariable add;
    EXPECT_FALSE(rig.Run(add, {1144, 1033, 1034}, {{}, {}, ui::kIdCancel}));
    EXPECT_NE(add.scriptText.View().data(), nullptr);
    EXPECT_EQ(rig.check[1033] + rig.check[1034], 0);
    // A copy taken before the dialog keeps "old()" after OK stores the typed text, and the field
    // opened showing "old()".
    add.scriptText = krString(u"old()");
    const krString shared = add.scriptText;
    EXPECT_TRUE(rig.Run(add, {1144}, {{{1144, "var('Laps', 3)"}}, {1033}}));
    EXPECT_EQ(rig.text[1144], "old()");
    EXPECT_EQ(shared.View(), u"old()");
    EXPECT_EQ(NodeLines(add)[0], u"var('Laps', 3)");
    EXPECT_EQ(add.saveConfig, 1);
    EXPECT_EQ(add.resultMustBeTrue, 0);
    // The second run's dialog opened with 1033 ticked, so clicking only 1034 sets resultMustBeTrue
    // and leaves saveConfig at 1.
    EXPECT_TRUE(rig.Run(add, {}, {{}, {1034}}));
    EXPECT_EQ(add.resultMustBeTrue, 1);
    EXPECT_EQ(add.saveConfig, 1);
}

} // namespace
