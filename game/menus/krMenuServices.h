#pragma once
// What the game's menu functions and options use of the engine, in one place:
// the input device the key bindings read, the video device whose capabilities
// decide which options are offered, the configuration variables the options
// are bound to, the script host that runs preset and default-input files, the
// language the engine loads, the game the menus act on and the program's menu.
#include <optional>

class krAudio;
class krInput;
class krLuaHost;
class krPropertyTable;
class krRunningGame;
class krString;
class krTexture;
class krVideo;
class krEngineWindow;
class krFrameListener;
class krVolumeGroup;

// Null while the engine has no input device.
krInput* MenuInput();
// Null in a run without a window.
krVideo* MenuVideo();
// Null while the engine has no audio device.
krAudio* MenuAudio();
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
// Seconds of engine time.
float MenuEngineTime();
// The main loop ends after the frame running.
void EndMainLoop();
// Called once a frame from now on.
void AddMenuFrameListener(krFrameListener* listener);
// The engine's own group, at whose volume menu items play their sounds.
krVolumeGroup& MenuSoundGroup();

// The game the script host's commands act on; without a host or a bound game,
// one that answers as no game does.
krRunningGame& MenuGame();
// Whether the program's menu is drawn and takes input; nothing without a menu.
void SetMenusShown(bool shown);
// The language the online platform plays the game in; none without a platform.
std::optional<krString> PlatformGameLanguage();
// Null without a video device, or when no loader takes the name.
krTexture* LoadMenuTexture(const krString& name);
