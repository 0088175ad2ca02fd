// The mission root: its look and links, and its settings dialog over a
// vehicle folder: the values shown and taken back, the teams rebuilt Red to
// Gold, and what a file may hold that the dialog cannot show kept as it was.
#include "editor/krEditMission.h"
#include "editor/CRelationalEditorDoc.h"
#include "editor/dialogs/krMissionDialog.h"
#include "editor/nodes/krEditFlowNodes.h"
#include "engine/core/base/krClassId.h"
#include "platform/ui/Application.h"
#include "tests/support/krFileTestMount.h"
#include "tests/support/krUiTestDriver.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{

TEST(krEditMission, ANewRootIsADarkRedBoxThatLinksNormallyToAnyNodeButARoot)
{
    krEditMission root;
    EXPECT_EQ(root.GetClassName().View(), u"krEditMission");
    // Like the chopper, the mission root is identified by its run-time kind, the start trigger.
    EXPECT_EQ(root.GetClassId(), ComputeClassId("krStartTrigger"));
    EXPECT_EQ(root.title.View(), u"Mission");
    // kRootRole marks the node as the document's root; a copy made by the factory gets role 0
    // instead.
    EXPECT_EQ(root.nodeRole, krEditMission::kRootRole);
    // The root has a fixed 120×60 size and no text lines, unlike trigger nodes, whose height
    // follows their line count.
    EXPECT_EQ(root.GetSize(), (ui::Size{120, 60}));
    EXPECT_EQ(root.textLines.GetCount(), 0);
    EXPECT_EQ(root.GetFillColor(), 0x000080u);
    EXPECT_EQ(root.GetSelectedFillColor(), 0x0000FFu);

    krEditMission other;
    krEditDummyTrigger relay;
    EXPECT_TRUE(root.CanLinkTo(relay, krLinkKind::Normal));
    // `other` is also a new mission node holding the root role, and the root refuses a Normal link
    // to it.
    EXPECT_FALSE(root.CanLinkTo(other, krLinkKind::Normal));
    for (const int32_t kind : {krLinkKind::Target, krLinkKind::Subject, krLinkKind::Alternate})
        EXPECT_FALSE(root.SupportsLinkKind(kind));
    // Links into the root are accepted from both ends: the relay may link to it, and the root
    // accepts the link from the relay.
    EXPECT_TRUE(relay.CanLinkTo(root, krLinkKind::Normal) && root.CanLinkFrom(relay, krLinkKind::Normal));

    // A copy is an ordinary node with the root's values.
    root.map = krString(u"Maps\\Other.KRW");
    const krEditMissionFactory factory;
    // Clone goes through the factory; it keeps the root's settings, map included, but not its root
    // role.
    std::unique_ptr<krEditNode> copy(factory.Clone(root));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->nodeRole, 0);
    EXPECT_EQ(dynamic_cast<krEditMission&>(*copy).map.View(), u"Maps\\Other.KRW");
}

struct MissionDialogRig
{
    // The mounted folder is the file root the dialog reads vehicles from, and every rig gets its
    // own.
    MountedTestFolder folder;
    ui::Application app;
    UiTestDriver driver{app};

    explicit MissionDialogRig(bool vehicles = true)
    {
        if (!vehicles) return;
        // With vehicles the folder holds three car files with mixed-case extensions; all three are
        // listed, by name without extension.
        std::filesystem::create_directories(folder.Root() / "Vehicles");
        for (const char* file : {"Alpha.KRC", "beta.krc", "Gamma.KRC"})
            std::ofstream(folder.Root() / "Vehicles" / file);
    }

    // Runs the node's dialog: `shown` sees it as it opened, then `button` ends it.
    bool Run(krEditMission& node, const std::function<void(ui::Dialog&)>& change, int32_t button = ui::kIdOk)
    {
        // The handler is queued before ShowSettings opens the modal; it applies `change`, if one
        // is given, and then presses `button`.
        driver.AnswerModal(
            [&](ui::Dialog& dialog)
            {
                if (change) change(dialog);
                driver.ClickControl(dialog, button);
            });
        // The result is whatever ShowSettings returns, which is true only for OK.
        return node.ShowSettings(ui::kNoWindow);
    }
};

// Reads the controls' texts in the order given, so a whole group can be compared in a single
// check.
std::vector<std::string> Texts(const ui::Dialog& dialog, std::initializer_list<int32_t> ids)
{
    std::vector<std::string> texts;
    for (const int32_t id : ids)
        texts.push_back(dialog.GetControl(id)->GetText());
    return texts;
}

// Converts a team's car names to std::u16string so vectors of them can be compared with EXPECT_EQ.
std::vector<std::u16string> Cars(const krMissionTeam& team)
{
    std::vector<std::u16string> cars;
    for (const krString& car : team.cars)
        cars.emplace_back(car.View());
    return cars;
}

TEST(krEditMission, ANewRootsDialogShowsItsDefaultsAndOkWithoutChangesKeepsThem)
{
    MissionDialogRig rig;
    krEditMission root;
    bool looked = false;
    ASSERT_TRUE(rig.Run(
        root,
        [&](ui::Dialog& dialog)
        {
            looked = true;
            EXPECT_EQ(Texts(dialog, {1098, 1099, 1113}),
                      (std::vector<std::string>{"Maps\\World.KRW", "Menu\\Loading.krMenu", "Textures"}));
            EXPECT_EQ(Texts(dialog, {1109, 1112, 1122, 1124}),
                      (std::vector<std::string>{"1", "1", "1", "1"}));
            EXPECT_EQ(dialog.GetControl(1120)->GetCheck(), 1);
            // Entry 2 reads "Equal Class"; the list index equals the stored AI mode, and OK
            // without changes keeps mode 2.
            EXPECT_EQ(dialog.GetControl(1138)->GetCurSel(), 2);
            EXPECT_EQ(dialog.GetControl(1138)->GetItem(2), "Equal Class");
            const ui::Control* red = dialog.GetControl(1118);
            ASSERT_EQ(red->GetCount(), 3);
            EXPECT_EQ(red->GetItem(1), "beta");
            // The car list holds the three files, and none is selected because a new root has no
            // teams.
            EXPECT_EQ(red->GetSelCount(), 0);
        }));
    EXPECT_TRUE(looked);
    // The defaults are compared with a run-time start trigger, so editor and game agree on them.
    const krStartTrigger defaults;
    EXPECT_EQ(root.map.View(), defaults.map.View());
    EXPECT_EQ(root.aiMode, 2);
    EXPECT_EQ(root.playOnce, 1);
    for (const krForcedCar& car : root.forcedCars)
        EXPECT_EQ(car.color, 0);
    // OK with no team block ticked builds no teams at all.
    EXPECT_TRUE(root.teams.empty());
}

TEST(krEditMission, TeamsAreRebuiltRedToGoldAndKeepWhatTheListsCannotShow)
{
    MissionDialogRig rig;
    krEditMission root;
    // Team 1 appears twice, with names 11 and 12, and team 7 belongs to no block in the dialog;
    // "GAMMA" and "Zeta" test spelling and absence in the folder.
    root.teams = {{1, 11, {krString(u"Alpha")}},
                  {7, 70, {krString(u"Alpha")}},
                  {1, 12, {krString(u"GAMMA"), krString(u"Zeta")}},
                  {2, 20, {krString(u"beta")}}};
    // Mode 9 matches no entry in the list, so the selection opens at -1 and OK leaves 9 stored.
    root.aiMode = 9;
    root.forcedCars[0] = {krString(u"Alpha"), INT_MAX};
    ASSERT_TRUE(rig.Run(root,
                        [&](ui::Dialog& dialog)
                        {
                            // The later Blue entry shows; its case-blind match is selected.
                            EXPECT_EQ(dialog.GetControl(1101)->GetText(), "12");
                            // "GAMMA" selects entry 2, "Gamma", despite the different case, while
                            // Alpha, entry 0, stays unselected for this block.
                            EXPECT_TRUE(dialog.GetControl(1090)->GetSel(2));
                            EXPECT_FALSE(dialog.GetControl(1090)->GetSel(0));
                            EXPECT_EQ(dialog.GetControl(1138)->GetCurSel(), -1);
                            // Red ticked with two cars; Green unticked though its list has a selection.
                            rig.driver.ClickControl(dialog, 1033);
                            dialog.GetControl(1118)->SetSel(0, true);
                            dialog.GetControl(1118)->SetSel(1, true);
                            rig.driver.ClickControl(dialog, 1035);
                        }));
    // The result is team 0 from the ticked Red block with two cars, then team 1, then team 7
    // appended; team 2's entry is gone because its block was unticked.
    ASSERT_EQ(root.teams.size(), 3u);
    EXPECT_EQ(root.teams[0].team, 0);
    // The cars follow the list's order and the file names' spelling: Alpha, then beta.
    EXPECT_EQ(Cars(root.teams[0]), (std::vector<std::u16string>{u"Alpha", u"beta"}));
    EXPECT_EQ(root.teams[1].team, 1);
    EXPECT_EQ(root.teams[1].name, 12);
    // "GAMMA" comes back as the listed "Gamma", and "Zeta", which no file matches, is kept after
    // it.
    EXPECT_EQ(Cars(root.teams[1]), (std::vector<std::u16string>{u"Gamma", u"Zeta"}));
    EXPECT_EQ(root.teams[2].team, 7) << "a team the dialog has no block for stays, after the others";
    EXPECT_EQ(root.teams[2].name, 70);
    EXPECT_EQ(root.aiMode, 9) << "no entry chosen keeps the stored mode";
    EXPECT_EQ(root.forcedCars[0].color, INT_MAX - 1) << "shown at the end of the integers, not past it";
}

TEST(krEditMission, OkTakesTheValuesAndCancelLeavesTheNodeAsItWas)
{
    // This rig has no Vehicles folder, so every car list is empty.
    MissionDialogRig rig(false);
    krEditMission root;
    root.teams = {{3, 30, {krString(u"Alpha")}}};
    const auto edit = [&](ui::Dialog& dialog)
    {
        rig.driver.SetControlText(dialog, 1098, "Maps\\Other.KRW");
        // Money accepts a negative value.
        rig.driver.SetControlText(dialog, 1106, "-500");
        rig.driver.SetControlText(dialog, 1110, "Beta");
        rig.driver.SetControlText(dialog, 1112, "4");
        // Choosing entry 4 stores AI mode 4, since the entry index equals the mode.
        rig.driver.SelectItem(dialog, 1138, 4);
        rig.driver.ClickControl(dialog, 1117);
        // Control 1120 opened checked, so this click clears it and playOnce reads 0 after OK; the
        // click on 1117 is what makes multiplay read 1.
        rig.driver.ClickControl(dialog, 1120);
    };
    // Cancel returns false, and map, money and AI mode keep their defaults.
    EXPECT_FALSE(rig.Run(root, edit, ui::kIdCancel));
    EXPECT_EQ(root.map.View(), u"Maps\\World.KRW");
    EXPECT_EQ(root.money, 0);
    EXPECT_EQ(root.aiMode, 2);

    EXPECT_TRUE(rig.Run(root, edit));
    EXPECT_EQ(root.map.View(), u"Maps\\Other.KRW");
    EXPECT_EQ(root.money, -500);
    EXPECT_EQ(root.forcedCars[1].car.View(), u"Beta");
    // The colour field shows the stored value plus one: the default 0 shows as 1, and the typed 4
    // is stored as 3.
    EXPECT_EQ(root.forcedCars[1].color, 3);
    EXPECT_EQ(root.aiMode, 4);
    EXPECT_EQ(root.multiplay, 1);
    EXPECT_EQ(root.playOnce, 0);
    // No vehicle folder: the Gold team's car could not be listed and stays.
    ASSERT_EQ(root.teams.size(), 1u);
    EXPECT_EQ(Cars(root.teams[0]), (std::vector<std::u16string>{u"Alpha"}));
}

TEST(krEditMission, TakenSettingsMarkTheMissionModifiedAndCancelledOnesDoNot)
{
    MissionDialogRig rig(false);
    CRelationalEditorDoc document;
    document.autoDelete = false;
    // A new document creates the root node that OpenSettings is called on.
    ASSERT_TRUE(document.OnNewDocument());
    std::vector<krEditNode*> selected{document.root};
    // Cancel runs before OK because once OK has marked the document modified, a later Cancel could
    // no longer show that it leaves the flag clear.
    for (const int32_t button : {ui::kIdCancel, ui::kIdOk})
    {
        rig.driver.AnswerModal(
            [&](ui::Dialog& dialog)
            {
                rig.driver.SetControlText(dialog, 1106, "-500");
                rig.driver.ClickControl(dialog, button);
            });
        // OpenSettings passes on the dialog's result, true only for OK.
        EXPECT_EQ(document.root->OpenSettings(ui::kNoWindow, selected), button == ui::kIdOk);
        EXPECT_EQ(document.IsModified(), button == ui::kIdOk) << button;
    }
}

} // namespace
