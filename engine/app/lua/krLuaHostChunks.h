#pragma once
// Only script text is ever loaded: the interpreter does not verify precompiled
// chunks (first byte 0x1B), and a crafted one can corrupt memory. The host checks
// its files and lines, and scripts get loadstring, load and loadfile that refuse
// them too (loadfile reads through the mounted file systems).
#include "engine/app/lua/krLua.h"
#include "engine/app/lua/krScriptCommand.h"
#include "engine/core/base/krString.h"

#include <span>
#include <string>
#include <string_view>

inline constexpr char kPrecompiledRefusal[] = "precompiled chunks are not accepted";

bool IsPrecompiledChunk(std::string_view bytes);

// Pushes the compiled chunk and returns 0, or pushes the error message and
// returns lua_load's status. For script functions (it may raise memory errors).
int LoadScriptChunk(lua_State* state, std::string_view bytes, const char* chunkName);

// The whole file through the mounted file systems; false when no mount has it.
bool ReadScriptFile(const krString& name, std::string& bytes);

// loadstring, load and loadfile.
std::span<const krScriptCommand> GetChunkLoaders();
