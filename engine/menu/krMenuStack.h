#pragma once
// Taking elements off a menu's element stack and rearranging it
// (krMenuLinkStack.cpp), and the program's global menu, on which scripts and
// the game open menus.
#include "engine/core/base/krString.h"
#include "engine/menu/krMenuMessages.h"

class krMenu;

// Deactivates and removes every entry that is no dialog, then the top entry;
// an empty stack stays as it is.
void PopMenuTop(krMenuElementStack& stack);
// Takes the dialogs read from menu files whose path begins with "Menu\<name>"
// off the stack, silently.
void PopMenuByName(krMenuElementStack& stack, const krString& menuFileName);
// Exchanges the entries at the two places (below 0 counts as 0); nothing when
// either is not on the stack. Silent.
void SwapMenuStackEntries(krMenuElementStack& stack, int32_t first, int32_t second);
// Empties the stack; the elements keep their state and hear nothing.
void ClearMenuStack(krMenuElementStack& stack);

// The program's global menu, as the application keeps it; null before one
// is made or without an application.
krMenu* GlobalMenu();
using krGlobalMenuSource = krMenu* (*)();
void SetGlobalMenuSource(krGlobalMenuSource source);

// Opens the menu file (its name as the menu reader takes it) on the global
// menu; without one, a console line and nothing more.
void OpenMenu(const krString& menuFileName);
// The console line a menu-stack operation prints when it has no menu to act on.
void ReportNoMenuFor(const krString& menuFileName);
