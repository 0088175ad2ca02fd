#pragma once
// "ruvex.texture": owns one texture object of the video device, made
// by texture(format, width, height) or texture(fileName). The value keeps the
// texture's weak handle: a texture that the device has ended reads as none.
#include "engine/app/lua/krLua.h"

class krLuaHost;
class krTexture;

inline constexpr char kScriptTextureType[] = "ruvex.texture";

void RegisterTextureType(krLuaHost& host);
// A new value owning a new object on texture (the texture's Clone), or
// holding none when texture is null.
void PushScriptTexture(lua_State* state, krTexture* texture);
// The texture at index, or null when it holds none; anything but a ruvex.texture
// raises the script's argument error.
krTexture* CheckScriptTexture(lua_State* state, int index);
// False for anything but a ruvex.texture; otherwise texture is what it holds
// (null for none).
bool TestScriptTexture(lua_State* state, int index, krTexture*& texture);
