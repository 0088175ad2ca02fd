#pragma once
// Putting a menu file's elements on top of a menu's element stack.
#include "engine/core/base/krString.h"

class krGameMenuItem;
class krMenu;

// How a push reads and announces: the fades the new dialogs take, whether the
// file goes through the menu-file cache (else its elements are the menu's
// only while they are on its stack), and whether the name goes to the console.
struct krMenuPushOptions
{
    float fades[3] = {1.0f, 1.0f, 1.0f};
    bool useCache = true;
    bool announce = true;
};

// Prints the file name, reads the file (its name as the menu reader takes it,
// extension included) and puts its elements on top of the menu's stack: an
// element already shown is taken off first, the file's elements are told of
// the switch, and the elements shown are deactivated when one of them asks.
// The menu holds the elements. Then the first popup waiting for that name
// opens on top with the defaults. The first element read, or null when the
// file gave none.
krGameMenuItem* PushMenuFile(const krString& fileName, krMenu& menu, const krMenuPushOptions& options = {});
