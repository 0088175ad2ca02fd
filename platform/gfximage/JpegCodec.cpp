// JPEG through libjpeg-turbo. Its errors leave through longjmp, so the frame
// that calls into it holds nothing that needs a destructor; its warnings
// (corrupt data it could step over) stay quiet, as the old decoder's did.
#include "platform/gfximage/PictureDecoders.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

#include <vector>

namespace gfx
{
namespace
{

// Real progressive files have about ten scans; thousands of tiny ones would
// make every scan pass over the whole coefficient buffer.
constexpr int kMaxScans = 500;

struct JpegErrors
{
    jpeg_error_mgr manager; // first, so that libjpeg's pointer to it is one to this
    std::jmp_buf leave;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void Leave(j_common_ptr common, const char* message)
{
    auto* errors = reinterpret_cast<JpegErrors*>(common->err);
    std::snprintf(errors->message, sizeof errors->message, "%s", message);
    std::longjmp(errors->leave, 1);
}

[[noreturn]] void LeaveOnError(j_common_ptr common)
{
    char message[JMSG_LENGTH_MAX];
    (*common->err->format_message)(common, message);
    Leave(common, message);
}

void Quiet(j_common_ptr, int) {}

void LimitScans(j_common_ptr common)
{
    if (reinterpret_cast<j_decompress_ptr>(common)->input_scan_number > kMaxScans)
        Leave(common, "too many scans");
}

uint8_t MultiplyBytes(uint32_t a, uint32_t b)
{
    const uint32_t t = a * b + 128;
    return uint8_t((t + (t >> 8)) >> 8);
}

// Four-channel files store inverted CMYK (or YCCK, which libjpeg turns into
// it); the ink times the key gives the colour.
void CmykToBgrx(const uint8_t* cmyk, uint8_t* bgrx, uint32_t width)
{
    for (uint32_t x = 0; x < width; ++x, cmyk += 4, bgrx += 4)
    {
        bgrx[0] = MultiplyBytes(cmyk[2], cmyk[3]);
        bgrx[1] = MultiplyBytes(cmyk[1], cmyk[3]);
        bgrx[2] = MultiplyBytes(cmyk[0], cmyk[3]);
        bgrx[3] = 0xFF;
    }
}

// Decodes into `picture`, whose size the walk read from the frame header;
// `row` holds one row of four-channel samples.
bool Decompress(jpeg_decompress_struct& info, JpegErrors& errors, std::span<const uint8_t> file,
                Image& picture, uint8_t* row)
{
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = LeaveOnError;
    errors.manager.emit_message = Quiet;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = LimitScans;
    if (setjmp(errors.leave)) return false;
    jpeg_create_decompress(&info);
    info.progress = &progress;
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    if (info.output_width != picture.width || info.output_height != picture.height ||
        info.output_components != 4)
        Leave(reinterpret_cast<j_common_ptr>(&info), "decoded size differs from the header");
    while (info.output_scanline < info.output_height)
    {
        uint8_t* target = picture.bytes.data() + size_t(info.output_scanline) * picture.pitch;
        JSAMPROW samples = cmyk ? row : target;
        if (jpeg_read_scanlines(&info, &samples, 1) != 1)
            Leave(reinterpret_cast<j_common_ptr>(&info), "no data");
        if (cmyk) CmykToBgrx(row, target, picture.width);
    }
    return true;
}

} // namespace

ImageResult DecodeJpeg(std::span<const uint8_t> file, uint32_t width, uint32_t height, Image& image)
{
    Image picture = MakeImage(width, height, Format::X8R8G8B8);
    std::vector<uint8_t> row(size_t(width) * 4);
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    const bool decoded = Decompress(info, errors, file, picture, row.data());
    jpeg_destroy_decompress(&info);
    if (!decoded) return ImageFailure(ImageStatus::InvalidData, std::string("JPG: ") + errors.message);
    image = std::move(picture);
    return {};
}

} // namespace gfx
