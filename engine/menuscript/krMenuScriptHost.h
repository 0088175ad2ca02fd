#pragma once
// The script host the menu functions run their lines on: the program's. Main
// thread only.
class krLuaHost;

// Null while the program has no host, or one that cannot run scripts.
krLuaHost* GetMenuScriptHost();
