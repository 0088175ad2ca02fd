/*
 * Answers every engine query with null.
 */
#include "game/root/krGameLayerAccessStandIn.h"

namespace
{

class GameLayerAccess : public krGameAccess
{
public:
    krShaderParams* GetShaderParams() override { return nullptr; }
    krScheduler* GetScheduler() override { return nullptr; }
    krPhysicsWorld* GetPhysicsWorld() override { return nullptr; }
};

} // namespace

krGameAccess& GameLayerAccessStandIn()
{
    // The same function-local instance is returned on each call.
    static GameLayerAccess access;
    return access;
}
