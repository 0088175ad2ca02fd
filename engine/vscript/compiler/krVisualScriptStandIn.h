#pragma once
// Stand-in for the visual-script compiler until it is built: it only tells the
// watcher what it is asked to do, one line per call ("ReadScriptXml Name.XML",
// "WriteCompiledScript Name.XSC -1"). It reads its source only to report a
// missing one and writes nothing, so WriteCompiledScript fails. Delete when the
// compiler lands.
#include <functional>
#include <string_view>

// An empty watcher (the default) hears nothing.
using krVisualScriptStandInWatcher = std::function<void(std::string_view call)>;
void SetVisualScriptStandInWatcher(krVisualScriptStandInWatcher watcher);
