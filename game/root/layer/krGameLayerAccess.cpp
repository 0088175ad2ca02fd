/*
 * Gives lower layers of the game two fixed facades over whatever layer the game root currently
 * holds. Each call looks up GameRoot and its gameLayer afresh, so the facades follow a replaced
 * layer and answer null, false or -1 when there is no root or no layer. Each accessor returns the
 * same function-local instance every time.
 */
#include "game/root/layer/krGameLayerAccess.h"

#include "game/root/context/krGameRoot.h"
#include "game/root/layer/krGameLayer.h"

#include <cmath>

namespace
{
krGameLayer* RootLayer()
{
    return GameRoot ? GameRoot->gameLayer.get() : nullptr;
}

class CurrentLayerAccess : public krGameAccess
{
public:
    krShaderParams* GetShaderParams() override
    {
        krGameLayer* layer = RootLayer();
        return layer ? layer->WorldParams : nullptr;
    }
    krScheduler* GetScheduler() override
    {
        krGameLayer* layer = RootLayer();
        return layer ? layer->Scheduler.get() : nullptr;
    }
    krPhysicsWorld* GetPhysicsWorld() override
    {
        krGameLayer* layer = RootLayer();
        return layer ? layer->PhysicsWorld : nullptr;
    }
};
} // namespace

krGameAccess& GameLayerAccess()
{
    // Created on the first call and kept for the program's lifetime; it holds no state of its own.
    static CurrentLayerAccess access;
    return access;
}

namespace
{
class RootGame : public krRunningGame
{
public:
    bool IsPlayerCar(int32_t entityId) const override
    {
        const krGameLayer* layer = RootLayer();
        return layer && layer->IsPlayerCar(entityId);
    }
    krMessageReceiver* GetPlayerCar(int32_t slot) const override
    {
        const krGameLayer* layer = RootLayer();
        return layer ? layer->GetPlayerCar(slot) : nullptr;
    }
    krMessageReceiver* GetPlayerDriver(int32_t slot) const override
    {
        const krGameLayer* layer = RootLayer();
        return layer ? layer->GetPlayerDriver(slot) : nullptr;
    }
    krEntityCamera* GetPlayerCamera(int32_t slot) const override
    {
        const krGameLayer* layer = RootLayer();
        return layer ? layer->GetPlayerCamera(slot) : nullptr;
    }
    int32_t FindPlayerByCar(int32_t entityId) const override
    {
        const krGameLayer* layer = RootLayer();
        return layer ? layer->FindPlayerByCar(entityId) : -1;
    }
    float DistanceToNearestPlayerCamera(const krVertex& point) const override
    {
        const krGameLayer* layer = RootLayer();
        // Without a layer the answer is the root of kNoCameraDistanceSquared, not that squared
        // value itself.
        return layer ? layer->DistanceToNearestPlayerCamera(point) : std::sqrt(kNoCameraDistanceSquared);
    }
    krPhysicsWorld* GetPhysicsWorld() const override
    {
        const krGameLayer* layer = RootLayer();
        return layer ? layer->PhysicsWorld : nullptr;
    }
    krShaderParams* GetWorldParams() const override
    {
        const krGameLayer* layer = RootLayer();
        return layer ? layer->WorldParams : nullptr;
    }
    krLevelNets* GetLevelNets() const override
    {
        const krGameLayer* layer = RootLayer();
        // The nets stay owned by the layer; the pointer is valid only while that layer keeps them.
        return layer ? layer->LevelNets.get() : nullptr;
    }
    // These ask GameRoot itself rather than its layer, so they answer whenever a root exists, even
    // with no layer loaded.
    krNetScene* GetScene() const override { return GameRoot ? GameRoot->GetScene() : nullptr; }
    const krGameOptions* GetGameOptions() const override { return GameRoot ? &GameRoot->gameOptions : nullptr; }
    bool IsSinglePlayer() const override { return GameRoot && GameRoot->IsSinglePlayer(); }
    bool OwnsGame() const override { return GameRoot && GameRoot->OwnsGame(); }
    bool IsClient() const override { return GameRoot && GameRoot->IsClient(); }
    bool IsServer() const override { return GameRoot && GameRoot->IsServer(); }
};
} // namespace

krRunningGame& RootRunningGame()
{
    static RootGame game;
    return game;
}
