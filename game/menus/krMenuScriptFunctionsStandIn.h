#pragma once
// Stand-in for the game menus' script functions until the game menu functions
// are built: loadtheheavyfunctions, which makes the police manager and adds its
// commands, and loadoptions, which loads the option menu functions. Delete with
// krMenuScriptFunctionsStandIn.cpp when the game menu functions land.
class krLuaHost;

// A script registrar (AddScriptRegistrar).
void RegisterMenuScriptFunctions(krLuaHost& host);
