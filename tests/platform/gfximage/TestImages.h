#pragma once
// Fixture images for the image-service tests, made at test time.
#include "platform/gfximage/Image.h"
#include "tools/testimages/GifWriter.h"
#include "tools/testimages/JpegWriter.h"
#include "tools/testimages/PngWriter.h"
#include "tools/testimages/TestPictures.h"
#include "tools/testimages/TiffWriter.h"

#include <cstdint>

namespace gfxtest
{

// Converts any readable image to A8R8G8B8 of the same size.
gfx::Image ToArgb(const gfx::ImageView& image);

// Largest difference of one channel between two A8R8G8B8 images of one size.
int MaxChannelDifference(const gfx::ImageView& a, const gfx::ImageView& b);

} // namespace gfxtest
