#pragma once
// Taking elements off a menu's element stack (krMenuLinkStack.cpp), and opening
// a menu on the current menu, for which krMenuStackStandIn.cpp stands in until
// the push-link function is built.
#include "engine/core/base/krString.h"
#include "engine/menu/krMenuMessages.h"

#include <functional>

// Deactivates and removes every entry that is no dialog, then the top entry;
// an empty stack stays as it is.
void PopMenuTop(krMenuElementStack& stack);
// Takes the dialogs read from menu files whose path begins with "Menu\<name>"
// off the stack, silently.
void PopMenuByName(krMenuElementStack& stack, const krString& menuFileName);

// Opens the menu file of that name in the folder Menu on top of the current
// menu's stack. The stand-in only tells the watcher (empty by default).
void OpenMenu(const krString& menuFileName);
using krOpenMenuWatcher = std::function<void(const krString& menuFileName)>;
void SetOpenMenuWatcher(krOpenMenuWatcher watcher);
