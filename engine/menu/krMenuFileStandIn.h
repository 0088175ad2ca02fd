#pragma once
// Stand-in for the menu-file reader until the menu system is built: it holds the
// console's two menus (krConsoleMenuStandIn.h), and tests define in memory what
// other files hold. Delete with krMenuFileStandIn.cpp.
#include "engine/menu/krMenuFile.h"

#include <functional>

// Makes the file's top-level elements, fresh ones on every call.
using krMenuFileBuilder = std::function<krMenuItemList()>;

// Names are compared without regard to case, as given (no folder is added).
void DefineMenuFileStandIn(const krString& fileName, krMenuFileBuilder build);
// Forgets every file defined; the console's menus stay.
void ClearMenuFilesStandIn();
