// Cars built from damaged folders: each is built without a crash; one that
// cannot drive says why in one line and reports itself unusable.
#include "tests/game/car/krCarTestRig.h"
#include "tests/support/krFileTestMount.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace
{
using Damage = std::function<void(carfile::Car&)>;

// Removes every element with that name from the car's PC.XML. When no element matches, the list is
// left as it was.
void RemoveElements(carfile::Car& car, const std::string& name)
{
    std::erase_if(car.files["PC.XML"].elements,
                  [&](const flatxml::Element& element) { return element.name == name; });
}

// Replaces all attributes of the first Wheel element with a single Name, which also drops its
// other attributes. Later wheels are untouched, and nothing changes when the car has no Wheel.
void RenameFirstWheel(carfile::Car& car, const std::string& to)
{
    for (flatxml::Element& element : car.files["PC.XML"].elements)
        if (element.name == "Wheel")
        {
            element.attributes = {{"Name", to}};
            return;
        }
}

// One damage case: the label reported with each failed expectation, the change applied to a fresh
// test car, whether the built car must report itself valid, and the console line it must print
// exactly once.
struct HostileCar
{
    const char* what;
    Damage damage;
    bool usable;
    // A line the build prints once; none when empty.
    const char16_t* line;
};

// Each entry damages the test car in a different way. Removing the chassis model is refused with
// the same "a wheel without radius" line as renaming a wheel to a sub-mesh that does not exist. It
// names Wheel_1, where the renamed case names Nowhere.
const HostileCar kHostileCars[] = {
    {"no settings file", [](carfile::Car& car) { car.files.erase("PC.XML"); }, false,
     u"Car Test cannot be built: no settings file"},
    {"no chassis model", [](carfile::Car& car) { car.archived.erase("Vehicles\\Test\\Chassis1.KRM"); }, false,
     u"Car Test cannot be built: a wheel without radius (Wheel_1)"},
    {"no low-detail model", [](carfile::Car& car) { car.archived.erase("Vehicles\\Test\\Chassis1_LOD.KRM"); },
     true, u""},
    {"no camera files", [](carfile::Car& car) { car.cameras.clear(); }, true, u""},
    {"no shared camera file", [](carfile::Car& car) { car.shared.clear(); }, true, u""},
    {"no skin", [](carfile::Car& car) { RemoveElements(car, "Skin"); }, false,
     u"Car Test cannot be built: no Skin"},
    {"no wheel", [](carfile::Car& car) { RemoveElements(car, "Wheel"); }, false,
     u"Car Test cannot be built: no Wheel"},
    {"a wheel of no sub-mesh", [](carfile::Car& car) { RenameFirstWheel(car, "Nowhere"); }, false,
     u"Car Test cannot be built: a wheel without radius (Nowhere)"},
    {"a fake wheel of wheel 9",
     [](carfile::Car& car) {
         car.files["PC.XML"].Add("FakeWheel", {{"Name", "Bumper"}, {"Ref", "9"}});
     },
     true, u"fake wheel Bumper follows wheel 9"},
    {"a fake wheel of wheel -1",
     [](carfile::Car& car) {
         car.files["PC.XML"].Add("FakeWheel", {{"Name", "Bumper"}, {"Ref", "-1"}});
     },
     true, u"fake wheel Bumper follows wheel -1"},
    {"two billion damage models",
     [](carfile::Car& car) {
         // Out-of-range counts are clamped rather than refused: 2000000000 is taken as 16, and -3
         // is taken as 1, as the expected lines read.
         car.files["PC.XML"].Add("DamageModel", {{"Count", "2000000000"}});
     },
     true, u"DamageModel Count 2000000000 taken as 16"},
    {"no damage models",
     [](carfile::Car& car) {
         car.files["PC.XML"].Add("DamageModel", {{"Count", "-3"}});
     },
     true, u"DamageModel Count -3 taken as 1"},
    // A car of no health would die on its first step and never finish.
    {"HP 0",
     [](carfile::Car& car) {
         // Health must be strictly above 0. Zero, negative and missing HP are all refused, and a
         // missing DamageModel reads as HP 0.
         car.files["PC.XML"].Add("DamageModel", {{"HP", "0"}});
     },
     false, u"Car Test cannot be built: HP 0 in Vehicles\\Test\\PC.XML is not above 0"},
    {"HP below 0",
     [](carfile::Car& car) {
         car.files["PC.XML"].Add("DamageModel", {{"HP", "-5"}});
     },
     false, u"HP -5 in Vehicles\\Test\\PC.XML is not above 0"},
    {"no health given", [](carfile::Car& car) { RemoveElements(car, "DamageModel"); }, false,
     u"HP 0 in Vehicles\\Test\\PC.XML is not above 0"},
};
} // namespace

TEST(NewCarHostile, EachDamagedFolderGivesACarOrARefusal)
{
    // Each entry gets its own rig and car, so console lines and files from one case cannot carry
    // into the next.
    for (const HostileCar& entry : kHostileCars)
    {
        CarRig rig;
        carfile::Car car = TestCar();
        entry.damage(car);
        rig.PutCar(car);
        const auto built = rig.Build();
        EXPECT_EQ(built->IsValid(), entry.usable) << entry.what;
        // A usable car prints no refusal line at all. An unusable one prints exactly one, so a
        // second refusal would also fail the test.
        EXPECT_EQ(rig.console.Count(u"cannot be built"), entry.usable ? 0 : 1) << entry.what;
        // An empty expected line means there is nothing more to check; its first character is then
        // the terminating zero.
        if (*entry.line)
        {
            EXPECT_EQ(rig.console.Count(entry.line), 1) << entry.what;
        }
        // Whatever the files lack, every list the car keeps matches its settings.
        EXPECT_EQ(built->Wheels().size(), built->Settings()->Wheels.size()) << entry.what;
        // Even a refused car keeps its wheel and damage lists the same length as its settings'
        // lists.
        EXPECT_EQ(built->DamageObjects().size(), built->Settings()->DamageObjects.size()) << entry.what;
    }
}

// Writes a broken archive next to the loose test car: one file of three bytes, and one whose first
// four bytes give a count of 16 with only 12 bytes after them.
TEST(NewCarHostile, ABrokenArchiveIsRefusedAndTheLooseFilesServe)
{
    // Too short for a count; sixteen records that the file cannot hold.
    for (const std::string& archive :
         {std::string("KRX"), std::string("\x10\0\0\0", 4) + std::string(12, 'x')})
    {
        MountedTestFolder folder;
        CarRig rig;
        rig.PutCar(TestCar());
        std::filesystem::create_directories(folder.Root() / "KRD" / "Vehicles");
        std::ofstream(folder.Root() / "KRD" / "Vehicles" / "Test.KRX", std::ios::binary) << archive;
        // The mount count is taken before the build. An equal count afterwards shows the refused
        // archive was not left mounted.
        const size_t mounts = krFileSystem::GetMounts().size();
        const auto built = rig.Build();
        // The car is still valid because the loose files put by PutCar serve in place of the
        // broken archive.
        EXPECT_TRUE(built->IsValid()) << archive.size();
        // Exactly two console lines name the archive's path for each broken form.
        EXPECT_EQ(rig.console.Count(u"KRD\\Vehicles\\Test.KRX"), 2) << archive.size();
        EXPECT_EQ(krFileSystem::GetMounts().size(), mounts);
    }
}
