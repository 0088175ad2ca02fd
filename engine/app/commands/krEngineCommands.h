#pragma once
// The engine's own script commands: debug overlays, time scale, sleep time,
// console control, extra log consoles, screenshots, resource folders and a few
// queries. Scripts call them, and so does the user through the in-game console,
// which passes every argument as a string: numeric arguments accept numeric text.
class krLuaHost;

// Registers the commands as script globals, once at start-up after the
// application's commands.
void RegisterEngineCommands(krLuaHost& host);
