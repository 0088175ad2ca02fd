#pragma once
// Stand-in for the default window-message listeners until the devices subsystem
// is built. Delete with the other stand-ins of this folder.

// How often CreateDefaultWindowListeners ran.
int DefaultWindowListenersCreated();
