#include "game/root/layer/krGameLayerAccess.h"

#include "game/root/context/krGameRoot.h"
#include "game/root/layer/krGameLayer.h"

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
    static CurrentLayerAccess access;
    return access;
}
