#pragma once
// The visual-script node types. The compiler copies the registry when it is
// made, so this runs before any script is compiled. Until the visual script is
// built, krVisualScriptStandIn.cpp stands in for it.
void RegisterScriptNodes();
