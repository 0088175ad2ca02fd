#pragma once
// The script global "seek"(seconds): plays the game root's replay to that time;
// nothing without a replay. Returns no values.
class krLuaHost;

void RegisterReplayScript(krLuaHost& host);
