#pragma once
// The script global "seek"(seconds): plays the replay of the host's game (see
// krScriptGame.h) to that time; nothing without a replay. Returns no values.
class krLuaHost;

void RegisterReplayScript(krLuaHost& host);
