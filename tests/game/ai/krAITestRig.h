#pragma once
// A session scene whose owner keeps a physics world, with a bare car in it
// (its chassis body made in the world and placed by hand, its chassis box in
// the world with the car's own collision bits) and drivers beside it. The
// configuration variables are put back as they were.
#include "engine/core/config/krVariables.h"
#include "engine/net/krNetScene.h"
#include "engine/viewray/krViewRay.h"
#include "game/ai/krDriver.h"
#include "game/camera/krEntityCamera.h"
#include "game/roadnets/krLevelNets.h"
#include "tests/game/ai/krAITestNets.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/support/krBareCar.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krTestGameAccess.h"
#include "tests/support/krTestRunningGame.h"
#include "tests/support/krTestWorldOwner.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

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

// One local player of the rig's game.
struct AIPlayerSlot
{
    krEntityCamera* camera = nullptr;
    int32_t car = 0;
    int32_t seat = 0;
    int32_t driver = 0;
};

// The running game of the rig: its session scene, physics world and nets, its
// local players and input device.
class AIGame : public TestRunningGame
{
public:
    krNetScene* GetScene() const override { return scene; }
    krPhysicsWorld* GetPhysicsWorld() const override { return world; }
    krLevelNets* GetLevelNets() const override { return nets; }
    krViewRay* GetViewRay() const override { return &ray; }
    krInput* GetInput() const override { return input; }
    int32_t GetPlayerSlotCount() const override { return int32_t(slots.size()); }
    krEntityCamera* GetPlayerCamera(int32_t slot) const override
    {
        return slot >= 0 && size_t(slot) < slots.size() ? slots[size_t(slot)].camera : nullptr;
    }
    krMessageReceiver* GetPlayerCar(int32_t slot) const override
    {
        return slot >= 0 && size_t(slot) < slots.size() ? krScene::GetEntity(scene, slots[size_t(slot)].car)
                                                        : nullptr;
    }
    std::vector<int32_t> GetPlayerRecordCars() const override { return recordCars; }
    int32_t GetPathRandomizer() const override { return pathRandomizer; }
    bool BindPlayerSlot(int32_t slot, int32_t car, int32_t seat, int32_t driver) override
    {
        if (slot < 0 || size_t(slot) >= slots.size()) return false;
        slots[size_t(slot)] = {slots[size_t(slot)].camera, car, seat, driver};
        return true;
    }
    const std::array<int32_t, 16>* GetPlayerSettings(int32_t player) const override
    {
        return player >= 0 && player < 4 ? &settings[size_t(player)] : nullptr;
    }
    void SetScriptedCamera(krCreateCamera* camera) override
    {
        scriptedCamera = camera;
        ++scriptedCameraSets;
    }

    krNetScene* scene = nullptr;
    krPhysicsWorld* world = nullptr;
    krLevelNets* nets = nullptr;
    mutable krViewRay ray;
    krInput* input = nullptr;
    std::vector<AIPlayerSlot> slots;
    std::array<std::array<int32_t, 16>, 4> settings{};
    krCreateCamera* scriptedCamera = nullptr;
    int32_t scriptedCameraSets = 0;
    // The car of each player record.
    std::vector<int32_t> recordCars;
    int32_t pathRandomizer = 20;
};

// With "ShowAIPath" on: what the driver draws in pass 23, after checking it
// draws nothing in pass 22.
inline std::vector<RecordingLines::Line> AIPathLines(krMessageReceiver& driver, RecordingLines& video)
{
    krVariables.Set(krString(u"ShowAIPath"), krString(u"1"));
    video.lines.clear();
    krRenderContext render;
    render.pass = 22;
    krSendMessage<krRender>(driver, render);
    EXPECT_TRUE(video.lines.empty());
    render.pass = 23;
    krSendMessage<krRender>(driver, render);
    return video.lines;
}

class AIRig
{
public:
    // threads: the world's collision workers.
    explicit AIRig(int32_t threads = 0) : owner(threads), scene(std::make_unique<krNetScene>())
    {
        game.scene = scene.get();
        game.world = &owner.world;
        scene->SetSceneReceiver(&owner);
        car = krAddToScene(*scene, NewBareCar(game));
        krCarInternals::Fields(*car).settings->ChassisHalfExtents = {1.0f, 0.75f, 2.5f, 0.0f};
        krCarInternals::Body(*car).Create(&owner.world);
        krCarInternals::Fields(*car).chassisBox.SetHalfExtents(
            krCarInternals::Fields(*car).settings->ChassisHalfExtents);
        krCarInternals::Fields(*car).chassisBox.SetCategoryBits(0x204);
        krCarInternals::Fields(*car).chassisBox.SetCollideBits(0xA0005);
        krCarInternals::Fields(*car).chassisBox.receiver = car;
        krCarInternals::Body(*car).SetGeometry(&krCarInternals::Fields(*car).chassisBox);
        krCarInternals::Fields(*car).chassisBox.AddToWorld(&owner.world);
        krCarInternals::Condition(*car).health = 100.0f;
    }

    // The level's car net from the records.
    krCarNet& LoadNet(const std::vector<krLevelCarNode>& records)
    {
        net = MakeCarNet(records);
        nets.CarNet = net.get();
        game.nets = &nets;
        return *net;
    }
    ~AIRig()
    {
        scene.reset();
        krVariables = savedVariables_;
    }

    // A driver of the car in the scene.
    template <class Driver = krDriver, class... Args> Driver* AddDriver(Args&&... args)
    {
        auto driverOwned = std::make_unique<Driver>(std::forward<Args>(args)...);
        auto* driver = driverOwned.get();
        driver->carId = car->GetEntityId();
        scene->AddEntity(std::move(driverOwned));
        return driver;
    }

    void Place(const krVertex& at, const krQuaternion& orientation = krQuaternion::Identity,
               const krVertex& velocity = krVertex::Zero)
    {
        krCarInternals::Body(*car).SetPosition(at);
        krCarInternals::Body(*car).SetQuaternion(orientation);
        krCarInternals::Body(*car).SetLinearVelocity(velocity);
    }

    AIGame game;
    TestWorldOwner owner;
    TestGameAccess access{nullptr, nullptr, &owner.world};
    std::unique_ptr<krNetScene> scene;
    krNewCar* car = nullptr;
    krLevelNets nets;
    std::unique_ptr<krCarNet> net;

private:
    krPropertyTable savedVariables_ = krVariables;
};
