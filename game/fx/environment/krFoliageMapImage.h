#pragma once
// A layer's map image: an uncompressed TGA of the map's size whose pixels'
// first byte (blue, or grey) gives each cell's level, its top bits as many as
// the layer has. Pure; the description reader hands it the file's bytes.
#include <cstdint>
#include <span>

// ORs each cell's level, shifted to the layer's bits, into the map. False,
// nothing painted, for anything but a whole 8, 24 or 32-bit uncompressed image
// of exactly width x height pixels, or a bitCount outside 1..8.
bool PaintFoliageMapImage(std::span<const uint8_t> file, int32_t bitCount, int32_t shift, int32_t width,
                          int32_t height, std::span<uint32_t> map);
