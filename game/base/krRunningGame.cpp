#include "game/base/krRunningGame.h"

#include <cmath>
#include <utility>

namespace
{
class NoRunningGame : public krRunningGame
{
public:
    bool IsPlayerCar(int32_t) const override { return false; }
    krMessageReceiver* GetPlayerCar(int32_t) const override { return nullptr; }
    krMessageReceiver* GetPlayerDriver(int32_t) const override { return nullptr; }
    krEntityCamera* GetPlayerCamera(int32_t) const override { return nullptr; }
    int32_t FindPlayerByCar(int32_t) const override { return -1; }
    float DistanceToNearestPlayerCamera(const krVertex&) const override { return std::sqrt(kNoCameraDistanceSquared); }
    krPhysicsWorld* GetPhysicsWorld() const override { return nullptr; }
    krShaderParams* GetWorldParams() const override { return nullptr; }
    krNetScene* GetScene() const override { return nullptr; }
    krLevelNets* GetLevelNets() const override { return nullptr; }
    const krGameOptions* GetGameOptions() const override { return nullptr; }
    bool IsSinglePlayer() const override { return false; }
    bool OwnsGame() const override { return false; }
    bool IsClient() const override { return false; }
    bool IsServer() const override { return false; }
};

NoRunningGame s_noGame;
krRunningGame* s_game = nullptr;
} // namespace

krRunningGame& RunningGame()
{
    return s_game ? *s_game : s_noGame;
}

krRunningGame* SetRunningGame(krRunningGame* game)
{
    return std::exchange(s_game, game);
}
