#pragma once
// Stand-in for the visual-script services until the visual script is built:
// node registration, the compiler and krScriptMain only tell the watcher what
// they are asked to do, one line per call ("ReadScriptXml Name.XML", "CallIn
// Entry", ...). The compiler reads its source only to report a missing one and
// writes nothing, so WriteCompiledScript fails. The stand-in keeps every script
// until the program ends. Delete when the visual script lands.
#include <functional>
#include <string_view>

// An empty watcher (the default) hears nothing.
using krVisualScriptStandInWatcher = std::function<void(std::string_view call)>;
void SetVisualScriptStandInWatcher(krVisualScriptStandInWatcher watcher);
