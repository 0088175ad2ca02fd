#pragma once
// Stand-in for "Console.krMenu" and "ConsoleLine.krMenu" until the menu system
// reads them from its data files: a panel with the line list (function
// krConsoleLines, line template "ConsoleLine.krMenu") above the input line
// (function krConsoleInput). The functions are looked up by class name when the
// menu is read, as a menu file does. The menu-file stand-in always holds both.
// Delete with krConsoleMenuStandIn.cpp when the menu system lands.
#include "engine/menu/krGameMenuItem.h"

krMenuItemList BuildConsoleMenuStandIn();
krMenuItemList BuildConsoleLineStandIn();

// Asks the item's functions for its text (krMenuText) and shows what they
// answer, as the console's line template does until text buttons are built.
void RefreshMenuItemText(krGameMenuItem& item);
