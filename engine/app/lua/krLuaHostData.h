#pragma once
// The one string that scripts keep between runs with save_string, in
// "Luadata.lua": an int32 byte count, then the script's UTF-8 bytes as they are,
// so every text comes back unchanged.
#include <string>
#include <string_view>

void SaveLuaData(std::string_view bytes);
// "" when the file is missing or does not hold a whole string.
void LoadLuaData(std::string& bytes);
