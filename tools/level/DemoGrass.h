#pragma once
// The demo level's grass: a band on each side of the road loop, thickest in
// its middle, painted into a foliage map over the loop's square. The level's
// foliage record and the map image of the demo's foliage description
// ("Foliage\World.XML", read under DebugFoliage) paint the same band.
#include "game/level/krLevelData.h"

#include <cstdint>
#include <string>

namespace levelfile
{

// Cells of four units over a square of 1,440 units round the origin.
inline constexpr int32_t kDemoGrassCells = 360;
inline constexpr float kDemoGrassSide = 1440.0f;

// The grass level, 0 to 3, at the corner of cell (column, row).
uint8_t DemoGrassLevel(int32_t column, int32_t row);

// The foliage record: one billboard layer of two bits over flat ground, the
// shader "krFoliage.KRS", the texture "Textures\Grass.KRT" (64 x 64)
// and two blade objects.
krLevelFoliage DemoGrassFoliage();

// The band as an 8-bit grey TGA, a cell a pixel, the level in its top two bits.
std::string DemoGrassMap();

} // namespace levelfile
