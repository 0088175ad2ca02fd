/*
 * Builds the demo's grass: a square grid of kDemoGrassCells cells spanning kDemoGrassSide, centred
 * on the origin. Each cell gets a level of 0, 1 or 3 from its distance to the loop's line. The
 * levels go both into a krLevelFoliage map and into an 8-bit TGA, so the two forms agree cell for
 * cell.
 */
#include "tools/level/DemoGrass.h"

#include "tools/fx/FoliageMapWriter.h"
#include "tools/level/DemoLoop.h"

#include <cmath>
#include <cstring>

namespace levelfile
{

namespace
{
// Out from the road's edge: nothing within 40 units of the loop's line, then
// grass to 140 units, thickest between 60 and 120.
uint8_t DemoGrassBand(float distance)
{
    // Taking the absolute offset from the loop radius makes the band the same inside and outside
    // the loop.
    const float off = std::fabs(distance - kDemoLoopRadius);
    if (off < 40.0f || off > 140.0f) return 0;
    return off >= 60.0f && off <= 120.0f ? 3 : 1;
}
} // namespace

uint8_t DemoGrassLevel(int32_t column, int32_t row)
{
    const float cell = kDemoGrassSide / float(kDemoGrassCells);
    // A cell's position is its corner, not its centre: column 0 sits at -kDemoGrassSide / 2.
    const float x = -0.5f * kDemoGrassSide + float(column) * cell;
    const float z = -0.5f * kDemoGrassSide + float(row) * cell;
    return DemoGrassBand(std::sqrt(x * x + z * z));
}

krLevelFoliage DemoGrassFoliage()
{
    krLevelFoliage foliage;
    foliage.width = kDemoGrassCells;
    foliage.height = kDemoGrassCells;
    // The low 16 bits hold the height, which the map leaves at zero. bitsInUse 18 covers those
    // bits and the layer's two bits above them.
    foliage.heightMask = 0xFFFF;
    foliage.heightLevels = 0x10000;
    foliage.bitsInUse = 18;
    foliage.offset = {-0.5f * kDemoGrassSide, 0.0f, -0.5f * kDemoGrassSide, 0.0f};
    foliage.size = {kDemoGrassSide, 40.0f, kDemoGrassSide, 0.0f};
    krLevelFoliageLayer& layer = foliage.layers.emplace_back();
    // The mask and shift read bits 16 and 17, the values 0 to 3 that the map words carry.
    layer.mask = 0x30000;
    layer.shift = 16;
    layer.amounts = {0, 1, 2, 3};
    layer.seed = 11;
    layer.shader = krString(u"krFoliage.KRS");
    layer.texture = krString(u"Textures\\Grass.KRT");
    // A tall and a short tuft, each half of the texture (in texels).
    layer.objects = {{{6.0f, 8.0f, 6.0f}, 0.0f, {0.0f, 0.0f}, {32.0f, 64.0f}},
                     {{5.0f, 5.0f, 5.0f}, 0.0f, {32.0f, 0.0f}, {32.0f, 64.0f}}};
    layer.indices = {0, 1, 1};
    foliage.map.resize(size_t(kDemoGrassCells) * kDemoGrassCells * 4);
    for (int32_t row = 0; row < kDemoGrassCells; ++row)
        for (int32_t column = 0; column < kDemoGrassCells; ++column)
        {
            // Level 3 becomes the word 0x30000, which is copied in host byte order.
            const uint32_t word = uint32_t(DemoGrassLevel(column, row)) << 16;
            std::memcpy(&foliage.map[(size_t(row) * kDemoGrassCells + size_t(column)) * 4], &word, 4);
        }
    return foliage;
}

std::string DemoGrassMap()
{
    // Shifting by 6 puts the level in the top two bits of the byte: levels 0, 1 and 3 become 0, 64
    // and 192.
    return fxfile::FoliageMapTga(kDemoGrassCells, kDemoGrassCells, 8,
                                 [](int32_t column, int32_t row)
                                 { return uint8_t(DemoGrassLevel(column, row) << 6); });
}

} // namespace levelfile
