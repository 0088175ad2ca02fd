#pragma once
// What commands reach of the running game's layer through the game root: its
// shader parameters and the scheduler its visual scripts run on. Both are null
// while no game layer exists.
class krScheduler;
class krShaderParams;

krShaderParams* GetGameLayerShaderParams();
krScheduler* GetGameLayerScheduler();
