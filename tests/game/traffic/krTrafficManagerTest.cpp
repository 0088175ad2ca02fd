// The mission's traffic manager: its record, when it runs, the pre-cache and
// the car's nearness question; and the model's wheels and box.
#include "game/missions/actions/krTrafficManager.h"
#include "engine/core/base/krClassId.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/net/krNetScene.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/registry/krTriggerClasses.h"
#include "game/traffic/krTrafficModels.h"
#include "tests/game/traffic/krTrafficTestRig.h"
#include "tests/support/krConsoleTestSink.h"
#include "tools/mission/DumpBuilder.h"
#include "tools/mission/MissionWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace
{
std::vector<TrafficTestNode> ManagerLoop()
{
    // The same four-node layout the driving tests use, giving three routes from the origin along
    // -z.
    return {{{0, 0, 0}, {1}}, {{0, 0, -1000}, {2, 3}}, {{1000, 0, -1000}, {0}}, {{-1000, 0, -1000}, {0}}};
}

void ManagerUpdate(krTrafficManager& manager)
{
    // One update of a sixtieth of a second, the step the tests use to tell whether traffic has
    // run.
    krUpdateData step{{1.0f / 60.0f, 60.0f, 1}, 0};
    krSendMessage<krUpdate>(manager, step);
}

void ManagerFire(krTrafficManager& manager)
{
    // The instigator value is never checked by these tests; any value fires the manager.
    int32_t instigator = 5;
    krSendMessage<krTriggerMessage>(manager, instigator);
}
} // namespace

// A dump holding a header and the base part alone loads as a krTrafficManager that is a krTrigger,
// and saving writes back the same bytes, so the record carries nothing beyond the base part.
TEST(krTrafficManager, IsATriggerKindWhoseRecordIsTheBasePartAlone)
{
    RegisterTriggerClasses();
    const auto rows = GetTriggerClassRows();
    const auto row =
        std::find_if(rows.begin(), rows.end(),
                     [](const krTriggerClassRow& r) { return r.classId == krTrafficManager::ClassId; });
    ASSERT_NE(row, rows.end());
    EXPECT_NE(row->factory, nullptr);
    EXPECT_EQ(krTrafficManager::ClassId, ComputeClassId("krTrafficManager"));

    krNetScene scene;
    mission::DumpBuilder dump;
    dump.Header(86, 1).NewObject(0, krTrafficManager::ClassId).BasePart(0);
    krSerializeLoad reader;
    reader.scene = &scene;
    // Every trigger factory is registered so the reader can build the object from its class id.
    for (const krSerializeFactory* factory : GetTriggerFactories())
        reader.AddFactory(*factory);
    krMemoryReadStream in(dump.Bytes(), krString(u"Scripts\\Traffic.krScript"));
    std::vector<int32_t> roots;
    reader.ReadDump(in, roots, 1);
    ASSERT_EQ(roots.size(), 1u);
    auto* manager = dynamic_cast<krTrafficManager*>(scene.GetEntity(roots[0]));
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->IsKindOf(krTrigger::ClassId));
    EXPECT_EQ(mission::SaveMission(scene, roots, false), dump.Bytes());
}

// Before the trigger fires, an update does not run traffic, so frameCount stays 0. On a client,
// firing leaves active at 0 and no car leaves the pool of 20; on the host, one update runs a frame
// and places cars.
TEST(krTrafficManager, RunsOnceFiredAndNeverOnANetworkClient)
{
    for (const bool client : {false, true})
    {
        SCOPED_TRACE(client);
        TrafficTestGame game(ManagerLoop());
        game.client = client;
        TrafficPoolSizes sizes(u"20", u"4");
        krTrafficManager manager;
        manager.context = &game;
        uint8_t unused = 0;
        krSendMessage<krTriggerPreCache>(manager, unused);
        // Test models are set after the pre-cache, so the update after firing has models to place.
        manager.traffic.models = TrafficTestModels();
        ManagerUpdate(manager);
        EXPECT_EQ(manager.traffic.frameCount, 0);
        ManagerFire(manager);
        EXPECT_EQ(manager.active, client ? 0 : 1);
        ManagerUpdate(manager);
        EXPECT_EQ(manager.traffic.frameCount, client ? 0 : 1);
        EXPECT_EQ(manager.traffic.freeCars.size() < 20u, !client);
    }
}

// After a second pre-cache against a different net, the points keep the same storage and the route
// count is unchanged, so the build runs once.
TEST(krTrafficManager, ASecondPreCacheChangesNothing)
{
    TrafficTestGame game(ManagerLoop());
    krTrafficManager manager;
    manager.context = &game;
    uint8_t unused = 0;
    krSendMessage<krTriggerPreCache>(manager, unused);
    ASSERT_TRUE(manager.traffic.IsBuilt());
    const krTrafficRoutePoint* points = manager.traffic.network.points.data();
    const size_t routes = manager.traffic.network.routes.size();
    game.net = MakeTrafficTestNet({{{0, 0, 0}, {1}}, {{5, 0, 0}, {}}});
    // The game's net is pointed at the new layout, so a second build would read different nodes.
    game.nets.TrafficNet = game.net.get();
    krSendMessage<krTriggerPreCache>(manager, unused);
    EXPECT_EQ(manager.traffic.network.points.data(), points);
    EXPECT_EQ(manager.traffic.network.routes.size(), routes);
}

// Find locates the manager through the scene. Before traffic runs, the question answers false
// without printing a Dist: line. Once a car is placed, each answer prints one line: 1 away is
// near, 100 away is not. The second figure, 5.590170, is the length of (2, 1.5, 5), the size given
// to the models.
TEST(krTrafficManager, TheCarAsksItWhetherTrafficIsNear)
{
    TrafficTestGame game(ManagerLoop());
    krNetScene scene;
    auto managerOwned = std::make_unique<krTrafficManager>();
    auto* manager = managerOwned.get();
    manager->context = &game;
    scene.AddEntity(std::move(managerOwned));
    EXPECT_EQ(krTrafficCarQuery::Find(&scene), manager);
    uint8_t unused = 0;
    krSendMessage<krTriggerPreCache>(*manager, unused);
    manager->traffic.models = TrafficTestModels({2.0f, 1.5f, 5.0f});
    {
        ConsoleCapture console;
        EXPECT_FALSE(manager->IsTrafficCarNear({0, 0, -500}));
        EXPECT_EQ(console.Count(u"Dist:"), 0);
    }
    ManagerFire(*manager);
    ManagerUpdate(*manager);
    const krVertex at = manager->traffic.network.routes[0].carsHead->position;
    ConsoleCapture console;
    EXPECT_TRUE(manager->IsTrafficCarNear({at.x + 1.0f, at.y, at.z}));
    EXPECT_FALSE(manager->IsTrafficCarNear({at.x + 100.0f, at.y, at.z}));
    ASSERT_EQ(console.Count(u"Dist:"), 2);
    EXPECT_EQ(console.Lines()[0], u"Dist: 1.000000, 5.590170");
}

// Wheels are picked from the sub-mesh names, and four of the five wheel-like names are kept;
// wheels[2] is the WHEEL_12 sub-mesh. The 0.5 half extent, given only to WHEEL_4, sets the
// circumference to 2π × 0.5.
TEST(TrafficModels, WheelsAreFoundByNameAndBoxesMustBeFinite)
{
    krTrafficModel model;
    krTrafficModelPart& part = model.parts.emplace_back();
    part.mesh = std::make_unique<krMesh>();
    std::vector<krSubMesh>& subMeshes = part.mesh->GetSubMeshes();
    for (const char16_t* name : {u"Body", u"WHEEL_1", u"wheel_2", u"WHEEL_12", u"WHEEL_5", u"WHEEL_4"})
    {
        krSubMesh& subMesh = subMeshes.emplace_back();
        subMesh.name = krString(name);
        subMesh.boxHalfExtents = {0.3f, 0.35f, std::u16string_view(name) == u"WHEEL_4" ? 0.5f : 0.35f};
    }
    FindTrafficWheels(model, part);
    ASSERT_EQ(part.wheels.size(), 4u);
    EXPECT_EQ(part.wheels[2], &subMeshes[3]);
    EXPECT_FLOAT_EQ(model.wheelCircumference, 6.2831855f * 0.5f);
    // An empty mesh's box has no size; a model without components none at all.
    EXPECT_FALSE(MeasureTrafficModel(model));
    krTrafficModel partless;
    EXPECT_FALSE(MeasureTrafficModel(partless));
}
