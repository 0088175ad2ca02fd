#pragma once
// The visual-script node types: RegisterScriptNodes puts the 44 of them into the
// program's registry (the script command "scriptinit"); the compiler copies the
// registry when it is made, so this runs before any script is compiled.
#include "engine/vscript/framework/krScriptNodeType.h"

#include <span>

class krScriptNodeRegistry;

// In registration order, which fixes nothing but which type wins a class id
// that two names share.
std::span<const krScriptNodeType* const> ScriptNodeCatalogue();

void RegisterScriptNodes(krScriptNodeRegistry& registry);
void RegisterScriptNodes();
