#pragma once
// Stand-in for the language table until the menu system is built: it remembers
// the path and reads nothing; the watcher hears every reload. Delete with
// krLanguageTableStandIn.cpp.
#include "engine/menu/language/krLanguageTable.h"

#include <functional>

// An empty watcher (the default) hears nothing.
using krLanguageReloadWatcher = std::function<void(const krLanguageTable& table)>;
void SetLanguageReloadWatcher(krLanguageReloadWatcher watcher);
