#pragma once
// What the game's menu functions and options use of the engine, in one place:
// the input device the key bindings read, whether the engine draws (a video
// device), and the configuration variables the options are bound to.
class krInput;
class krPropertyTable;

// Null while the engine has no input device.
krInput* MenuInput();
bool MenuHasVideoDevice();
krPropertyTable& MenuVariables();
