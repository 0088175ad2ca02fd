#pragma once
// Whether one of the menu scripts' menus is open: they keep the global
// "ActiveMenu" set while one is, and keys then belong to it. Read from the
// script state's globals as stored; no chunk runs. A host without a state has
// no menu open.
class krLuaHost;

bool IsScriptMenuOpen(const krLuaHost* host);
