#pragma once
// Putting a menu file's elements on top of a menu's element stack.
#include "engine/core/base/krString.h"

class krGameMenuItem;
class krMenu;

// Prints the file name, reads the file (its name as the menu reader takes it,
// extension included) and puts its elements on top of the menu's stack: an
// element already shown is taken off first, the file's elements are told of
// the switch, and the elements shown are deactivated when one of them asks.
// The menu owns the elements. The first element read, or null when the file
// gave none.
krGameMenuItem* PushMenuFile(const krString& fileName, krMenu& menu);
