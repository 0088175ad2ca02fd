#pragma once
// The application's script commands: the switches that configure the program
// before and after the engine starts. Each is a plain script global.
class krLuaHost;

// Start-up calls it once, before the engine's commands.
void RegisterAppCommands(krLuaHost& host);
