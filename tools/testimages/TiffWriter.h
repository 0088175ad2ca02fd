#pragma once
// TIFFs written by libtiff.
#include "platform/gfximage/ImageTypes.h"

#include <cstdint>
#include <vector>

namespace gfxtest
{

// 8-bit RGB, or RGBA with unassociated alpha, of an A8R8G8B8 image.
std::vector<uint8_t> MakeTiff(const gfx::ImageView& argb, bool withAlpha);

} // namespace gfxtest
