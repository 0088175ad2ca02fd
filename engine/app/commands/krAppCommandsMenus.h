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

// PushMenuFile (krMenuPush.h) of "<name>.krMenu" (the suffix is always added)
// onto the target; null without a target.
krGameMenuItem* PushMenuFile(const krString& name, krMenu* target);
