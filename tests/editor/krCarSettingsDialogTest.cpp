// The car settings window over the catalogue: the gear and torque lines, the
// car shown and switched, Save and Close, and no car at all.
#include "editor/dialogs/krCarSettingsDialog.h"
#include "game/cardata/krCarCatalogue.h"
#include "platform/ui/Application.h"
#include "tests/support/krFileTestMount.h"
#include "tests/support/krUiTestDriver.h"
#include "tools/car/CarWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

// ParseCarList splits only on "\r\n" and reads each piece as a float. A piece that does not parse,
// or reads as an overflow, nan or inf, becomes 0, and a trailing "\r\n" or empty text still yields
// a final 0.
TEST(krCarSettingsDialog, ListsReadLineByLineWhateverTheLinesHold)
{
    struct Case
    {
        std::string text;
        std::vector<float> values;
    };
    // In "2.5x" the leading number is kept; " 7\n8" is a single piece whose number stops at the
    // line feed, giving 7.
    const Case cases[] = {
        {"3.000\r\n2.000\r\n1.000", {3.0f, 2.0f, 1.0f}},
        {"100\r\n200\r\n", {100.0f, 200.0f, 0.0f}},
        {"", {0.0f}},
        {"\r\n\r\n", {0.0f, 0.0f, 0.0f}},
        {"abc\r\n2.5x", {0.0f, 2.5f}},
        {"1e40\r\nnan\r\n-inf", {0.0f, 0.0f, 0.0f}},
        {" 7\n8", {7.0f}}, // a bare line feed separates nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseCarList(c.text), c.values) << c.text;
    std::string many;
    // 100000 lines are cut to kMaxCarListValues values.
    for (int i = 0; i < 100000; ++i)
        many += "1\r\n";
    EXPECT_EQ(ParseCarList(many).size(), kMaxCarListValues);
    // FormatCarList writes each value with the given number of decimals, joined by "\r\n" with
    // none after the last. For example, 250.4 at 0 decimals gives "250", and an empty list gives
    // empty text.
    EXPECT_EQ(FormatCarList({3.0f, 2.5f, 0.125f}, 3), "3.000\r\n2.500\r\n0.125");
    EXPECT_EQ(FormatCarList({250.4f, 3000.0f}, 0), "250\r\n3000");
    EXPECT_EQ(FormatCarList({}, 3), "");
}

// Model bytes from the demo model with only the mass changed, so two files differ in the value
// that field 1126 shows.
std::string ModelFile(float mass)
{
    krCarDescription model;
    carfile::FillDemoModel(model);
    model.Mass = mass;
    return carfile::ModelFileBytes(model);
}

TEST(krCarSettingsDialog, SwitchingSavingAndClosingTakeTheValuesIntoTheCarShownFirst)
{
    // The mounted folder starts with no car, so Open builds the window over an empty catalogue.
    MountedTestFolder folder;
    ui::Application app;
    UiTestDriver driver(app);
    {
        // No car: nothing to exchange, nothing to choose or save.
        krCarSettingsDialog* empty = krCarSettingsDialog::Open();
        ASSERT_NE(empty, nullptr);
        EXPECT_FALSE(empty->GetControl(1033)->IsEnabled());
        EXPECT_FALSE(empty->GetControl(1080)->IsEnabled());
        EXPECT_EQ(empty->GetControl(1126)->GetText(), "");
        // Clicking 1081 closes the window, leaving no top-level window.
        driver.ClickControl(*empty, 1081);
    }
    EXPECT_TRUE(app.GetTopLevelWindows().empty());

    folder.Write("Vehicles/Alpha.KRC", ModelFile(1200.0f));
    folder.Write("Vehicles/Beta.KRC", ModelFile(1500.0f));
    krCarSettingsDialog* dialog = krCarSettingsDialog::Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(CarCatalogue().GetCount(), 2);
    // References into the catalogue: the dialog writes into these same entries, so the checks read
    // what it stored.
    krCarDescription& alpha = CarCatalogue().GetEntry(0);
    krCarDescription& beta = CarCatalogue().GetEntry(1);
    EXPECT_EQ(dialog->GetControl(1033)->GetCount(), 2);
    EXPECT_EQ(dialog->GetControl(1126)->GetText(), "1200");
    // Edits to the first car are taken into it when 1033 switches to the second, before 1126 shows
    // the second car's mass.
    driver.SetControlText(*dialog, 1126, "1300");
    driver.SetControlText(*dialog, 1122, "3.000\r\n2.000\r\n1.000");
    driver.SelectItem(*dialog, 1033, 1);
    EXPECT_EQ(alpha.Mass, 1300.0f);
    EXPECT_EQ(alpha.GearRatios, (std::vector<float>{3.0f, 2.0f, 1.0f}));
    EXPECT_EQ(alpha.GearCount, 1);
    EXPECT_EQ(dialog->GetCurrentIndex(), 1);
    EXPECT_EQ(dialog->GetControl(1126)->GetText(), "1500");

    // An empty gear text gives no gear, with a word.
    driver.SetControlText(*dialog, 1122, "");
    // 1109 is checked through the reread TopSpeed, since the click on 1080 writes Beta.KRC.
    driver.SetControlText(*dialog, 1109, "200");
    driver.ClickControl(*dialog, 1080);
    EXPECT_EQ(beta.GearCount, 0);
    EXPECT_TRUE(folder.Printed(u"fewer gear ratios"));
    krCarDescription reread;
    reread.Load(krString(u"Beta.KRC"));
    EXPECT_EQ(reread.TopSpeed, 200.0f);

    // A number that does not parse keeps the car's value, with the exchange's
    // word; switching, Save and Close go on, and the combo box, the current
    // car and the fields stay in step.
    const auto told = [&driver] { return driver.GetMessageBoxes().back().text == "Please enter a number."; };
    // 0.5 in 1100 is taken into RollFriction before the bad mass is met, so fields read earlier
    // keep their new values.
    driver.SetControlText(*dialog, 1100, "0.5");
    driver.SetControlText(*dialog, 1126, "heavy");
    driver.SelectItem(*dialog, 1033, 0);
    EXPECT_TRUE(told());
    EXPECT_EQ(beta.Mass, 1500.0f);
    EXPECT_EQ(beta.RollFriction, 0.5f) << "what came before it is taken";
    EXPECT_EQ(dialog->GetCurrentIndex(), 0);
    EXPECT_EQ(dialog->GetControl(1033)->GetCurSel(), 0);
    EXPECT_EQ(dialog->GetControl(1126)->GetText(), "1300");
    driver.SetControlText(*dialog, 1126, "heavy");
    driver.ClickControl(*dialog, 1080);
    EXPECT_TRUE(told());
    reread.Load(krString(u"Alpha.KRC"));
    EXPECT_EQ(reread.Mass, 1300.0f) << "Save still saves the car as it stands";
    driver.SetControlText(*dialog, 1126, "heavy");
    driver.ClickControl(*dialog, 1081);
    EXPECT_EQ(alpha.Mass, 1300.0f);
    EXPECT_TRUE(app.GetTopLevelWindows().empty()) << "Close still closes";
}

TEST(krCarSettingsDialog, SaveWritesNoFileOutsideTheVehiclesFolder)
{
    MountedTestFolder folder;
    ui::Application app;
    UiTestDriver driver(app);
    folder.Write("Vehicles/Alpha.KRC", ModelFile(1200.0f));
    krCarSettingsDialog* dialog = krCarSettingsDialog::Open();
    ASSERT_NE(dialog, nullptr);
    krCarDescription& car = CarCatalogue().GetEntry(0);
    // Each name would leave the folder through a parent step, a drive, a root, or no name at all;
    // each save prints that the name is no car file name.
    for (const char16_t* name : {u"../Evil", u"..\\Evil", u"C:Evil", u"/Evil", u""})
    {
        car.Name = krString(name);
        driver.ClickControl(*dialog, 1080);
        EXPECT_TRUE(
            folder.Printed(krString::Format(u"Vehicles\\%ls.KRC is no car file name", car.Name).View()))
            << krString(name).ToUtf8();
    }
    // No Evil.KRC lands in the working folder's parent.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path().parent_path() / "Evil.KRC"));
    // Dots that make no folder step stay a name inside the folder.
    car.Name = krString(u"..");
    driver.ClickControl(*dialog, 1080);
    // ".." plus ".KRC" makes the file "...KRC" inside Vehicles.
    EXPECT_TRUE(std::filesystem::exists("Vehicles/...KRC"));
    driver.ClickControl(*dialog, 1081);
}

} // namespace
