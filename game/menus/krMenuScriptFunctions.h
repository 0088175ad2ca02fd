#pragma once
// What the game adds to the script for its menus, once at start-up: the
// continue, exit and show-menu functions that menu files name, the fourteen
// global script functions and the table wii_input.
class krLuaHost;

void RegisterMenuScriptFunctions(krLuaHost& host);
