// The settings dialogs as one table: each opens under its resource and
// caption with its controls; numbers show with "%d" and six significant
// digits and come back only from an OK; a number that is none keeps the
// dialog open; a list without a choice keeps the index; the slider stops at
// its end; members no control shows are carried.
#include "editor/dialogs/krSettingsDialogs.h"
#include "editor/dialogs/krLogicNodeDialogs.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "tests/support/krUiTestDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// One row of the table: a factory for a fresh dialog, the resource id and caption its template
// must carry, and the ids of controls that must exist once it is shown. OK and Cancel are checked
// for every row without being listed here.
struct DialogRow
{
    std::function<std::unique_ptr<ui::Dialog>()> make;
    int32_t resource;
    const char* caption;
    std::vector<int32_t> controls;
};

// Gives each dialog type a factory that fits the row's std::function.
template <class D> std::unique_ptr<ui::Dialog> Make()
{
    return std::make_unique<D>();
}

TEST(krSettingsDialogs, EachOpensUnderItsResourceAndCaptionWithItsControls)
{
    const DialogRow rows[] = {
        {Make<krEndGameDialog>, 221, "Dialog", {1100, 1033, 1034}},
        {Make<krEnterLeaveEventDialog>, 218, "Enter/Leave Event", {1101}},
        {Make<krEntityCacheDialog>, 294, "Dialog", {}},
        {Make<krEntityKilledEventDialog>, 261, "Entity Killed Event", {1110, 1101, 1077}},
        {Make<krFinishDialog>, 295, "Finish", {1119, 1120, 1149}},
        {Make<krGiveItemDialog>, 240, "Give Item", {1083}},
        {Make<krHUDLinkDialog>, 242, "HUD Link", {1111, 1103, 1104, 1105, 1106, 1033, 1101, 1102}},
        {Make<krHurtEntityDialog>, 255, "Hurt Entity", {1033, 1100}},
        {Make<krLoadSkyDialog>,
         286,
         "Load Sky",
         {1097, 1098, 1033, 1150, 1112, 1152, 1113, 1116, 1114, 1115, 1034}},
        {Make<krPlayerCarTriggerDialog>, 309, "Play Music", {1152}},
        {Make<krPlayMusicDialog>, 287, "Play Music", {1097, 1113, 1033}},
        {Make<krRushCreatePlayerDialog>, 296, "Create Rush Player", {1097, 1033, 1034, 1098}},
        {Make<krRushEndGameDialog>, 297, "Rush end game", {1100, 1101, 1102, 1121, 1122}},
        {Make<krScreenImageDialog>,
         235,
         "Screen Image",
         {1100, 1101, 1102, 1103, 1104, 1105, 1106, 1111, 1112, 1033}},
        {Make<krScriptCleanDialog>, 236, "Script Clean", {1042}},
        {Make<krScriptLinkDialog>, 237, "Script Link", {1100, 1042}},
        {Make<krShowModelDialog>, 241, "Show Model", {1100, 1033}},
        {Make<krTriggerTargetDialog>, 288, "Dialog", {1097}},
        {Make<krSpawnTrafficDialog>, 284, "Spawn Traffic", {1100, 1101, 1102, 1103, 1033, 1034, 1036, 1037}},
        {Make<krTextNoteDialog>, 133, "Text note:", {1000}},
        {Make<krTrafficManagerDialog>, 323, "Traffic Manager", {}},
        {Make<krCountTriggerDialog>, 169, "Count Trigger", {1012, 1013, 1081}},
        {Make<krKeyTriggerDialog>, 212, "Dialog", {1084, 1085, 1086, 1087, 1103}},
        {Make<krRandomTriggerDialog>, 213, "Dialog", {1006}},
        {Make<krTimeTriggerDialog>, 166, "Time Trigger", {1011}},
        {Make<krVolumeTriggerDialog>,
         305,
         "Volume Trigger",
         {1085, 1086, 1087, 1104, 1105, 1106, 1107, 1033}},
    };
    ui::Application app;
    UiTestDriver driver(app);
    for (const DialogRow& row : rows)
    {
        // A new dialog for each row, so no member values carry from one row to the next.
        const std::unique_ptr<ui::Dialog> dialog = row.make();
        SCOPED_TRACE(row.caption);
        // The template is read before DoModal, so resource and caption come from construction
        // alone.
        EXPECT_EQ(dialog->GetTemplate().resource, row.resource);
        EXPECT_EQ(dialog->GetTemplate().caption, row.caption);
        std::vector<int32_t> missing;
        // AnswerModal queues a callback that the driver runs once the dialog is shown modally. The
        // callback gathers missing controls and then clicks OK, which is what makes DoModal return
        // kIdOk.
        driver.AnswerModal(
            [&](ui::Dialog& shown)
            {
                for (const int32_t id : row.controls)
                    if (!shown.GetControl(id)) missing.push_back(id);
                for (const int32_t id : {ui::kIdOk, ui::kIdCancel})
                    if (!shown.GetControl(id)) missing.push_back(id);
                driver.ClickControl(shown, ui::kIdOk);
            });
        EXPECT_EQ(dialog->DoModal(), ui::kIdOk);
        // The streamed message is evaluated only when the check fails, so missing[0] is read only
        // when the list has an element.
        EXPECT_TRUE(missing.empty()) << missing.size() << " controls missing, the first " << missing[0];
    }
}

TEST(krSettingsDialogs, NumbersShowInTheirFormsAndOnlyOkTakesWhatWasTyped)
{
    ui::Application app;
    UiTestDriver driver(app);
    // FadeIn and Wait are set so the shown texts cover a short fraction and a value too long for
    // six significant digits: 1234567 shows as 1.23457e+06.
    krScreenImageDialog screen;
    screen.FadeIn = 0.1f;
    screen.Wait = 1234567.0f;
    std::vector<std::string> shown;
    driver.AnswerModal(
        [&](ui::Dialog& dialog)
        {
            for (const int32_t id : {1100, 1101, 1103})
                shown.push_back(dialog.GetControl(id)->GetText());
            // Text typed in 1102 and then cancelled must not reach FadeOut, which stays 0.
            driver.SetControlText(dialog, 1102, "2.5");
            driver.ClickControl(dialog, ui::kIdCancel);
        });
    EXPECT_EQ(screen.DoModal(), ui::kIdCancel);
    // The three texts are read in the order 1100, 1101, 1103.
    EXPECT_EQ(shown, (std::vector<std::string>{"0.1", "1.23457e+06", "1"}));
    EXPECT_EQ(screen.FadeOut, 0.0f);

    krRushEndGameDialog rush;
    // A negative integer shows through "%d" as "-40". The typed count and car name come back only
    // because OK ends this dialog.
    rush.Money = -40;
    driver.AnswerModal(
        [&](ui::Dialog& dialog)
        {
            EXPECT_EQ(dialog.GetControl(1101)->GetText(), "-40");
            driver.SetControlText(dialog, 1102, "12");
            driver.SetControlText(dialog, 1121, "Buggy");
            driver.ClickControl(dialog, ui::kIdOk);
        });
    EXPECT_EQ(rush.DoModal(), ui::kIdOk);
    EXPECT_EQ(rush.Contacts, 12);
    EXPECT_EQ(rush.EarnCar, "Buggy");
}

TEST(krSettingsDialogs, ANumberThatIsNoneKeepsTheDialogOpenInEveryNumericKind)
{
    // Each entry pairs a dialog factory with one numeric control in it.
    struct Field
    {
        std::function<std::unique_ptr<ui::Dialog>()> make;
        int32_t control;
    };
    const Field fields[] = {{Make<krFinishDialog>, 1119},
                            {Make<krFinishDialog>, 1149},
                            {Make<krSpawnTrafficDialog>, 1103},
                            {Make<krTimeTriggerDialog>, 1011},
                            {Make<krHurtEntityDialog>, 1100}};
    // Each typed text must not pass as a number: letters, an exponent past any float, one past the
    // largest 32-bit int, empty, nan, inf and hex. Only 1119 and 1103 are treated as integer
    // fields.
    for (const Field& field : fields)
        for (const char* typed : {"abc", "1e400", "2147483648", "", "nan", "inf", "0x10"})
        {
            // A new application and driver for each try, so an unused queued message box answer
            // cannot leak into the next.
            ui::Application app;
            UiTestDriver driver(app);
            const std::unique_ptr<ui::Dialog> dialog = field.make();
            // A float field takes "2147483648"; an integer field none of these.
            const bool integer = field.control == 1119 || field.control == 1103;
            if (!integer && std::string(typed) == "2147483648") continue;
            bool open = false;
            // The callback types the text, queues OK for the complaint box, clicks OK, records
            // whether the dialog is still running, then cancels. DoModal returning kIdCancel shows
            // that OK did not end it.
            driver.AnswerModal(
                [&](ui::Dialog& shown)
                {
                    driver.SetControlText(shown, field.control, typed);
                    driver.AnswerMessageBox(ui::kIdOk);
                    driver.ClickControl(shown, ui::kIdOk);
                    open = !shown.HasEnded();
                    driver.ClickControl(shown, ui::kIdCancel);
                });
            EXPECT_EQ(dialog->DoModal(), ui::kIdCancel) << field.control << " " << typed;
            EXPECT_TRUE(open) << field.control << " " << typed;
        }
}

TEST(krSettingsDialogs, ListsShowTheirEntriesAndAListWithoutAChoiceKeepsTheIndex)
{
    ui::Application app;
    UiTestDriver driver(app);
    krHurtEntityDialog hurt;
    // Index 2 shows as "Bullet" in 1033, and OK without a new choice hands 2 back.
    hurt.Type = 2;
    driver.AnswerModal(
        [&](ui::Dialog& dialog)
        {
            EXPECT_EQ(dialog.GetControl(1033)->GetText(), "Bullet");
            driver.ClickControl(dialog, ui::kIdOk);
        });
    EXPECT_EQ(hurt.DoModal(), ui::kIdOk);
    EXPECT_EQ(hurt.Type, 2);

    // A stored index past the list selects nothing and comes back unchanged.
    for (const int32_t stored : {9, -1})
    {
        // Both 9 and -1 are tried, an index past the list and one below it.
        krGiveItemDialog give;
        give.items = {"Nothing", "No special", "Boost"};
        give.Item = stored;
        driver.AnswerModal([&](ui::Dialog& dialog) { driver.ClickControl(dialog, ui::kIdOk); });
        EXPECT_EQ(give.DoModal(), ui::kIdOk);
        EXPECT_EQ(give.Item, stored);
    }
    krHUDLinkDialog hud;
    hud.slots = {"Space 1", "Space 2", "Map"};
    hud.operations = {"Increment", "Decrement"};
    // Slot 1 shows the second entry, and choosing entry 2 moves Slot to 2. Operation 7, past the
    // two operations, stays 7.
    hud.Slot = 1;
    hud.Operation = 7;
    driver.AnswerModal(
        [&](ui::Dialog& dialog)
        {
            EXPECT_EQ(dialog.GetControl(1033)->GetText(), "Space 2");
            driver.SelectItem(dialog, 1033, 2);
            driver.ClickControl(dialog, ui::kIdOk);
        });
    EXPECT_EQ(hud.DoModal(), ui::kIdOk);
    EXPECT_EQ(hud.Slot, 2);
    EXPECT_EQ(hud.Operation, 7);
}

TEST(krSettingsDialogs, TheSliderStopsAtItsEndAndTheVolumesHiddenMembersAreCarried)
{
    ui::Application app;
    UiTestDriver driver(app);
    krPlayMusicDialog music;
    // 150 is past the slider's end, so the control holds its top and OK hands back 100.
    music.Volume = 150;
    driver.AnswerModal([&](ui::Dialog& dialog) { driver.ClickControl(dialog, ui::kIdOk); });
    EXPECT_EQ(music.DoModal(), ui::kIdOk);
    EXPECT_EQ(music.Volume, 100);

    krVolumeTriggerDialog volume;
    // After a click on 1086 and 12 typed in 1107, only Radius changes; VolumeType 3 and PositionW,
    // which no control shows, come back as they were.
    volume.VolumeType = 3;
    volume.PositionW = -7.5f;
    volume.Radius = 10.0f;
    driver.AnswerModal(
        [&](ui::Dialog& dialog)
        {
            driver.ClickControl(dialog, 1086);
            driver.SetControlText(dialog, 1107, "12");
            driver.ClickControl(dialog, ui::kIdOk);
        });
    EXPECT_EQ(volume.DoModal(), ui::kIdOk);
    EXPECT_EQ(volume.VolumeType, 3);
    EXPECT_EQ(volume.PositionW, -7.5f);
    EXPECT_EQ(volume.Radius, 12.0f);
}

} // namespace
