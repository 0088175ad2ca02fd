#pragma once
// Script types and commands that libraries above the engine add to every script
// host. The game registers its registrars at start-up, before the first host is
// made; each host runs them once, after its own types.
class krLuaHost;

using krScriptRegistrar = void (*)(krLuaHost& host);

// Adding a registrar that is already listed does nothing.
void AddScriptRegistrar(krScriptRegistrar registrar);
void RunScriptRegistrars(krLuaHost& host);
