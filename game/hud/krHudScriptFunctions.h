#pragma once
// The HUD's developer script functions: hudrefresh reads every menu of the
// script game's HUD again, printhudstack lists the stack on the console.
class krLuaHost;

void RegisterHudScriptFunctions(krLuaHost& host);
