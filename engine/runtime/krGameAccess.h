#pragma once
// What the engine reaches of the running game: its layer's shader parameters,
// the scheduler its visual scripts run on and its level's physics world. The
// game sets the access at start-up; without one, or while no game layer exists,
// all answer null.
class krPhysicsWorld;
class krScheduler;
class krShaderParams;

class krGameAccess
{
public:
    virtual ~krGameAccess() = default;
    virtual krShaderParams* GetShaderParams() = 0;
    virtual krScheduler* GetScheduler() = 0;
    virtual krPhysicsWorld* GetPhysicsWorld() = 0;
};

// Returns the access it replaces.
krGameAccess* SetGameAccess(krGameAccess* access);
krShaderParams* GetGameShaderParams();
krScheduler* GetGameScheduler();
krPhysicsWorld* GetGamePhysicsWorld();
