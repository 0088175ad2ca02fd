#pragma once
// The game settings files ("GameSettings\<name>.xml"): small XML files that tune
// a level's look and a few of its rules. Every element acts when its start tag
// is read, at any depth and in any order; element and attribute names are
// compared without case, and what is not known is ignored. Elements before a
// parse error keep their effect. Settings files are game data: a texture is
// read only through the mounts, and a file is read only up to a size.
#include "engine/core/base/krString.h"

#include <cstdint>

class krLuaHost;
class krRunningGame;
class krScene;
class krShaderParams;
class krVideo;
class krWorldRender;
class krWorldScene;
struct krGameSettings;
struct krWorldSurfaceDefaults;

// What a file acts on; elements whose target is null do nothing.
struct krGameSettingsScope
{
    krGameSettings* settings = nullptr;
    // Shader replacements.
    krWorldScene* world = nullptr;
    // Textures bound by name.
    krShaderParams* worldParams = nullptr;
    // Where rain and lens drops go.
    krScene* scene = nullptr;
    // Loads the textures.
    krVideo* video = nullptr;
    // Runs the Lua elements.
    krLuaHost* host = nullptr;
    // Plug-in conditions and chance.
    krWorldRender* render = nullptr;
    // World objects' default surface.
    krWorldSurfaceDefaults* surfaces = nullptr;
    // The game rain and lens drops are made for; none when null.
    krRunningGame* game = nullptr;
};

// Larger files are refused whole.
inline constexpr int32_t kMaxGameSettingsFileSize = 256 * 1024;

// False when no mount has the file (nothing is printed then); otherwise
// "Loading <file>", and "Reading error in <file>" when the file is too large or
// not well-formed XML.
bool ReadGameSettingsFile(const krString& fileName, const krGameSettingsScope& scope);
