// The demo's traffic: the demo mission's traffic manager on the demo level,
// pre-cached with the demo car's model and fired as the race start fires it,
// places cars on the traffic road and drives them.
#include "engine/core/scene/krPhaseMessages.h"
#include "game/cardata/krCarCatalogueStore.h"
#include "game/missions/actions/krTrafficManager.h"
#include "tests/game/root/layer/krDemoLevelRig.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

namespace
{
class DemoTrafficCatalogue
{
public:
    DemoTrafficCatalogue() { Clear(); }
    ~DemoTrafficCatalogue() { Clear(); }

private:
    static void Clear()
    {
        krCarCatalogueStore& store = CarCatalogueStore();
        const std::lock_guard<std::mutex> lock(store.build);
        store.count.store(0, std::memory_order_release);
        store.entries.clear();
    }
};
} // namespace

TEST(DemoTraffic, TheRaceStartSetsCarsGoingOnTheTrafficRoad)
{
    DemoLevelRig demo;
    // The catalogue made again with the demo car's model file (the memory
    // files list nothing), and emptied after.
    const DemoTrafficCatalogue catalogue;
    const ListedCarFolders folders({u"SkarDemo.KRC"}, false);
    ASSERT_EQ(demo.MakeGridCars().size(), 8u);
    auto* manager =
        static_cast<krTrafficManager*>(demo.rig.layer->Scene->FindEntityOfClass(krTrafficManager::ClassId));
    ASSERT_NE(manager, nullptr);
    ConsoleCapture console;
    uint8_t unused = 0;
    krSendMessage<krTriggerPreCache>(*manager, unused);
    for (const std::u16string& line : console.Lines())
        ADD_FAILURE() << krString(line.c_str()).ToUtf8();
    const krTraffic& traffic = manager->traffic;
    ASSERT_EQ(traffic.models.size(), 1u);
    EXPECT_GT(traffic.models[0].halfSize.z, 0.0f);
    ASSERT_EQ(traffic.network.routes.size(), 3u);
    int32_t instigator = 0;
    krSendMessage<krTriggerMessage>(*manager, instigator);
    krUpdateData step{{1.0f / 60.0f, 60.0f, 1}, 0};
    krSendMessage<krUpdate>(*manager, step);
    const size_t placed = traffic.cars.size() - traffic.freeCars.size();
    EXPECT_GE(placed, 4u);
    const krTrafficCar* first = traffic.network.routes[0].carsHead;
    ASSERT_NE(first, nullptr);
    const krVertex start = first->position;
    for (int32_t i = 0; i < 60; ++i)
        krSendMessage<krUpdate>(*manager, step);
    // Away from standing, at a tenth of its cruise speed a second squared.
    EXPECT_GT((first->position - start).Length(), 5.0f);
    EXPECT_EQ(traffic.cars.size() - traffic.freeCars.size(), placed);
}
