#pragma once
// The application's script commands: the switches that configure the program
// before and after the engine starts, the configuration variables, the
// single-instance check, the menu stack, visual scripts, menu-item properties
// and key bindings. Each is a plain script global, so the console reaches it too.
class krLuaHost;
struct krMatrix34;

// Start-up calls it once, before the engine's commands. It builds the key-name
// table on its first call, registers every command, then the car and character
// script types. A host is set up once: later calls for it return at once.
void RegisterAppCommands(krLuaHost& host);

// The visual scripts' "ObjectContext": always the identity transform.
void GetObjectContext(const void* unused, krMatrix34& context);
