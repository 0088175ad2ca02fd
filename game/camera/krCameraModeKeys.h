#pragma once
// The function keys choose camera modes, F1 to F10 modes 0 to 9: the human
// driver's camera keys and the developer controls read them here.
#include <cstdint>

inline constexpr int32_t kCameraModeKeys = 10;

// The key code of the function key that chooses the mode (0 to 9).
int32_t CameraModeKey(int32_t mode);
