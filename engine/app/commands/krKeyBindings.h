#pragma once
// Key bindings: a script line queued when a named key goes down, comes up or is
// held. The engine checks its binding list once per input pass and runs the
// queued lines at the end of the frame.
#include "engine/core/base/krString.h"
#include "engine/runtime/krEngineHooks.h"

#include <vector>

class krConsoleHub;

// "DOWN", "UP" or "PRESSED" in any letter case; anything else -1, which never fires.
int32_t ParseBindingMode(const krString& mode);

// Appends a binding (a key may have any number). An unknown key name gets the
// console line "Bind ^1<name>^7 failed " and stores nothing.
void BindKey(std::vector<krCommandBinding>& bindings, const krString& keyName, const krString& mode,
             const krString& command, krConsoleHub* hub);
// Removes every binding of the key's code, whatever its mode, keeping the order
// of the rest; an unknown name changes nothing.
void UnbindKey(std::vector<krCommandBinding>& bindings, const krString& keyName);
void UnbindAllKeys(std::vector<krCommandBinding>& bindings);
