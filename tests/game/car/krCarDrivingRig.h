#pragma once
// Cars on a flat ground in the rig's physics world, stepped as the game steps
// them: update, the collision pass, pre-step, the physics step, post-update.
#include "engine/net/krNetScene.h"
#include "engine/physics/krPhysicsGlobals.h"
#include "engine/physics/space/krQuadTreeSpace.h"
#include "engine/physics/world/krTriMeshGeometry.h"
#include "game/base/messages/krDamageMessages.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/car/krCarTestRig.h"
#include "tests/support/krSceneTestEntity.h"

#include <functional>
#include <memory>
#include <vector>

// A receiver for the ground that counts the damage cars do to it.
class GroundOwner : public krMessageReceiver
{
    KR_CLASS(GroundOwner, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<GroundOwner>& messages)
    {
        messages.Handle<krDamageMessage, &GroundOwner::OnDamage>();
    }
    int32_t damaged = 0;

private:
    void OnDamage(krDamageMessageData*) { ++damaged; }
};

class DrivingRig : public CarRig
{
public:
    // multicore: the collision pass runs on four workers.
    explicit DrivingRig(bool multicore = false)
    {
        krVariables.Set(krString(u"PhysicsStep"), krString(u"1"));
        MulticorePhysicsFlag = multicore ? 1 : 0;
        if (multicore) krQuadTreeSpace::SetProcessorCountForTests(4);
        // Centre, then extents: the ground's square.
        const krVertex bounds[2] = {{0.0f, 0.0f, 0.0f, 0.0f}, {256.0f, 0.0f, 256.0f, 0.0f}};
        game.world.CreateSpace(bounds, 6);
        MulticorePhysicsFlag = 0;
        krQuadTreeSpace::SetProcessorCountForTests(0);
        game.world.SetGravity({0.0f, -9.81f, 0.0f, 0.0f});
        groundData_->GetVertices() = {
            {-250, 0, -250, 0}, {250, 0, -250, 0}, {250, 0, 250, 0}, {-250, 0, 250, 0}};
        groundData_->GetIndices() = {{{0, 2, 1}}, {{0, 3, 2}}};
        groundData_->Build();
        ground = std::make_unique<krTriMeshGeometry>(groundData_.get());
        ground->SetCategoryBits(0x1);
        ground->SetCollideBits(0x0);
        ground->SetStatic();
        ground->AddToWorld(&game.world);
        PutCar(TestCar());
    }
    ~DrivingRig()
    {
        scene.reset();
        cars.clear();
        ground->RemoveFromWorld(&game.world);
        ground.reset();
    }

    // A car of the demo's settings in the world, its body at the place.
    krNewCar& AddCar(const krVertex& at)
    {
        cars.push_back(Build());
        krNewCar& car = *cars.back();
        krSendMessage<krSceneAdd>(car, sceneAddWords_);
        return Placed(car, at);
    }
    // The same held by the rig's scene, as a game's session scene holds its
    // cars, which its model joins too; prepare changes the car before it
    // enters the scene.
    krNewCar& AddSceneCar(const krVertex& at, const std::function<void(krNewCar&)>& prepare = {})
    {
        std::unique_ptr<krNewCar> built = Build();
        if (prepare) prepare(*built);
        krNewCar* car = krAddToScene(*scene, std::move(built));
        sceneCars.push_back(car->GetEntityId());
        return Placed(*car, at);
    }

    void Step(int32_t count, float dt = 1.0f / 60.0f)
    {
        for (int32_t n = 0; n < count; ++n)
        {
            const std::vector<krNewCar*> stepped = SteppedCars();
            krUpdateData update{{dt, 1.0f / dt, 1}, n};
            for (krNewCar* car : stepped)
                krSendMessage<krUpdate>(*car, update);
            game.world.Collide();
            krStepData step{dt, 1.0f / dt, 1};
            for (krNewCar* car : stepped)
                krSendMessage<krPreStepUpdate>(*car, step);
            game.world.Step(dt);
            for (krNewCar* car : stepped)
                krSendMessage<krPostUpdate>(*car, step);
            game.world.SendContactForces();
        }
    }

    std::vector<std::unique_ptr<krNewCar>> cars;
    std::unique_ptr<krTriMeshGeometry> ground;
    std::unique_ptr<krNetScene> scene = std::make_unique<krNetScene>();
    // The ids of the scene's cars, stepped after those above; the scene may
    // delete them.
    std::vector<int32_t> sceneCars;

private:
    krNewCar& Placed(krNewCar& car, const krVertex& at)
    {
        krCarInternals::Body(car).SetPosition(at);
        krStepData still{0.0f, 0.0f, 1};
        car.OnPostUpdate(still);
        return car;
    }
    std::vector<krNewCar*> SteppedCars() const
    {
        std::vector<krNewCar*> stepped;
        for (const auto& car : cars)
            stepped.push_back(car.get());
        for (int32_t id : sceneCars)
            if (auto* car = dynamic_cast<krNewCar*>(scene->GetEntity(id))) stepped.push_back(car);
        return stepped;
    }

    std::unique_ptr<krTriMeshData> groundData_ = std::make_unique<krTriMeshData>();
    uint8_t sceneAddWords_ = 0;
};
