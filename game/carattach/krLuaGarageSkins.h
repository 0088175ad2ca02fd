#pragma once
// The garage's own reading of a car's skin list file: of the file's Skin
// elements (any letter case, at any depth) only the texture additions, in file
// order.
#include "engine/core/base/krString.h"

#include <cstdint>
#include <vector>

// Larger skin lists are treated as malformed.
inline constexpr int32_t kMaxGarageSkinListSize = 4 << 20;

// False, with skins untouched, when no mount has the file. Otherwise skins is
// emptied and filled; a file that is too large or not well-formed says
// "Reading error in <path>" and keeps the entries read before the fault.
bool ReadGarageSkinList(const krString& path, std::vector<krString>& skins);
