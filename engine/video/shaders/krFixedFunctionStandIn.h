#pragma once
// Stand-in for the fixed-function programs until they are built: the state they
// keep for the device, set back when the device forgets its own. There is none
// yet. Delete with the other stand-ins of this folder.

void ResetFixedFunctionState();
