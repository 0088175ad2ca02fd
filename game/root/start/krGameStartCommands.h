#pragma once
// The script commands that start and steer games: mission loads, single- and
// multiplayer starts from a settings table, level archives, movies, client-only
// script blocks and a few developer tools. Start-up registers them once, with
// or without a window.
#include <cstdint>

class krGameHouse;
class krLuaHost;
struct lua_State;

// Binds the house to the host: the commands reach its root through it.
void RegisterGameStartCommands(krLuaHost& host, krGameHouse& house);

// The settings-table commands (krGameStartSettings.cpp) and the developer tools
// (krGameStartTools.cpp).
int StartSPGame(lua_State* state);
int StartMPGame(lua_State* state);
int PrintWiiLight(lua_State* state);
int VisCams(lua_State* state);
