/*
 * Encodes an A8R8G8B8 view as an in-memory JPEG with libjpeg. WriteJpeg sets up a compressor that
 * writes to a buffer the library allocates, and picks the input colour space from the options. It
 * then feeds one row at a time, which InputRow converts from the view's B, G, R, A bytes. At the
 * end the buffer is copied into the returned vector and freed.
 */
#include "tools/testimages/JpegWriter.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace gfxtest
{
namespace
{

// Samples of one row in the colour space the compressor is given.
std::vector<uint8_t> InputRow(const gfx::ImageView& argb, uint32_t y, JpegColour colour)
{
    // Each pixel is four bytes in B, G, R, A order, so index 2 is red and index 0 is blue; pitch
    // is the step from one row to the next.
    const uint8_t* bgra = argb.bytes + size_t(y) * argb.pitch;
    std::vector<uint8_t> row;
    for (uint32_t x = 0; x < argb.width; ++x, bgra += 4)
    {
        // Grey keeps only red, Colour writes R, G, B, and both Cmyk and Ycck write R, G, B as the
        // three inks with the fourth sample fixed at 255.
        if (colour == JpegColour::Grey)
            row.push_back(bgra[2]);
        else if (colour == JpegColour::Colour)
            row.insert(row.end(), {bgra[2], bgra[1], bgra[0]});
        else
            row.insert(row.end(), {bgra[2], bgra[1], bgra[0], 0xFF});
    }
    return row;
}

} // namespace

std::vector<uint8_t> WriteJpeg(const gfx::ImageView& argb, const JpegOptions& options)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = argb.width;
    info.image_height = argb.height;
    const bool grey = options.colour == JpegColour::Grey, colour = options.colour == JpegColour::Colour;
    info.input_components = grey ? 1 : colour ? 3 : 4;
    info.in_color_space = grey ? JCS_GRAYSCALE : colour ? JCS_RGB : JCS_CMYK;
    // The defaults set the stored colour space from in_color_space, so the CMYK and YCCK overrides
    // below must come after this call.
    jpeg_set_defaults(&info);
    if (options.colour == JpegColour::Cmyk) jpeg_set_colorspace(&info, JCS_CMYK);
    if (options.colour == JpegColour::Ycck) jpeg_set_colorspace(&info, JCS_YCCK);
    jpeg_set_quality(&info, options.quality, TRUE);
    if (options.progressive) jpeg_simple_progression(&info);
    info.arith_code = options.arithmetic;
    info.restart_in_rows = int(options.restartRows);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        std::vector<uint8_t> row = InputRow(argb, info.next_scanline, options.colour);
        JSAMPROW samples = row.data();
        jpeg_write_scanlines(&info, &samples, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // jpeg_mem_dest fills buffer and size only once compression is finished, and the buffer is
    // released with free after copying.
    std::vector<uint8_t> file(buffer, buffer + size);
    std::free(buffer);
    return file;
}

} // namespace gfxtest
