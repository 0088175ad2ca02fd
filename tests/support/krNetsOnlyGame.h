#pragma once
// The running game of a test that has nothing but the level's car nets, set
// while the object lives. Header-only, so that only the test programs that use
// it link the game.
#include "game/base/krRunningGame.h"

class NetsOnlyGame : public krRunningGame
{
public:
    explicit NetsOnlyGame(krLevelNets* nets) : nets_(nets), previous_(SetRunningGame(this)) {}
    ~NetsOnlyGame() override { SetRunningGame(previous_); }

    bool IsPlayerCar(int32_t) const override { return false; }
    krMessageReceiver* GetPlayerCar(int32_t) const override { return nullptr; }
    krMessageReceiver* GetPlayerDriver(int32_t) const override { return nullptr; }
    krEntityCamera* GetPlayerCamera(int32_t) const override { return nullptr; }
    int32_t FindPlayerByCar(int32_t) const override { return -1; }
    float DistanceToNearestPlayerCamera(const krVertex&) const override { return 0.0f; }
    krPhysicsWorld* GetPhysicsWorld() const override { return nullptr; }
    krShaderParams* GetWorldParams() const override { return nullptr; }
    krNetScene* GetScene() const override { return nullptr; }
    krLevelNets* GetLevelNets() const override { return nets_; }
    const krGameOptions* GetGameOptions() const override { return nullptr; }
    bool IsSinglePlayer() const override { return true; }
    bool OwnsGame() const override { return true; }
    bool IsClient() const override { return false; }
    bool IsServer() const override { return false; }

private:
    krLevelNets* nets_;
    krRunningGame* previous_;
};
