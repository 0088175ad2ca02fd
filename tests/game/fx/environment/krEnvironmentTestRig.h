#pragma once
// A world that draws, over its own game scene, as the running game's world,
// with local player slots the test fills; the environment renderers are
// added by hand. The scene goes before the world, as in the game.
#include "engine/net/krNetScene.h"
#include "engine/net/krSessionField.h"
#include "game/camera/krEntityCamera.h"
#include "game/world/krWorldScene.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krTestRunningGame.h"

#include <cstdint>
#include <memory>
#include <vector>

class EnvironmentTestGame : public TestRunningGame
{
public:
    bool HasGameLayer() const override { return hasLayer; }
    krWorldStepper* GetWorld() const override { return world; }
    int32_t FindPlayerByCamera(const krEntityCamera* camera) const override
    {
        for (size_t slot = 0; slot < cameras.size(); ++slot)
            if (cameras[slot] == camera) return int32_t(slot);
        return -1;
    }
    krMessageReceiver* GetPlayerCar(int32_t slot) const override
    {
        return slot >= 0 && size_t(slot) < cars.size() ? cars[size_t(slot)] : nullptr;
    }

    bool hasLayer = true;
    krWorldStepper* world = nullptr;
    std::vector<const krEntityCamera*> cameras;
    std::vector<krMessageReceiver*> cars;
};

class EnvironmentRig
{
public:
    EnvironmentRig()
    {
        krWorldStepTargets targets;
        targets.sessionScene = [this] { return &scene; };
        targets.gameScene = &gameScene;
        world = std::make_unique<krWorldScene>(game, nullptr, false, targets);
        world->SetUp(false);
        game.world = world.get();
    }

    template <class T> T* Add(std::unique_ptr<T> entity)
    {
        T* added = krAddToScene(scene, std::move(entity));
        scene.FlushPendingAdds();
        return added;
    }

    // One pass of the camera's top-level view, the default style.
    void View(krCamera& camera, int32_t pass = 0)
    {
        const int32_t range[2] = {pass, 1};
        world->RenderPasses(&camera, range, &world->mainVisibleSet);
    }

    std::unique_ptr<krWorldScene> world;
    krNetScene scene;
    krSessionField<krNetScene*> gameScene;
    EnvironmentTestGame game;
};
