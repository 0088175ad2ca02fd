/*
 * Runs the car settings loader on damaged, oversized and out-of-range car files and checks how it
 * fails: at most one console line per fault, the elements after a bad one still read where the
 * case says so, and completion still runs. Between puts the element under test between a Crashing
 * crash speed of 1 and a Deform multiplier of 7, so those two fields show whether reading went on
 * past it. HostileCases builds the table of cases, and the first test loads each one in a fresh
 * CarFilesRig. The other tests cover a good start before a fault, the file size limit and reading
 * numbers whatever the process's locale.
 */
#include "game/cardata/krCarXmlFile.h"
#include "tests/game/cardata/krCarSettingsTestRig.h"
#include "tests/support/krSourceRoot.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace
{

// A car file of the element under test between two good ones: the crash speed
// before it and the deformation factor after it tell what was still read.
std::string Between(const std::vector<carfile::Element>& elements)
{
    carfile::SettingsFile file;
    file.Add("Crashing", {{"CrashSpeed", "1"}});
    // The elements keep the order given, so an empty list gives just the two marker elements.
    for (const carfile::Element& element : elements)
        file.Add(element.name, element.attributes);
    file.Add("Deform", {{"Mult", "7"}});
    return file.Text();
}

// A file whose only element includes the named file; two of these naming each other make the
// include cycle in HostileCases.
std::string IncludeOf(const std::string& name)
{
    carfile::SettingsFile file;
    file.Add("LocalFile", {{"Name", name}});
    return file.Text();
}

struct Hostile
{
    // Streamed after each failing expectation so the failing case can be told apart.
    std::string name;
    // Written as Vehicles\\Test\\PC.XML, the file the rig loads.
    std::string text;
    // What else the car's folder holds.
    std::vector<std::pair<std::u16string, std::string>> files;
    // The exact number of console lines the load must print; every case here expects 0 or 1.
    int32_t lines;
    // When set, CrashSpeed 1 and DeformMult 7 from Between must both be read; it is false for the
    // texts that are not built by Between.
    bool laterRead;
};

std::vector<Hostile> HostileCases()
{
    carfile::SettingsFile good;
    good.Add("Crashing", {{"CrashSpeed", "1"}}).Add("Wheel", {{"Name", "A"}});
    std::string junk;
    // A fixed pattern, (i * 37 + 11) & 0xFF, so i = 0 gives 11 and i = 1 gives 48; it is the same
    // on every run, so a failure can be reproduced.
    for (int i = 0; i < 512; ++i)
        junk += char((i * 37 + 11) & 0xFF);
    // The 1 MB attribute is the only case that must print nothing. The include cycles A, B, A and
    // A, A must each stop with one line and still read the markers around the include.
    std::vector<Hostile> cases = {
        {"malformed after good elements", carfile::TextThen(good, "<Broken attribute=></Car>"), {}, 1, false},
        {"0 bytes", "", {}, 1, false},
        {"binary junk", junk, {}, 1, false},
        {"a 1 MB attribute", Between({{"Wheel", {{"Name", std::string(1 << 20, 'w')}}}}), {}, 0, true},
        {"an entity bomb", carfile::EntityBomb(), {}, 1, false},
        {"includes A, B, A",
         Between({{"LocalFile", {{"Name", "A.XML"}}}}),
         {{u"Vehicles\\Test\\A.XML", IncludeOf("B.XML")}, {u"Vehicles\\Test\\B.XML", IncludeOf("A.XML")}},
         1,
         true},
        {"includes A, A",
         Between({{"LocalFile", {{"Name", "A.XML"}}}}),
         {{u"Vehicles\\Test\\A.XML", IncludeOf("A.XML")}},
         1,
         true},
        {"a parent step", Between({{"LocalFile", {{"Name", "..\\..\\x"}}}}), {}, 1, true},
        {"a shared file with a drive", Between({{"File", {{"Name", "C:\\x.XML"}}}}), {}, 1, true},
        {"RPM 11000", Between({{"Torque", {{"RPM", "11000"}, {"Value", "5"}}}}), {}, 1, true},
        {"RPM -1000", Between({{"Torque", {{"RPM", "-1000"}, {"Value", "5"}}}}), {}, 1, true},
        {"Gear 7", Between({{"Gear", {{"Index", "7"}, {"Ratio", "5"}}}}), {}, 1, true},
        {"Gear -2", Between({{"Gear", {{"Index", "-2"}, {"Ratio", "5"}}}}), {}, 1, true},
    };
    // Each of these elements appears with no element before it but Crashing. It carries Force, x,
    // Min and HP, so whichever of these it reads is present, and each must give exactly one line.
    for (const char* refining : {"Boost", "Accel", "Brake", "Friction", "Slip", "Steering", "Suspension",
                                 "Body", "Hinge", "Hinge2", "Axis", "Angle", "Limit", "Break", "Destroy"})
        cases.push_back({std::string(refining) + " before its parent",
                         Between({{refining, {{"Force", "5"}, {"x", "1"}, {"Min", "1"}, {"HP", "5"}}}}),
                         {},
                         1,
                         true});
    return cases;
}

TEST(CarSettingsHostile, EachGivesAtMostOneLineAndLaterElementsStillRead)
{
    for (const Hostile& hostile : HostileCases())
    {
        // A new rig for each case, so no files, console lines or configuration variables carry
        // over to the next case.
        CarFilesRig rig;
        rig.Put(u"Vehicles\\Test\\PC.XML", hostile.text);
        for (const auto& [name, bytes] : hostile.files)
            rig.Put(name, bytes);
        const auto car = rig.Load();
        EXPECT_EQ(int32_t(rig.console.Lines().size()), hostile.lines) << hostile.name;
        if (hostile.laterRead)
        {
            EXPECT_EQ(car->CrashSpeed, 1.0f) << hostile.name;
            EXPECT_EQ(car->DeformMult, 7.0f) << hostile.name;
        }
        // Whatever the file, the completion ran and nothing was written out of bounds.
        EXPECT_EQ(car->FakeGears.size(), 1u) << hostile.name;
        // No case writes a valid gear or torque entry, so any nonzero entry means an out-of-range
        // Gear index or RPM was written into the arrays.
        for (const float ratio : car->GearRatio)
            EXPECT_EQ(ratio, 0.0f) << hostile.name;
        for (const float torque : car->Torque)
            EXPECT_EQ(torque, 0.0f) << hostile.name;
    }
}

TEST(CarSettingsHostile, AGoodPartBeforeAFaultStays)
{
    CarFilesRig rig;
    carfile::SettingsFile good;
    good.Add("Crashing", {{"CrashSpeed", "1"}}).Add("Wheel", {{"Name", "A"}});
    rig.Put(u"Vehicles\\Test\\PC.XML", carfile::TextThen(good, "<Broken attribute=></Car>"));
    const auto car = rig.Load();
    EXPECT_EQ(rig.console.Count(u"Car reading error in Vehicles\\Test\\PC.XML"), 1);
    EXPECT_EQ(car->CrashSpeed, 1.0f);
    ASSERT_EQ(car->Wheels.size(), 1u);
    // The file names no damage range, so this one comes from completion.
    EXPECT_EQ(car->DamageRanges.size(), 1u);
}

TEST(CarSettingsHostile, AFileAboveFourMebibytesIsMalformed)
{
    CarFilesRig rig;
    // The two markers plus kMaxCarXmlFileSize spaces put the file just over the limit. The whole
    // file is then refused, so CrashSpeed keeps its constructor default of 200 while completion
    // still adds the fake gear.
    std::string text = Between({});
    text += std::string(size_t(kMaxCarXmlFileSize), ' ');
    rig.Put(u"Vehicles\\Test\\PC.XML", text);
    const auto car = rig.Load();
    EXPECT_EQ(rig.console.Count(u"Car reading error in Vehicles\\Test\\PC.XML"), 1);
    EXPECT_EQ(car->CrashSpeed, 200.0f);
    EXPECT_EQ(car->FakeGears.size(), 1u);
}

// Numbers read as the C library reads them in the "C" locale, whatever the
// process's locale; what is not finite reads 0.
void ExpectNumbersReadInTheCLocale()
{
    CarFilesRig rig;
    carfile::SettingsFile file;
    // nan, 1e40 (out of float range) and -inf are not finite and read 0. 0x10 reads as hexadecimal
    // 16. ContactCFM does not start with anything the C library takes as a number, so it reads 0.
    file.Add("Chassis", {{"Mass", "nan"},
                         {"ContactFriction", "1e40"},
                         {"ContactERP", "0x10"},
                         {"ContactCFM", "\xE2\x88\x92"
                                        "5"},
                         {"ContactFrictionAI", "0.5"},
                         {"CarCarContactFriction", "-inf"}});
    // Count saturates to INT32_MAX instead of wrapping. HP 2,5 stops at the comma and gives 2,
    // which shows a decimal comma is never used.
    file.Add("DamageModel", {{"Count", "99999999999"}, {"HP", "2,5"}});
    // Index 0x1 reads as 1, so the ratio has to land in GearRatio[1].
    file.Add("Gear", {{"Index", "0x1"}, {"Ratio", "2.5"}});
    rig.PutSettings(file);
    const auto car = rig.Load();
    EXPECT_EQ(car->Mass, 0.0f);
    EXPECT_EQ(car->ContactFriction, 0.0f);
    EXPECT_EQ(car->ContactERP, 16.0f);
    EXPECT_EQ(car->ContactCFM, 0.0f);
    EXPECT_EQ(car->ContactFrictionAI, 0.5f);
    EXPECT_EQ(car->CarCarContactFriction, 0.0f);
    EXPECT_EQ(car->DamageModelCount, INT32_MAX);
    EXPECT_EQ(car->HP, 2.0f);
    EXPECT_EQ(car->GearRatio[1], 2.5f);
    EXPECT_TRUE(rig.console.Lines().empty());
}

TEST(CarSettingsHostile, NumbersReadInTheCLocale)
{
    ExpectNumbersReadInTheCLocale();
}

TEST(CarSettingsHostile, NumbersIgnoreACommaLocale)
{
#ifdef RUVEX_TEST_LOCALES
    // Points the C library at the build's own locale data when the build defines it.
    setenv("LOCPATH", krBuildPath("tests/locales").c_str(), 1);
#endif
    // setlocale changes the whole process, so the numeric locale is saved here and put back once
    // the checks have run.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // Going by the skip message, this test locale writes decimals with a comma.
    if (!std::setlocale(LC_NUMERIC, "xx_XX.UTF-8"))
        GTEST_SKIP() << "the decimal-comma test locale is missing";
    ExpectNumbersReadInTheCLocale();
    std::setlocale(LC_NUMERIC, saved.c_str());
    unsetenv("LOCPATH");
}

} // namespace
