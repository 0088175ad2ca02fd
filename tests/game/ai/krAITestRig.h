#pragma once
// A session scene whose owner keeps a physics world, with a bare car in it
// (its chassis body made in the world and placed by hand, its chassis box in
// the world with the car's own collision bits) and drivers beside it. The
// configuration variables are put back as they were.
#include "engine/core/config/krVariables.h"
#include "engine/net/krNetSessionStandIn.h"
#include "game/ai/krDriver.h"
#include "tests/support/krBareCar.h"
#include "tests/support/krTestRunningGame.h"
#include "tests/support/krTestWorldOwner.h"

#include <memory>

// A box in the world with its own receiver, the way level geometry is.
struct WorldBox
{
    WorldBox(krPhysicsWorld& world, const krVertex& at, const krVertex& halfExtents, uint32_t category,
             krMessageReceiver* owner = nullptr)
        : geometry(halfExtents)
    {
        geometry.SetCategoryBits(category);
        geometry.SetCollideBits(0);
        geometry.SetStatic();
        geometry.receiver = owner;
        geometry.SetPosition(at);
        geometry.AddToWorld(&world);
    }
    krBoxGeometry geometry;
};

// The running game of the rig: its session scene, physics world and nets.
class AIGame : public TestRunningGame
{
public:
    krNetScene* GetScene() const override { return scene; }
    krPhysicsWorld* GetPhysicsWorld() const override { return world; }
    krLevelNets* GetLevelNets() const override { return nets; }

    krNetScene* scene = nullptr;
    krPhysicsWorld* world = nullptr;
    krLevelNets* nets = nullptr;
};

class AIRig
{
public:
    // threads: the world's collision workers.
    explicit AIRig(int32_t threads = 0) : owner(threads), scene(std::make_unique<krNetScene>())
    {
        game.scene = scene.get();
        game.world = &owner.world;
        scene->SetSceneReceiver(&owner);
        car = NewBareCar();
        scene->AddEntity(car);
        car->settings->ChassisHalfExtents = {1.0f, 0.75f, 2.5f, 0.0f};
        car->chassisBody.Create(&owner.world);
        car->chassisBox.SetHalfExtents(car->settings->ChassisHalfExtents);
        car->chassisBox.SetCategoryBits(0x204);
        car->chassisBox.SetCollideBits(0xA0005);
        car->chassisBox.receiver = car;
        car->chassisBody.SetGeometry(&car->chassisBox);
        car->chassisBox.AddToWorld(&owner.world);
        car->health = 100.0f;
    }
    ~AIRig()
    {
        scene.reset();
        krVariables = savedVariables_;
    }

    // A driver of the car in the scene.
    template <class Driver = krDriver, class... Args> Driver* AddDriver(Args&&... args)
    {
        auto* driver = new Driver(std::forward<Args>(args)...);
        driver->carId = car->GetEntityId();
        scene->AddEntity(driver);
        return driver;
    }

    void Place(const krVertex& at, const krQuaternion& orientation = krQuaternion::Identity,
               const krVertex& velocity = krVertex::Zero)
    {
        car->chassisBody.SetPosition(at);
        car->chassisBody.SetQuaternion(orientation);
        car->chassisBody.SetLinearVelocity(velocity);
    }

    AIGame game;
    TestWorldOwner owner;
    std::unique_ptr<krNetScene> scene;
    krNewCar* car = nullptr;

private:
    krPropertyTable savedVariables_ = krVariables;
};
