// Traffic as a player sees it, drawn on the OpenGL backend (llvmpipe without
// a GPU): two cars, one with its wheels turned, and a wreck in front of the
// player's camera, a car behind it; the draws the device recorded and the
// picture matching its golden image.
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/mesh/krMesh.h"
#include "engine/net/krNetScene.h"
#include "game/missions/actions/krTrafficManager.h"
#include "game/traffic/krTrafficModels.h"
#include "tests/game/traffic/krTrafficTestRig.h"
#include "tests/support/krGoldenImage.h"
#include "tests/support/krMeshPixelCanvas.h"

#include <gtest/gtest.h>

namespace
{
constexpr int32_t kTrafficPixelsSize[2] = {160, 120};
constexpr size_t kTrafficPixelsPieces = 6;

// A red body, a pale cabin towards the back and four dark wheels taller than
// they are long, so a turned wheel leans.
std::vector<uint8_t> TrafficPixelsModel()
{
    return meshpixels::ShadedPiecesMesh({{"Body", {0, 14, 0}, {18, 8, 45}},
                                         {"Cabin", {0, 28, 10}, {15, 6, 20}},
                                         {"WHEEL_1", {-21, 10, -28}, {3, 10, 5}},
                                         {"WHEEL_2", {21, 10, -28}, {3, 10, 5}},
                                         {"WHEEL_3", {-21, 10, 28}, {3, 10, 5}},
                                         {"WHEEL_4", {21, 10, 28}, {3, 10, 5}}},
                                        {0xD03030u, 0xE8E8E0u, 0x383838u});
}

void TrafficPixelsRender(krTrafficManager& manager, krCamera* camera)
{
    krRenderContext pass;
    pass.camera = camera;
    pass.pass = 0;
    pass.passBit = 1;
    krSendMessage<krRender>(manager, pass);
}
} // namespace

TEST(TrafficPixels, TwoCarsAndAWreckSeenFromAPlayerCamera)
{
    meshpixels::Canvas canvas(kTrafficPixelsSize[0], kTrafficPixelsSize[1]);
    canvas.PutMesh(u"Traffic.KRM", TrafficPixelsModel());
    meshpixels::CanvasGame<TrafficTestGame> game(
        canvas,
        std::vector<TrafficTestNode>{
            {{0, 0, 0}, {1}}, {{0, 0, -1000}, {2, 3}}, {{1000, 0, -1000}, {0}}, {{-1000, 0, -1000}, {0}}});
    TrafficPoolSizes sizes(u"4", u"2");

    auto camera = std::make_unique<krEntityCamera>(nullptr);
    meshpixels::AimCamera(*camera, {0, 50, -30}, {0.17410813f, 0, 0, 0.98472615f},
                          float(kTrafficPixelsSize[0]) / float(kTrafficPixelsSize[1]));
    canvas.LookThrough(*camera);
    krEntityCamera* player = camera.get();
    game.cameras.push_back(std::move(camera));
    game.cars.push_back(nullptr);

    krNetScene scene;
    auto managerOwned = std::make_unique<krTrafficManager>();
    auto* manager = managerOwned.get();
    manager->context = &game;
    scene.AddEntity(std::move(managerOwned));
    krTrafficModel model;
    krTrafficModelPart& part = model.parts.emplace_back();
    part.mesh = std::make_unique<krMesh>(krString(u"Traffic.KRM"));
    FindTrafficWheels(model, part);
    ASSERT_EQ(part.wheels.size(), 4u);
    ASSERT_TRUE(MeasureTrafficModel(model));
    std::vector<krTrafficModel> models;
    models.push_back(std::move(model));
    krTraffic& traffic = manager->traffic;
    traffic.Build(std::move(models), game.net.get());
    traffic.frameCount = 1;
    manager->active = 1;

    const struct
    {
        krVertex at;
        krVertex heading;
        float wheels;
    } places[] = {
        {{-10, 0, -150}, {0, 0, -1}, 0.6f},
        {{-70, 0, -250}, {1, 0, 0}, 0.0f},
        {{60, 0, -210}, {0, 0, 1}, 0.0f},
        {{0, 0, 400}, {0, 0, -1}, 0.0f},
    };
    ASSERT_FALSE(traffic.network.routes.empty());
    krTrafficRoute& route = traffic.network.routes[0];
    std::vector<krTrafficCar*> cars;
    for (const auto& p : places)
    {
        krTrafficCar* car = traffic.freeCars.back();
        traffic.freeCars.pop_back();
        traffic.PlaceCar(*car, p.at, p.heading, route, route.last);
        car->wheelAngle = p.wheels;
        cars.push_back(car);
    }
    cars[2]->hit = 1;
    traffic.MakeWrecks();
    ASSERT_NE(traffic.activeHead, nullptr);

    krRenderPhaseData frame{};
    krSendMessage<krPreRender>(*manager, frame);
    EXPECT_EQ(cars[0]->visibleMask, 1);
    EXPECT_EQ(cars[1]->visibleMask, 1);
    EXPECT_EQ(cars[3]->visibleMask, 0);
    EXPECT_EQ(part.mesh->GetParent(), &canvas.world);

    // A camera of no player draws the wreck alone, in the same place.
    krCamera other;
    TrafficPixelsRender(*manager, &other);
    EXPECT_EQ(canvas.Draws(), kTrafficPixelsPieces);
    canvas.video->GetDevice()->GetRecorder().Clear();
    TrafficPixelsRender(*manager, player);
    EXPECT_EQ(canvas.Draws(), 3 * kTrafficPixelsPieces);
    EXPECT_EQ(CompareWithGolden(canvas.Finish(), "tests/game/traffic/golden/TrafficSeen.png", 3), "");
}
