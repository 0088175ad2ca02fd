/*
 * Each getter reads CurrentGameLayer at the moment it is called, so its answer follows whichever
 * layer is current and turns null once there is none.
 */
#include "game/root/krGameLayerAccess.h"

#include "game/root/krGameLayer.h"

namespace
{
class CurrentLayerAccess : public krGameAccess
{
public:
    krShaderParams* GetShaderParams() override
    {
        return CurrentGameLayer ? CurrentGameLayer->WorldParams : nullptr;
    }
    krScheduler* GetScheduler() override
    {
        return CurrentGameLayer ? CurrentGameLayer->Scheduler.get() : nullptr;
    }
    krPhysicsWorld* GetPhysicsWorld() override
    {
        return CurrentGameLayer ? CurrentGameLayer->PhysicsWorld : nullptr;
    }
};
} // namespace

krGameAccess& GameLayerAccess()
{
    // One instance, made on the first call, serves every caller.
    static CurrentLayerAccess access;
    return access;
}
