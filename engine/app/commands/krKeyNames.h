#pragma once
// The names scripts give keys and buttons ("KRK_F1", "KRK_XBOX0_A", ...) and the
// key codes the input device understands: keyboard scan codes 1 to 237, the
// mouse 256 to 269, Wii remotes from 1000, XInput pads from 100000, joysticks
// from 200000, motion controllers from 300000, Android keys from 400000.
#include "engine/core/base/krString.h"

#include <cstdint>
#include <map>
#include <optional>

using krKeyNameMap = std::map<krString, int32_t, krStringLess>;

inline constexpr int32_t kKeyNameCount = 558;

// Fills the program's key names (krAppSettings::keyNames), found whatever the
// letter case, on its first call; later calls change nothing.
void BuildKeyNameTable();

// The code of a named key; nothing for a name the table lacks.
std::optional<int32_t> FindKeyCode(const krString& name);
