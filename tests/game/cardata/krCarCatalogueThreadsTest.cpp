#include "tests/game/cardata/krCarCatalogueTestRig.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

// The loading screen's thread and the editor's may ask at once: one builds,
// the other waits and finds the entries.
TEST(CarCatalogueThreads, TwoThreadsBuildTheCatalogueOnce)
{
    CatalogueRig rig;
    krCarDescription model;
    carfile::FillDemoModel(model);
    for (const char16_t* name : {u"One", u"Two", u"Three"})
    {
        model.Name = krString(name);
        // Version 5 says "is old format" once per build.
        rig.files.Put(u"Vehicles\\" + std::u16string(name) + u".KRC", carfile::OldModelFileBytes(model, 5));
    }
    int32_t seen[2] = {};
    std::thread first(
        [&seen]
        {
            ListCarModels();
            seen[0] = CarCatalogue().GetCount();
        });
    std::thread second(
        [&seen]
        {
            ListCarModels();
            seen[1] = CarCatalogue().GetCount();
        });
    first.join();
    second.join();
    EXPECT_EQ(seen[0], 3);
    EXPECT_EQ(seen[1], 3);
    EXPECT_EQ(rig.console.Count(u"is old format"), 3);
}

} // namespace
