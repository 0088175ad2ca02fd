/*
 * Writes a single-strip 8-bit RGB or RGBA TIFF through libtiff to a temporary file, then reads the
 * file back and removes it. The name joins the process id with a per-process atomic counter, so
 * calls in different threads or processes use different files.
 */
#include "tools/testimages/TiffWriter.h"

#include "tools/testimages/TestPictures.h"

#include <tiffio.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace gfxtest
{

std::vector<uint8_t> MakeTiff(const gfx::ImageView& argb, bool withAlpha)
{
    static std::atomic<int> counter{0};
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("gfximage_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + ".tif");
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    const uint16_t samples = withAlpha ? 4 : 3;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, argb.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, argb.height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, argb.height);
    if (withAlpha)
    {
        // Unassociated alpha means the colour samples are stored as they are, not multiplied by
        // alpha.
        const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    const std::vector<uint8_t> rgba = ToRgbaBytes(argb, samples);
    for (uint32_t y = 0; y < argb.height; ++y)
        TIFFWriteScanline(tiff, const_cast<uint8_t*>(&rgba[size_t(y) * argb.width * samples]), y, 0);
    // The file is complete only after TIFFClose, so it is read back afterwards.
    TIFFClose(tiff);
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(path);
    return bytes;
}

} // namespace gfxtest
