#pragma once
// Stand-in for "Console.krMenu" until the menu system reads it from its data
// file: a panel with the line list (function krConsoleLines, line template
// "ConsoleLine.krMenu") above the input line (function krConsoleInput). The
// functions are looked up by class name when the menu is read, as a menu file
// does. Delete with krConsoleMenuStandIn.cpp when the menu system lands.

// Defines both files in the menu-file stand-in.
void DefineConsoleMenuStandIn();
