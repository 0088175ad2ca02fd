#pragma once
// The classes the world's scene indexes, so that asking for one answers from
// the index and finds derived classes too: the lighting renderer, the car
// shadows, the car, the HUD map and the finish line.
#include <cstdint>
#include <vector>

std::vector<int32_t> WorldIndexedClasses();
