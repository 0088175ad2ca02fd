#pragma once
// Icon files (".ico"): a directory of pictures of several sizes, each either a
// PNG file or a device-independent bitmap followed by its transparency mask.
// The directory and the bitmap headers are walked here; the pictures go
// through the layer's own PNG and BMP decoders.
#include "platform/gfximage/Image.h"

#include <cstdint>
#include <span>
#include <vector>

namespace gfx
{

// Icons hold pictures of at most this edge.
constexpr uint32_t kMaxIconEdge = 256;

// The picture of the file nearest to edge x edge (the exact size first, then
// the nearest larger one, then the largest; more colours first among equals),
// as A8R8G8B8 of exactly edge x edge, scaled when it has another size.
ImageResult DecodeIconFromMemory(std::span<const uint8_t> file, uint32_t edge, Image& picture);

// The edges of the file's pictures that lie inside it, in directory order.
ImageResult GetIconEdges(std::span<const uint8_t> file, std::vector<uint32_t>& edges);

} // namespace gfx
