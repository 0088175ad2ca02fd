#pragma once
// "ruvex.File": a binary settings file in the engine's stream format, made by
// CreateFile(name, mode): "Write" (any case) writes below the write folder,
// any other mode reads through the mounted file systems. The file holds only
// what the script wrote, in order, untagged; strings are the script's own bytes.
#include "engine/app/lua/krLua.h"

class krLuaHost;

inline constexpr char kScriptFileType[] = "ruvex.File";

void RegisterFileType(krLuaHost& host);
