#pragma once
// Stand-in for opening a menu on the current menu (OpenMenu) until the
// push-link function is built: it only tells the watcher. Delete with
// krMenuStackStandIn.cpp when the push-link function lands.
#include "engine/menu/krMenuStack.h"
