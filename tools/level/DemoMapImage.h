#pragma once
// The demo level's map texture, "Maps\World.KRT": a top view of the road loop
// and the gates on it over the box of the level's car net (the loop's nodes),
// 128 x 128 pixels with the HUD map's margin of 16 pixels on each side; +x
// runs right and +z up.
#include <cstdint>
#include <vector>

namespace levelfile
{

inline constexpr int32_t kDemoMapSize = 128;

std::vector<uint8_t> DemoMapTexture();

} // namespace levelfile
