// A car driving into destroyable objects on the rig's ground: a whole one
// neither stops nor turns it, whatever its hit points, while an ordinary
// object of the same shape stops it; the debris of a broken one is pushed
// along and does not push back, and the demo's HUD script hears what it was
// worth.
#include "engine/app/lua/krLuaHost.h"
#include "game/car/script/krCarScriptTypes.h"
#include "game/world/objects/krDestroyableObject.h"
#include "game/world/objects/krWorldMesh.h"
#include "tests/game/car/krCarDrivingRig.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krSourceRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

namespace
{
krPropertyTable ObjectParametersOf(std::initializer_list<std::pair<const char16_t*, const char16_t*>> entries)
{
    krPropertyTable table;
    for (const auto& [name, value] : entries)
        table.Set(krString(name), krString(value));
    return table;
}

// A wall 10 wide, 20 high and 1 deep across the car's way at z 12; its
// destroyed look is one box of the same size that flies off.
struct WallRig
{
    WallRig()
    {
        const krVertex half{5.0f, 10.0f, 0.5f, 0.0f};
        std::vector<krVertex>& corners = mesh.triangles->GetVertices();
        for (int i = 0; i < 8; ++i)
            corners.push_back(
                {i & 1 ? half.x : -half.x, i & 2 ? 2.0f * half.y : 0.0f, i & 4 ? half.z : -half.z, 0.0f});
        // Outward faces; corner i has x from bit 0, y from bit 1, z from bit 2.
        mesh.triangles->GetIndices() = {{{0, 2, 1}}, {{1, 2, 3}}, {{4, 5, 6}}, {{5, 7, 6}},
                                        {{0, 4, 2}}, {{2, 4, 6}}, {{1, 3, 5}}, {{3, 7, 5}},
                                        {{0, 1, 4}}, {{1, 5, 4}}, {{2, 6, 3}}, {{3, 6, 7}}};
        mesh.triangles->Build();
        krWorldMeshNode node;
        node.name = krString(u"Wall");
        node.localTransform.m[1][3] = half.y;
        node.boxCentre = {0.0f, half.y, 0.0f, 0.0f};
        node.boxHalfSize = half;
        node.parameters.Set(krString(u"Mass"), krString(u"50"));
        mesh.variants.resize(2);
        for (krWorldMeshVariant& variant : mesh.variants)
            variant.push_back({node});
        place.m[2][3] = 12.0f;
    }

    // The object on the mesh with its collision in the rig's world.
    template <class T> std::unique_ptr<T> Place(DrivingRig& rig, const krPropertyTable& parameters)
    {
        auto object = std::make_unique<T>();
        object->game = &rig.game;
        object->transform = &place;
        object->mesh = &mesh;
        object->ReadParameters(parameters);
        krTriMeshGeometry& geometry = object->collisionGeometry;
        geometry.SetData(mesh.triangles);
        geometry.SetCategoryBits(1);
        geometry.SetCollideBits(0);
        geometry.receiver = object.get();
        geometry.SetTransform(place);
        geometry.SetStatic();
        rig.game.world.AddGeometry(&geometry);
        return object;
    }

    krWorldMesh mesh;
    krMatrix34 place = krMatrix34::Identity;
};

// The car at 20 units a second along +z, rolling freely, stepped for 1.5 s.
krNewCar& Launch(DrivingRig& rig)
{
    krNewCar& car = rig.AddCar({0.0f, 0.7f, 0.0f, 0.0f});
    krCarInternals::Inputs(car).controls.Brake = 0.0f;
    krCarInternals::Body(car).SetLinearVelocity({0.0f, 0.0f, 20.0f, 0.0f});
    return car;
}

void StepWith(DrivingRig& rig, krMessageReceiver& object)
{
    for (int step = 0; step < 90; ++step)
    {
        rig.Step(1);
        krUpdateData update{{1.0f / 60.0f, 60.0f, 1}, step};
        krSendMessage<krUpdate>(object, update);
    }
}

TEST(CarWorldObjects, AWholeDestroyableNeitherStopsNorTurnsACar)
{
    DrivingRig rig;
    WallRig wall;
    // Hit points no car's hits use up.
    auto object = wall.Place<krDestroyableObject>(rig, ObjectParametersOf({{u"HP", u"1e9"}}));
    krNewCar& car = Launch(rig);
    StepWith(rig, *object);
    EXPECT_FALSE(object->IsDestroyed());
    EXPECT_LT(object->hitPoints, 1e9f) << "the car's hits did damage it";
    const krVertex at = car.Body().GetPosition();
    EXPECT_GT(at.z, 20.0f) << "through the wall";
    EXPECT_LT(std::fabs(at.x), 0.5f);
    EXPECT_GT(car.Body().GetLinearVelocity().z, 15.0f);
}

TEST(CarWorldObjects, AnOrdinaryObjectOfTheSameShapeStopsIt)
{
    DrivingRig rig;
    WallRig wall;
    auto object = wall.Place<krWorldObject>(rig, {});
    krNewCar& car = Launch(rig);
    StepWith(rig, *object);
    EXPECT_LT(car.Body().GetLinearVelocity().z, 5.0f);
}

TEST(CarWorldObjects, DebrisIsPushedAlongAndDoesNotPushBackAndTheDemoHearsTheValue)
{
    krLuaHost host{size_t(8) << 20};
    scriptHost = &host;
    RegisterCarScriptType(host);
    std::ifstream file(krSourcePath("demo/data/Scripts/DemoHud.lua"));
    std::stringstream script;
    script << file.rdbuf();
    host.RunUtf8(0, script.str().c_str());
    ConsoleCapture console;
    DrivingRig rig;
    WallRig wall;
    auto object =
        wall.Place<krDestroyableObject>(rig, ObjectParametersOf({{u"HP", u"10"}, {u"Cost", u"25"}}));
    krNewCar& car = Launch(rig);
    StepWith(rig, *object);
    scriptHost = nullptr;
    // The test car's files give it no type.
    EXPECT_EQ(console.Count(u"Demo:  destroyed an object worth 25"), 1);
    ASSERT_TRUE(object->IsDestroyed());
    ASSERT_EQ(object->debrisPieces.size(), 1u);
    EXPECT_GT(object->debrisPieces[0].transform.m[2][3], 14.0f) << "pushed along";
    EXPECT_GT(car.Body().GetLinearVelocity().z, 15.0f) << "not pushed back";
}
} // namespace
