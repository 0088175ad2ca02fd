#include "game/root/krGameLayerAccessStandIn.h"

namespace
{
class GameLayerAccess : public krGameAccess
{
public:
    krShaderParams* GetShaderParams() override { return shaderParams; }
    krScheduler* GetScheduler() override { return scheduler; }
    krPhysicsWorld* GetPhysicsWorld() override { return physicsWorld; }

    krShaderParams* shaderParams = nullptr;
    krScheduler* scheduler = nullptr;
    krPhysicsWorld* physicsWorld = nullptr;
};

GameLayerAccess s_access;
} // namespace

krGameAccess& GameLayerAccessStandIn()
{
    return s_access;
}

void SetGameLayerAccessStandIn(krShaderParams* shaderParams, krScheduler* scheduler)
{
    s_access.shaderParams = shaderParams;
    s_access.scheduler = scheduler;
}

void SetGamePhysicsWorldStandIn(krPhysicsWorld* world)
{
    s_access.physicsWorld = world;
}
