#pragma once
// What the shadow cascades reach in tests: a running game with one local
// player, whose camera looks along -z from where the test puts it, and a world
// without rendering over a scene of its own.
#include "engine/net/krNetScene.h"
#include "engine/net/krSessionField.h"
#include "game/camera/krEntityCamera.h"
#include "game/world/krWorldScene.h"
#include "tests/support/krTestRunningGame.h"

#include <memory>

class ShadowTestGame : public TestRunningGame
{
public:
    explicit ShadowTestGame(const krVertex& at)
    {
        camera.position = at;
        camera.SetNearClip(1.0f);
        camera.SetAspect(1.0f);
        camera.Update();
    }
    bool HasGameLayer() const override { return layer; }
    int32_t GetPlayerSlotCount() const override { return players ? 1 : 0; }
    krEntityCamera* GetPlayerCamera(int32_t slot) const override
    {
        return players && slot == 0 ? &camera : nullptr;
    }

    bool layer = true;
    bool players = true;
    mutable krEntityCamera camera{nullptr};
};

struct ShadowTestWorld
{
    ShadowTestWorld()
    {
        krWorldStepTargets targets;
        targets.sessionScene = [this] { return &scene; };
        targets.gameScene = &gameScene;
        world = std::make_unique<krWorldScene>(NoRunningGame(), nullptr, true, targets);
        world->SetUp(true);
    }

    krNetScene scene;
    krSessionField<krNetScene*> gameScene;
    std::unique_ptr<krWorldScene> world;
};
