// The node settings dialogs as the driver plays their user: what they show,
// what OK takes, a number that does not parse, the lists they fill, and the
// camera dialog's button.
#include "editor/dialogs/krNodeDialogs.h"
#include "game/missions/actions/krCreateCamera.h"
#include "platform/ui/Application.h"
#include "tests/support/krFileTestMount.h"
#include "tests/support/krUiTestDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Each test makes its own application and driver; the driver answers the next modal dialog with
// the lambda given to AnswerModal.
struct DialogUser
{
    ui::Application app;
    UiTestDriver driver{app};
};

// Returns the text of the dialog's control with that id; the control must exist, since the result
// is dereferenced.
std::string Text(const ui::Dialog& dialog, int32_t id)
{
    return dialog.GetControl(id)->GetText();
}

TEST(krNodeDialogs, TheCheckpointDialogShowsItsValuesAndKeepsItselfOpenOnASizeThatIsNoNumber)
{
    DialogUser user;
    krCheckpointDialog dialog;
    dialog.Mesh = "Checkpoint.KRM";
    dialog.Hud = "Checkpoint.KRT";
    dialog.Rotate = 1;
    // A negative size is shown as it is, as "-1", and is not refused when the dialog opens.
    dialog.Size = -1.0f;
    dialog.Time = 0.1f;
    user.driver.AnswerModal(
        [&](ui::Dialog& d)
        {
            // The dialog is built from template resource 293 and titled "Checkpoint".
            EXPECT_EQ(d.GetTemplate().resource, 293);
            EXPECT_EQ(d.GetText(), "Checkpoint");
            EXPECT_EQ(Text(d, 1101), "Checkpoint.KRM");
            EXPECT_EQ(Text(d, 1102), "Checkpoint.KRT");
            EXPECT_EQ(d.GetControl(1034)->GetCheck(), 1);
            EXPECT_EQ(Text(d, 1120), "-1");
            EXPECT_EQ(Text(d, 1164), "0.1");
            user.driver.SetControlText(d, 1103, "Checkpoint.WAV");
            // The size box now holds no number, so OK must leave the dialog open, put the focus on
            // that box and raise one message box.
            user.driver.SetControlText(d, 1120, "big");
            // Clicking 1036 is what the test expects to leave SphereCheckPoint 1 and
            // PlaneCheckPoint 0 after OK.
            user.driver.ClickControl(d, 1036);
            user.driver.ClickControl(d, ui::kIdOk);
            EXPECT_FALSE(d.HasEnded());
            EXPECT_EQ(d.GetFocusControl(), 1120);
            // With a number typed, the second OK ends the dialog and stores 2.5.
            user.driver.SetControlText(d, 1120, "2.5");
            user.driver.ClickControl(d, ui::kIdOk);
        });
    EXPECT_EQ(dialog.DoModal(), ui::kIdOk);
    EXPECT_EQ(dialog.Sound, "Checkpoint.WAV");
    EXPECT_EQ(dialog.Size, 2.5f);
    EXPECT_EQ(dialog.SphereCheckPoint, 1);
    EXPECT_EQ(dialog.PlaneCheckPoint, 0);
    ASSERT_EQ(user.driver.GetMessageBoxes().size(), 1u);
    EXPECT_EQ(user.driver.GetMessageBoxes()[0].text, "Please enter a number.");
}

TEST(krNodeDialogs, TheControlItemDialogListsItsNamesSoThatTheIndexShows)
{
    DialogUser user;
    krControlItemDialog dialog;
    dialog.Item = 2;
    dialog.Action = 1;
    user.driver.AnswerModal(
        [&](ui::Dialog& d)
        {
            // Five names are listed, and Item 2 shows as the name "Weapon", so the stored value is
            // an index into that list.
            EXPECT_EQ(d.GetControl(1083)->GetCount(), 5);
            EXPECT_EQ(Text(d, 1083), "Weapon");
            EXPECT_EQ(Text(d, 1084), "Start");
            // Selecting index 3 and pressing OK stores 3, while the untouched Action keeps 1.
            user.driver.SelectItem(d, 1083, 3);
            user.driver.ClickControl(d, ui::kIdOk);
        });
    EXPECT_EQ(dialog.DoModal(), ui::kIdOk);
    EXPECT_EQ(dialog.Item, 3);
    EXPECT_EQ(dialog.Action, 1);
}

TEST(krNodeDialogs, TheCarTypesAreTheModelFilesAndTheTypeTakesTheFirstEntryThatBeginsWithIt)
{
    MountedTestFolder folder;
    DialogUser user;
    {
        // Without cars the list is empty and the type stays as it was.
        krCreateCarDialog dialog;
        dialog.Type = "Rocket";
        user.driver.AnswerModal([&](ui::Dialog& d) { user.driver.ClickControl(d, ui::kIdOk); });
        EXPECT_EQ(dialog.DoModal(), ui::kIdOk);
        EXPECT_EQ(dialog.Type, "Rocket");
    }
    // Only the .KRC files count, whatever the case of their extension, so Notes.txt gives no entry
    // and three names come back, with Buggy last.
    for (const char* file : {"Vehicles/a.KRC", "Vehicles/A.krc", "Vehicles/Buggy.KRC", "Vehicles/Notes.txt"})
        folder.Write(file, "");
    // One entry per file whatever its case; the two names that differ only in case may come either way.
    const std::vector<std::string> names = CarTypeNames();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[2], "Buggy");
    EXPECT_NE(names[0], names[1]);
    struct Case
    {
        const char* type;
        int32_t shown;
        std::string taken;
    };
    // The prefix is matched without regard to case: "A" selects entry 0 and takes its name, "bug"
    // selects Buggy at 2, and "Truck" matches nothing, shows no selection (-1) and is kept as
    // typed.
    for (const Case& c : {Case{"A", 0, names[0]}, Case{"bug", 2, "Buggy"}, Case{"Truck", -1, "Truck"}})
    {
        krCreateCarDialog dialog;
        dialog.Type = c.type;
        user.driver.AnswerModal(
            [&](ui::Dialog& d)
            {
                EXPECT_EQ(d.GetControl(1099)->GetCurSel(), c.shown) << c.type;
                user.driver.ClickControl(d, ui::kIdOk);
            });
        EXPECT_EQ(dialog.DoModal(), ui::kIdOk);
        EXPECT_EQ(dialog.Type, c.taken);
    }
}

TEST(krNodeDialogs, ComputeVisibilityRebuildsTheKeyFramesWhileTheDialogStaysOpen)
{
    DialogUser user;
    krCreateCamera camera;
    // Gives the camera samples first, so that their emptying by button 3 can be seen.
    camera.samples.GetEntry(5);
    krCreateCameraDialog dialog;
    dialog.camera = &camera;
    dialog.Mode = 2;
    user.driver.AnswerModal(
        [&](ui::Dialog& d)
        {
            user.driver.SetControlText(d, 1101, "7");
            // Button 3 works while the dialog is open: it does not end it, and afterwards the
            // camera has no samples.
            user.driver.ClickControl(d, 3);
            EXPECT_FALSE(d.HasEnded());
            EXPECT_TRUE(camera.samples.entries.empty());
            // Cancel after the rebuild still leaves Mode as it went in.
            user.driver.ClickControl(d, ui::kIdCancel);
        });
    EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
    EXPECT_EQ(dialog.Mode, 2);
}

TEST(krNodeDialogs, AValueWithoutAControlComesBackAsItWentIn)
{
    DialogUser user;
    krCreateSoundDialog dialog;
    // W has no control in this dialog; only X is typed, into 1104.
    dialog.W = 4.5f;
    dialog.X = 1.0f;
    user.driver.AnswerModal(
        [&](ui::Dialog& d)
        {
            user.driver.SetControlText(d, 1104, "2");
            user.driver.ClickControl(d, ui::kIdOk);
        });
    EXPECT_EQ(dialog.DoModal(), ui::kIdOk);
    EXPECT_EQ(dialog.X, 2.0f);
    EXPECT_EQ(dialog.W, 4.5f);
}

} // namespace
