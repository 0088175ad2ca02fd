#pragma once
// 1 while a view of the visibility precomputation asks the world scene for its
// candidates; world objects may answer that query differently.
#include <cstdint>

inline uint8_t VisComputeActive = 0;
