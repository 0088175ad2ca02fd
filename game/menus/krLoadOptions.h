#pragma once
// The option menu functions: the first call makes one of each, registers them
// for the menu files, makes the key bindings' names, and attaches the options
// that act on a device to their configuration variables, which applies the
// stored values at once. A later call makes nothing new (the menus keep
// talking to the first set) and applies the stored values again. Main thread
// only.
void LoadOptions();
