#pragma once
// What engine commands reach of the running game: its layer's shader parameters
// and the scheduler its visual scripts run on. The game sets the access at
// start-up; without one, or while no game layer exists, both answer null.
class krScheduler;
class krShaderParams;

class krGameAccess
{
public:
    virtual ~krGameAccess() = default;
    virtual krShaderParams* GetShaderParams() = 0;
    virtual krScheduler* GetScheduler() = 0;
};

// Returns the access it replaces.
krGameAccess* SetGameAccess(krGameAccess* access);
krShaderParams* GetGameShaderParams();
krScheduler* GetGameScheduler();
