#pragma once
// Stand-in for the menu functions' stack operations until they are built: no
// messages, no fades. An element counts as read from a menu file when its
// attribute "MenuFile" starts with "Menu\<name>". Delete with
// krMenuStackStandIn.cpp when the menu functions land.
#include "engine/menu/krMenuStack.h"

inline constexpr char16_t kMenuFileAttributeStandIn[] = u"MenuFile";
