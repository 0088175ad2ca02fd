#pragma once
// What the game's menu functions and options use of the engine, in one place:
// the input device the key bindings read, the video device whose capabilities
// decide which options are offered, the configuration variables the options
// are bound to, the script host that runs preset and default-input files, and
// the language the engine loads.
class krInput;
class krLuaHost;
class krPropertyTable;
class krString;
class krVideo;
class krEngineWindow;

// Null while the engine has no input device.
krInput* MenuInput();
// Null in a run without a window.
krVideo* MenuVideo();
krEngineWindow* MenuWindow();
bool MenuHasVideoDevice();
krPropertyTable& MenuVariables();
// Null while no script host runs.
krLuaHost* MenuScriptHost();
// The engine's frame timer starts anew, so a device re-creation is no frame.
void RestartMenuFrameTimer();
const krString& LoadedLanguageName();
void LoadMenuLanguage(const krString& name);
bool MenuDebugMode();
