// PNG through libpng. Its errors leave through longjmp, so each frame that
// calls into it holds nothing that needs a destructor; warnings stay quiet.
// Check sums are not verified, as the old decoder did not: files it read keep
// reading, and damaged data still has to decode safely.
#include "platform/gfximage/PictureDecoders.h"

#include "platform/gfximage/ImageProbe.h"

#include <cstdio>
#include <cstring>
#include <png.h>

#include <vector>

namespace gfx
{
namespace
{

// Text and profile chunks are inflated up to this size at most.
constexpr size_t kMaxChunkBytes = size_t(8) << 20;

class PngReader
{
public:
    explicit PngReader(std::span<const uint8_t> file) : file_(file)
    {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, LeaveOnError, IgnoreWarning);
        if (png_) info_ = png_create_info_struct(png_);
    }
    ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    bool Created() const { return png_ && info_; }
    png_structp Png() const { return png_; }
    png_infop Info() const { return info_; }
    const char* Message() const { return message_; }

    // Header and the transforms to 8-bit B, G, R, A rows (A is 0xFF without alpha).
    bool ReadHeader(bool& alpha)
    {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_set_read_fn(png_, this, ReadBytes);
        png_set_crc_action(png_, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
        png_set_option(png_, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
        png_set_user_limits(png_, kMaxImageDimension, kMaxImageDimension);
        png_set_chunk_malloc_max(png_, kMaxChunkBytes);
        png_read_info(png_, info_);
        const int depth = png_get_bit_depth(png_, info_), colour = png_get_color_type(png_, info_);
        const bool palette = colour == PNG_COLOR_TYPE_PALETTE;
        // As before: transparency of a palette is alpha, a colour key is not.
        alpha = (colour & PNG_COLOR_MASK_ALPHA) || (palette && png_get_valid(png_, info_, PNG_INFO_tRNS));
        if (palette) png_set_palette_to_rgb(png_);
        if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png_);
        if (depth == 16) png_set_strip_16(png_);
        if (!(colour & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png_);
        png_set_bgr(png_);
        if (!alpha) png_set_filler(png_, 0xFF, PNG_FILLER_AFTER);
        png_set_interlace_handling(png_);
        png_read_update_info(png_, info_);
        if (png_get_rowbytes(png_, info_) != size_t(png_get_image_width(png_, info_)) * 4)
            png_error(png_, "unexpected row layout");
        return true;
    }

    bool ReadRows(png_bytepp rows)
    {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_read_image(png_, rows);
        return true;
    }

private:
    [[noreturn]] static void LeaveOnError(png_structp png, png_const_charp text)
    {
        auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
        std::snprintf(reader->message_, sizeof reader->message_, "%s", text);
        png_longjmp(png, 1);
    }

    static void IgnoreWarning(png_structp, png_const_charp) {}

    static void ReadBytes(png_structp png, png_bytep data, size_t count)
    {
        auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
        if (count > reader->file_.size() - reader->position_) png_error(png, "file ends early");
        std::memcpy(data, reader->file_.data() + reader->position_, count);
        reader->position_ += count;
    }

    std::span<const uint8_t> file_;
    size_t position_ = 0;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    char message_[160] = "unreadable";
};

ImageResult PngFailure(const PngReader& reader)
{
    return ImageFailure(ImageStatus::InvalidData, std::string("PNG: ") + reader.Message());
}

} // namespace

bool PngHasAlpha(std::span<const uint8_t> file)
{
    PngReader reader(file);
    bool alpha = false;
    return reader.Created() && reader.ReadHeader(alpha) && alpha;
}

ImageResult DecodePng(std::span<const uint8_t> file, uint32_t width, uint32_t height, Image& image)
{
    PngReader reader(file);
    if (!reader.Created()) return ImageFailure(ImageStatus::OutOfMemory, "PNG: out of memory");
    bool alpha = false;
    if (!reader.ReadHeader(alpha)) return PngFailure(reader);
    if (png_get_image_width(reader.Png(), reader.Info()) != width ||
        png_get_image_height(reader.Png(), reader.Info()) != height)
        return ImageFailure(ImageStatus::InvalidData, "PNG: decoded size differs from the header");
    Image picture = MakeImage(width, height, alpha ? Format::A8R8G8B8 : Format::X8R8G8B8);
    std::vector<png_bytep> rows(height);
    for (uint32_t y = 0; y < height; ++y)
        rows[y] = picture.bytes.data() + size_t(y) * picture.pitch;
    if (!reader.ReadRows(rows.data())) return PngFailure(reader);
    image = std::move(picture);
    return {};
}

} // namespace gfx
