#pragma once
// Script types and commands that libraries above the engine add to every script
// host. The game registers its registrars at start-up, before the first host is
// made; each host runs them once, after its own types.
class krLuaHost;

using krScriptRegistrar = void (*)(krLuaHost& host);

// Adding a registrar that is already listed does nothing.
void AddScriptRegistrar(krScriptRegistrar registrar);
void RunScriptRegistrars(krLuaHost& host);

// The value types of the engine that every script has: ruvex.vector,
// ruvex.color, ruvex.texture, ruvex.menuitem, ruvex.menutemplate and ruvex.File,
// registered in that order with their constructor globals, before the
// registrars run. Defined with the types (engine/app/scripttypes/).
void RegisterScriptValueTypes(krLuaHost& host);
