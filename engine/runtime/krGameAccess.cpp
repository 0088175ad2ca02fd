/*
 * One file-level pointer holds the game's access; each getter forwards to it or returns null when
 * unset, and setting returns the previous pointer.
 */
#include "engine/runtime/krGameAccess.h"

#include <utility>

namespace
{
krGameAccess* s_access = nullptr;
}

krGameAccess* SetGameAccess(krGameAccess* access)
{
    return std::exchange(s_access, access);
}

krShaderParams* GetGameShaderParams()
{
    return s_access ? s_access->GetShaderParams() : nullptr;
}

krScheduler* GetGameScheduler()
{
    return s_access ? s_access->GetScheduler() : nullptr;
}

krPhysicsWorld* GetGamePhysicsWorld()
{
    return s_access ? s_access->GetPhysicsWorld() : nullptr;
}
