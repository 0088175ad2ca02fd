// Dialogs with their field tables: what is shown, what is taken, a number that
// does not parse, answers the driver plays, a modal nobody answers, and
// notifications locked out while members are shown.
#include "platform/ui/Dialog.h"
#include "platform/ui/Application.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Services.h"
#include "tests/support/krUiTestDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using ui::ControlKind;

// 1083 is a drop-down list, so it shows only a choice of its entries. 1099 is a plain combo box
// whose typed text is taken. OK is the default button, which Return presses.
const ui::DialogTemplate kSettings = {
    300,
    "Settings",
    {200, 120},
    {
        {1100, ControlKind::Edit, "", {10, 10}, {60, 12}},
        {1101, ControlKind::Edit, "", {10, 25}, {60, 12}},
        {1102, ControlKind::Edit, "", {10, 40}, {60, 12}},
        {1033, ControlKind::CheckBox, "Silent", {10, 55}, {60, 10}, ui::kCsAuto},
        {1083, ControlKind::ComboBox, "", {80, 10}, {60, 80}, ui::kCsDropDownList},
        {1099, ControlKind::ComboBox, "", {80, 25}, {60, 80}},
        {1113, ControlKind::Slider, "", {80, 40}, {60, 12}},
        {ui::kIdOk, ControlKind::PushButton, "OK", {140, 100}, {50, 14}, ui::kCsDefault},
        {ui::kIdCancel, ControlKind::PushButton, "Cancel", {80, 100}, {50, 14}},
    },
};

// Each member is bound to the control of its id. The field kind decides how the text is shown and
// parsed, and nameChanges counts change notifications from the name edit.
class SettingsDialog : public ui::Dialog
{
public:
    SettingsDialog() : ui::Dialog(kSettings)
    {
        // Fields are taken in this order, and one that fails to parse stops the taking, so members
        // listed before it are already changed.
        SetFields({ui::TextField(1100, name), ui::IntegerField(1101, count), ui::NumberField(1102, time),
                   ui::FlagField(1033, silent), ui::ChoiceField(1083, type), ui::ComboTextField(1099, car),
                   ui::SliderField(1113, volume)});
        // The handler counts the user's edits. Notifications are locked out while the dialog shows
        // its members, so opening it adds nothing.
        OnNotify(1100, ui::kEnChange, [this] { ++nameChanges; });
    }

    std::string name;
    int32_t count = 0;
    float time = 0.0f;
    int32_t silent = 0;
    int32_t type = 0;
    std::string car;
    int32_t volume = 0;
    int32_t nameChanges = 0;

protected:
    // The entries must exist before the base call shows the members. Type 2 then selects the third
    // entry, "Bullet", and "BUG" is matched against "Buggy".
    bool OnInitDialog() override
    {
        for (const char* item : {"Fire", "Explosion", "Bullet", "Hit"})
            GetControl(1083)->AddString(item);
        for (const char* item : {"Buggy", "buggy2", "Truck"})
            GetControl(1099)->AddString(item);
        return ui::Dialog::OnInitDialog();
    }
};

// The starting values probe edges: a negative count, a float with no exact binary form, a volume
// of 150 above the slider's range (shown as 100), and "BUG", a prefix of "Buggy" in another case.
struct DialogRig
{
    ui::Application app;
    UiTestDriver driver{app};
    SettingsDialog dialog;

    DialogRig()
    {
        dialog.name = "Gate";
        dialog.count = -12;
        dialog.time = 0.1f;
        dialog.silent = 1;
        dialog.type = 2;
        dialog.car = "BUG";
        dialog.volume = 150;
    }
};

std::string Text(const ui::Dialog& dialog, int32_t id)
{
    return dialog.GetControl(id)->GetText();
}

TEST(UiDialog, OpeningShowsEveryMemberAndOkTakesWhatTheUserChanged)
{
    DialogRig rig;
    // The queued answer runs inside DoModal once the dialog is open, playing the user's part.
    rig.driver.AnswerModal(
        [&rig](ui::Dialog& d)
        {
            EXPECT_EQ(Text(d, 1100), "Gate");
            EXPECT_EQ(Text(d, 1101), "-12");
            EXPECT_EQ(Text(d, 1102), "0.1");
            EXPECT_EQ(d.GetControl(1033)->GetCheck(), 1);
            EXPECT_EQ(Text(d, 1083), "Bullet");
            // The first entry that begins with the text, whatever its case.
            EXPECT_EQ(d.GetControl(1099)->GetCurSel(), 0);
            // A slider keeps to its range.
            EXPECT_EQ(d.GetControl(1113)->GetPos(), 100);
            rig.driver.SetControlText(d, 1100, "Finish");
            // Spaces and a plus sign around the digits still parse, giving 42.
            rig.driver.SetControlText(d, 1101, " +42 ");
            // 1234567 is below 2^24, so the float holds it exactly.
            rig.driver.SetControlText(d, 1102, "1234567");
            // Clicking the auto check box flips it from 1 to 0.
            rig.driver.ClickControl(d, 1033);
            rig.driver.SelectItem(d, 1083, 3);
            // Text that matches no entry is taken as it stands.
            rig.driver.SetControlText(d, 1099, "Typed car");
            rig.driver.SetSliderPos(d, 1113, 30);
            rig.driver.ClickControl(d, ui::kIdOk);
        });
    EXPECT_EQ(rig.dialog.DoModal(), ui::kIdOk);
    EXPECT_EQ(rig.dialog.name, "Finish");
    EXPECT_EQ(rig.dialog.count, 42);
    EXPECT_EQ(rig.dialog.time, 1234567.0f);
    EXPECT_EQ(rig.dialog.silent, 0);
    EXPECT_EQ(rig.dialog.type, 3);
    EXPECT_EQ(rig.dialog.car, "Typed car");
    EXPECT_EQ(rig.dialog.volume, 30);
    // Showing the members was no change of the user's.
    EXPECT_EQ(rig.dialog.nameChanges, 1);
}

// The two answers are used in queue order, one for each DoModal. Neither Cancel nor Escape in an
// edit takes any field, so name stays "Gate".
TEST(UiDialog, CancelAndEscapeLeaveTheMembersAsTheyWere)
{
    DialogRig rig;
    rig.driver.AnswerModal(
        [&rig](ui::Dialog& d)
        {
            rig.driver.SetControlText(d, 1100, "Changed");
            rig.driver.ClickControl(d, ui::kIdCancel);
        });
    rig.driver.AnswerModal(
        [&rig](ui::Dialog& d)
        {
            rig.driver.SetControlText(d, 1100, "Changed");
            rig.driver.Key(*d.GetControl(1100), ui::kVkEscape);
        });
    EXPECT_EQ(rig.dialog.DoModal(), ui::kIdCancel);
    EXPECT_EQ(rig.dialog.DoModal(), ui::kIdCancel);
    EXPECT_EQ(rig.dialog.name, "Gate");
}

// Each text fails its parser: trailing letters, nothing, one past the largest int32, plain
// letters, 1e39 beyond the float range, and nan.
TEST(UiDialog, ANumberThatDoesNotParseKeepsTheDialogOpenWithTheFocusOnIt)
{
    struct Case
    {
        int32_t control;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {1101, "12abc", "Please enter an integer."},      {1101, "", "Please enter an integer."},
        {1101, "2147483648", "Please enter an integer."}, {1102, "abc", "Please enter a number."},
        {1102, "1e39", "Please enter a number."},         {1102, "nan", "Please enter a number."},
    };
    for (const Case& c : cases)
    {
        // A fresh rig for each case means message boxes and members start clean.
        DialogRig rig;
        rig.driver.AnswerModal(
            [&rig, &c](ui::Dialog& d)
            {
                rig.driver.SetControlText(d, c.control, c.text);
                rig.driver.ClickControl(d, ui::kIdOk);
                // The failed OK leaves the dialog open and moves the focus to the control that
                // failed.
                EXPECT_FALSE(d.HasEnded()) << c.text;
                EXPECT_EQ(d.GetFocusControl(), c.control) << c.text;
                rig.driver.SetControlText(d, c.control, "7");
                // Return in the edit acts as OK, and with valid text this second OK ends the
                // dialog.
                rig.driver.Key(*d.GetControl(c.control), ui::kVkReturn);
            });
        EXPECT_EQ(rig.dialog.DoModal(), ui::kIdOk) << c.text;
        // Only the failed OK shows a message box; the second OK shows none.
        ASSERT_EQ(rig.driver.GetMessageBoxes().size(), 1u) << c.text;
        EXPECT_EQ(rig.driver.GetMessageBoxes()[0].text, c.message);
        // Members before the failing one were taken; the failing one only on the second OK.
        EXPECT_EQ(c.control == 1101 ? rig.dialog.count : int32_t(rig.dialog.time), 7) << c.text;
    }
}

// The scripted driver reports each broken expectation to the callback instead of failing the test,
// so the failures can be counted.
TEST(UiDialog, AModalWithoutAnAnswerFailsAtOnceAndIsCancelled)
{
    ui::Application app;
    std::vector<std::string> failures;
    {
        // The driver lives only in this block. Its destruction at the block's end is where the
        // unused message-box answer is reported, as the fourth failure.
        ui::ScriptedDriver driver(app, [&failures](const std::string& what) { failures.push_back(what); });
        SettingsDialog dialog;
        EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_NE(failures[0].find("\"Settings\" opened with no answer"), std::string::npos);
        // An answer that leaves the dialog open fails too.
        driver.AnswerModal([](ui::Dialog&) {});
        EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
        ASSERT_EQ(failures.size(), 2u);
        EXPECT_NE(failures[1].find("left open"), std::string::npos);
        // So does a chooser nobody answers, and an answer nobody asks for.
        EXPECT_EQ(ui::ChooseColor({}), std::nullopt);
        driver.AnswerMessageBox(ui::kIdYes);
    }
    ASSERT_EQ(failures.size(), 4u);
    EXPECT_NE(failures[3].find("never asked for"), std::string::npos);
}

TEST(UiDialog, TheOwnerTakesNoInputWhileItsModalDialogRuns)
{
    ui::Application app;
    std::vector<std::string> failures;
    ui::ScriptedDriver driver(app, [&failures](const std::string& what) { failures.push_back(what); });
    auto* main = new ui::FrameWindow;
    ASSERT_TRUE(main->LoadFrame({"Main", {}, {}}, ui::kWsOverlappedWindow));
    app.SetMainWindow(main);
    SettingsDialog dialog;
    driver.AnswerModal(
        [&](ui::Dialog& d)
        {
            // With no owner given, the dialog takes the application's main window as its owner and
            // disables it while it runs.
            EXPECT_EQ(d.GetOwner(), main->Id());
            EXPECT_FALSE(main->IsEnabled());
            // A click on the disabled owner is reported as the single failure.
            driver.Click(*main, {5, 5});
            d.EndDialog(ui::kIdCancel);
        });
    dialog.DoModal();
    EXPECT_EQ(failures.size(), 1u);
    // Ending the modal dialog enables the owner again.
    EXPECT_TRUE(main->IsEnabled());
    main->DestroyWindow();
}

// Create shows the members at once and needs no queued answer. OK takes the fields and hides the
// dialog, but the window stays created.
TEST(UiDialog, AModelessDialogLivesOnAndEndingItHidesIt)
{
    ui::Application app;
    UiTestDriver driver(app);
    SettingsDialog dialog;
    dialog.name = "Tool";
    ASSERT_TRUE(dialog.Create());
    EXPECT_FALSE(dialog.IsModal());
    EXPECT_EQ(Text(dialog, 1100), "Tool");
    driver.SetControlText(dialog, 1100, "Live");
    EXPECT_EQ(dialog.nameChanges, 1);
    driver.ClickControl(dialog, ui::kIdOk);
    EXPECT_TRUE(dialog.HasEnded());
    EXPECT_FALSE(dialog.IsVisible());
    EXPECT_TRUE(dialog.IsCreated());
    EXPECT_EQ(dialog.name, "Live");
}

TEST(UiDialog, NumbersShowAsTheExchangeFormatsThem)
{
    // Numbers show with six significant digits: 0.1f shows as 0.1, while 1234567 turns into
    // 1.23457e+06.
    EXPECT_EQ(ui::FormatNumber(0.1f), "0.1");
    EXPECT_EQ(ui::FormatNumber(1234567.0f), "1.23457e+06");
    EXPECT_EQ(ui::FormatNumber(-0.5), "-0.5");
    // The smallest int32 is written as -2147483647 - 1 because the literal 2147483648 alone does
    // not fit an int.
    EXPECT_EQ(ui::FormatInteger(-2147483647 - 1), "-2147483648");
    // The parsers accept surrounding whitespace, and a signed zero parses to 0.
    EXPECT_EQ(ui::ParseNumber("\t2.5 "), 2.5f);
    EXPECT_EQ(ui::ParseInteger("-0"), 0);
}

} // namespace
