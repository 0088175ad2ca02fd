/*
 * Builds owned images with tightly packed rows, and checks views and rectangles before other code
 * indexes pixel memory with them.
 */
#include "platform/gfximage/Image.h"

#include "platform/gfximage/ImageLayout.h"

#include <cstdint>

namespace gfx
{

Image MakeImage(uint32_t width, uint32_t height, Format format)
{
    Image image;
    image.width = width;
    image.height = height;
    image.format = format;
    // The pitch is one packed row, and the buffer is zero-filled to ImageByteSize.
    image.pitch = uint32_t(ImageRowBytes(format, width));
    image.bytes.assign(ImageByteSize(format, width, height), 0);
    return image;
}

bool IsUsableView(const ImageView& view)
{
    const uint64_t rowBytes = ImageRowBytes(view.format, view.width);
    // A format that holds no bytes has rowBytes 0 and is refused. Limiting width and height to
    // INT32_MAX lets WholeImage and Rect hold them as int32.
    return view.bytes && rowBytes != 0 && view.height != 0 && view.pitch >= rowBytes &&
           view.width <= uint32_t(INT32_MAX) && view.height <= uint32_t(INT32_MAX);
}

bool IsInside(const Rect& rect, const ImageView& view)
{
    // Requiring left < right and top < bottom, with left and top at 0 or above, makes the unsigned
    // casts of right and bottom valid.
    return rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
           uint32_t(rect.right) <= view.width && uint32_t(rect.bottom) <= view.height;
}

Rect WholeImage(const ImageView& view)
{
    return {0, 0, int32_t(view.width), int32_t(view.height)};
}

} // namespace gfx
