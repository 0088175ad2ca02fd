#pragma once
// Menu files: the element trees that menus, templates and pushed menus are made of.
// Until the menu system is built, krMenuFileStandIn.cpp stands in for the reader.
#include "engine/menu/krGameMenuItem.h"

#include <cstdint>
#include <memory>

// The file's top-level elements, new items in file order, appended to elements.
// A file that is missing or broken prints "%ls could not be found" or
// "Menu: %ls contains errors" and adds nothing. The options are the reader's.
void ReadMenuFile(krMenuItemList& elements, const krString& fileName, int32_t option1, int32_t option2);
// The file's first top-level element as a new item, or null.
std::unique_ptr<krGameMenuItem> PreloadMenuFile(const krString& fileName, int32_t option1, int32_t option2);
