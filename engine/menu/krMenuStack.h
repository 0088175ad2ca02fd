#pragma once
// Taking elements off a menu's element stack. Until the menu functions are built,
// krMenuStackStandIn.cpp stands in for it.
#include "engine/core/base/krString.h"
#include "engine/menu/krMenuMessages.h"

#include <functional>

// Closes the top element of the stack; an empty stack stays as it is.
void PopMenuTop(krMenuElementStack& stack);
// Takes the elements read from the menu file of that name in the folder Menu
// off the stack, silently.
void PopMenuByName(krMenuElementStack& stack, const krString& menuFileName);

// Opens the menu file of that name in the folder Menu on top of the current
// menu's stack. The stand-in only tells the watcher (empty by default).
void OpenMenu(const krString& menuFileName);
using krOpenMenuWatcher = std::function<void(const krString& menuFileName)>;
void SetOpenMenuWatcher(krOpenMenuWatcher watcher);
