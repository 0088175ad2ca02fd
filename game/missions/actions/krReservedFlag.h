#pragma once
// The byte the item nodes keep from data version 17 on; nothing reads it.
#include <cstdint>

inline constexpr int32_t kReservedFlagFrom = 17;
