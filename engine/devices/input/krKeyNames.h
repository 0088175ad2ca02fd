#pragma once
// The names configuration, language and script files give keys and buttons
// ("KRK_F1", "KRK_XBOX0_A", ...) and the key codes the input device answers
// for: keyboard scan codes 1 to 237, the mouse 256 to 269, Wii remotes from
// 1000, pads from 100000, joysticks from 200000, motion controllers from
// 300000, Android keys from 400000. One pair of tables serves the whole
// program, built on first use and never changed after; key bindings read them
// before any input device exists.
#include "engine/core/base/krString.h"

#include <cstdint>
#include <map>

using krKeyNameTable = std::map<krString, int32_t, krStringLess>;
using krKeyCodeTable = std::map<int32_t, krString>;

inline constexpr int32_t kKeyNameCount = 558;

// Name to code, found whatever the letter case.
const krKeyNameTable& KeyNameTable();
// Code to name; where names share a code, the first name in table order keeps it.
const krKeyCodeTable& KeyCodeTable();
