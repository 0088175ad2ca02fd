#pragma once
// The program's root menu and the stack of menu files shown on it.
#include "engine/core/base/krString.h"

class krGameMenuItem;
class krMenu;

// createmenu: replaces the program's current menu (krAppSettings::currentMenu)
// with a new enabled menu of the file (".krMenu" added unless the name ends with
// it). While the menu is built, the archive "KRD\<file>.KRX" is mounted first
// when it exists.
void LoadMenu(const krString& name);

// Reads the menu file "<name>.krMenu" (the suffix is always added) and puts its
// elements on top of the target's element stack, after telling them of the
// switch and deactivating the elements shown when one of them asks. The first
// element read, or null without a target or elements.
krGameMenuItem* PushMenuFile(const krString& name, krMenu* target);
