/*
 * Tests the car catalogue. ListCarModels collects .KRC files under Vehicles from each mount, and
 * FindCarIndex matches names by a case-sensitive hash, with an optional random fallback. An empty
 * catalogue is scanned again on lookup, but a built one is not. The demo car loads with no console
 * output. CatalogueRig supplies the files and the console.
 */
#include "engine/core/math/krRandom.h"
#include "tests/game/cardata/krCarCatalogueTestRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Builds the file bytes of a demo model under the given name, so each entry is known by that name.
std::string SmallModel(const char16_t* name)
{
    krCarDescription model;
    carfile::FillDemoModel(model);
    model.Name = krString(name);
    return carfile::ModelFileBytes(model);
}

// Catalogue names in entry order.
std::vector<std::u16string> EntryNames()
{
    std::vector<std::u16string> names;
    for (int32_t i = 0; i < CarCatalogue().GetCount(); ++i)
        names.emplace_back(CarCatalogue().GetEntry(i).Name.View());
    return names;
}

TEST(CarCatalogue, EntriesFollowEachMountsCaseInsensitiveOrderAndKeepDuplicates)
{
    CatalogueRig rig;
    // Put in the order b, A, c, so the check below shows the order comes from the listing.
    for (const char16_t* name : {u"b", u"A", u"c"})
        rig.files.Put(u"Vehicles\\" + std::u16string(name) + u".KRC", SmallModel(name));
    ListCarModels();
    // Sorted without regard to letter case within the mount.
    EXPECT_EQ(EntryNames(), (std::vector<std::u16string>{u"A", u"b", u"c"}));

    // A second mount, in front of the first, holds one of the names again.
    ClearCarCatalogueForTests();
    ListedFiles front;
    front.Put(u"Vehicles\\c.KRC", SmallModel(u"c"));
    ListCarModels();
    // The front mount's entries come first, and the repeated c is kept as its own entry.
    EXPECT_EQ(EntryNames(), (std::vector<std::u16string>{u"c", u"A", u"b", u"c"}));
}

TEST(CarCatalogue, FindCarIndexComparesHashesThatHeedCase)
{
    CatalogueRig rig;
    rig.files.Put(u"Vehicles\\x.KRC", SmallModel(u"x"));
    rig.files.Put(u"Vehicles\\y.KRC", SmallModel(u"y"));
    // The two letter cases give different hashes, so a lookup in the other case fails.
    EXPECT_EQ(krString(u"X").HashBytes(), 0xDB5FB40Fu);
    EXPECT_EQ(krString(u"x").HashBytes(), 0xFBFC8229u);
    // With no fallback, a name that matches nothing gives -1.
    EXPECT_EQ(FindCarIndex(krString(u"x"), false), 0);
    EXPECT_EQ(CarCatalogue().GetEntry(0).NameHash, 0xFBFC8229u);
    EXPECT_EQ(FindCarIndex(krString(u"X"), false), -1);

    // The fallback draws from the project's generator, within the catalogue.
    SeedRandom(11);
    // Seeded the same both times, so the fallback is expected to pick the first draw modulo the
    // catalogue's two entries.
    const int32_t expected = RandomInt() % 2;
    SeedRandom(11);
    EXPECT_EQ(FindCarIndex(krString(u"Nobody"), true), expected);
    // Each later fallback stays within the two entries.
    for (int i = 0; i < 20; ++i)
    {
        const int32_t index = FindCarIndex(krString(u"Nobody"), true);
        EXPECT_TRUE(index == 0 || index == 1) << index;
    }
}

TEST(CarCatalogue, AnEmptyCatalogueFindsNothingAndScansAgain)
{
    CatalogueRig rig;
    // Even with the fallback, an empty catalogue gives -1.
    EXPECT_EQ(FindCarIndex(krString(u"Any"), true), -1);
    EXPECT_EQ(FindCarIndex(krString(u"Any"), false), -1);
    rig.files.Put(u"Vehicles\\Any.KRC", SmallModel(u"Any"));
    // The catalogue was empty, so this lookup scans again and finds the new file.
    EXPECT_EQ(FindCarIndex(krString(u"Any"), false), 0);
    // Built: a new file stays unseen.
    rig.files.Put(u"Vehicles\\Late.KRC", SmallModel(u"Late"));
    EXPECT_EQ(FindCarIndex(krString(u"Late"), false), -1);
    EXPECT_EQ(CarCatalogue().GetCount(), 1);
}

TEST(CarCatalogue, TheDemoCarLoadsWithoutALine)
{
    CatalogueRig rig;
    rig.PutCar(carfile::DemoCar());
    krCarDescription& demo = rig.Entry(u"SkarDemo");
    // No console lines means every part of the demo car was read without complaint.
    EXPECT_TRUE(rig.console.Lines().empty());
    ASSERT_EQ(demo.ChassisModels.size(), 1u);
    // Model paths are read as written: backslash separators under the car's own folder.
    EXPECT_EQ(demo.ChassisModels[0].FileName.View(), u"Vehicles\\SkarDemo\\Chassis1.KRM");
    EXPECT_EQ(demo.Skins.size(), 2u);
    EXPECT_EQ(demo.Cameras.size(), 2u);
    EXPECT_EQ(demo.SpecialAction.Type, krSpecialActionRam);
    EXPECT_EQ(demo.Torque.size(), 11u);
}

} // namespace
