#pragma once
// Stand-in for the menu functions' stack operations until they are built: no
// messages, no fades. Delete with krMenuStackStandIn.cpp when the menu
// functions land.
#include "engine/menu/krMenuStack.h"
