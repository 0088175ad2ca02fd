/*
 * Decodes TIFF files held in memory with libtiff, whose client I/O callbacks read through a
 * MemorySource cursor over the caller's bytes. TiffPicture owns the open file and the
 * TIFFRGBAImage begun on its first directory; Open must succeed before Picture is used.
 * ReadTiffInfo stops after Open to report size and format, while ReadTiff also converts the whole
 * image to 32-bit pixels and undoes libtiff's alpha premultiplication. The first libtiff error
 * message is kept in the MemorySource and becomes the failure text, and warnings are discarded.
 */
#include "platform/gfximage/TiffCodec.h"

#include "platform/gfximage/ImageProbe.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace gfx
{
namespace
{

// The file as libtiff's client I/O sees it.
struct MemorySource
{
    std::span<const uint8_t> bytes;
    // May point past the end after a seek; reads from there return nothing.
    uint64_t position = 0;
    // Only the first error libtiff reports; later ones are dropped.
    std::string firstError;
};

tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* source = static_cast<MemorySource*>(handle);
    // A non-positive request, or a cursor at or past the end, reads nothing, which libtiff treats
    // as end of file.
    if (size <= 0 || source->position >= source->bytes.size()) return 0;
    const uint64_t count = std::min<uint64_t>(uint64_t(size), source->bytes.size() - source->position);
    std::memcpy(buffer, source->bytes.data() + source->position, count);
    source->position += count;
    return tmsize_t(count);
}

// The file is opened read-only, so every write reports zero bytes.
tmsize_t WriteProc(thandle_t, void*, tmsize_t)
{
    return 0;
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence)
{
    auto* source = static_cast<MemorySource*>(handle);
    // Any other whence value, SEEK_SET included, measures from the start of the bytes.
    const uint64_t base = whence == SEEK_CUR   ? source->position
                          : whence == SEEK_END ? source->bytes.size()
                                               : 0;
    source->position = base + offset; // reads past the end return nothing
    return source->position;
}

// The bytes belong to the caller, so closing frees nothing.
int CloseProc(thandle_t)
{
    return 0;
}

toff_t SizeProc(thandle_t handle)
{
    return static_cast<MemorySource*>(handle)->bytes.size();
}

int KeepFirstError(TIFF*, void* user, const char* module, const char* format, va_list arguments)
{
    auto* source = static_cast<MemorySource*>(user);
    if (source->firstError.empty())
    {
        char text[256];
        // vsnprintf cuts the message to 255 characters plus the terminator.
        std::vsnprintf(text, sizeof text, format, arguments);
        source->firstError = std::string(module ? module : "TIFF") + ": " + text;
    }
    return 1; // handled: nothing goes to stderr
}

int IgnoreWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

struct TiffCloser
{
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

TiffHandle OpenTiff(MemorySource& source)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, KeepFirstError, &source);
    TIFFOpenOptionsSetWarningHandlerExtR(options, IgnoreWarning, nullptr);
    // Caps any single libtiff allocation at four bytes per pixel of the largest allowed image.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(kMaxImagePixels * 4));
    // "m": no memory mapping; the procedures above serve every read.
    TIFF* tiff = TIFFClientOpenExt("memory", "rm", &source, ReadProc, WriteProc, SeekProc, CloseProc,
                                   SizeProc, nullptr, nullptr, options);
    // The options are freed right after the open call, whether it succeeded or not.
    TIFFOpenOptionsFree(options);
    return TiffHandle(tiff);
}

ImageResult TiffFailure(const MemorySource& source, const char* fallback)
{
    return ImageFailure(ImageStatus::InvalidData,
                        source.firstError.empty() ? std::string("TIFF: ") + fallback : source.firstError);
}

// The file opened with the picture of its first directory begun; ends the
// picture before the file closes.
class TiffPicture
{
public:
    explicit TiffPicture(std::span<const uint8_t> file) : source_{file, 0, {}} {}
    // The picture ends in the destructor body, before any member is destroyed; because tiff_ is
    // declared after source_, the TIFF closes before the MemorySource its callbacks point at goes
    // away.
    ~TiffPicture()
    {
        if (begun_) TIFFRGBAImageEnd(&picture_);
    }
    // Copying is removed because libtiff holds the address of source_.
    TiffPicture(const TiffPicture&) = delete;
    TiffPicture& operator=(const TiffPicture&) = delete;

    ImageResult Open()
    {
        tiff_ = OpenTiff(source_);
        if (!tiff_) return TiffFailure(source_, "not a readable file");
        char message[1024] = {};
        // The final 1 asks libtiff to stop at the first decoding error; message receives libtiff's
        // reason when the image is refused.
        if (!TIFFRGBAImageOK(tiff_.get(), message) || !TIFFRGBAImageBegin(&picture_, tiff_.get(), 1, message))
            return ImageFailure(ImageStatus::Unsupported, std::string("TIFF: ") + message);
        // Set only after Begin succeeds, so the destructor ends only a picture that was begun.
        begun_ = true;
        return CheckDecodedSize(picture_.width, picture_.height);
    }

    TIFFRGBAImage& Picture() { return picture_; }
    const MemorySource& Source() const { return source_; }
    Format ImageFormat() const { return picture_.alpha ? Format::A8R8G8B8 : Format::X8R8G8B8; }

private:
    MemorySource source_;
    TiffHandle tiff_;
    TIFFRGBAImage picture_{};
    bool begun_ = false;
};

// libtiff hands out colours multiplied by alpha (it multiplies unassociated
// alpha itself); images keep them straight.
uint8_t Unpremultiply(uint32_t channel, uint32_t alpha)
{
    // Zero alpha gives black. Example: channel 64 at alpha 128 becomes (64*255+64)/128 = 128;
    // results above 255 are clamped.
    if (alpha == 0) return 0;
    return uint8_t(std::min<uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
}

} // namespace

ImageResult ReadTiffInfo(std::span<const uint8_t> file, ImageInfo& info)
{
    TiffPicture tiff(file);
    if (ImageResult result = tiff.Open(); !result) return result;
    info = {tiff.Picture().width, tiff.Picture().height, 1, tiff.ImageFormat(), ImageFileType::Tif};
    return {};
}

ImageResult ReadTiff(std::span<const uint8_t> file, Image& image)
{
    TiffPicture tiff(file);
    if (ImageResult result = tiff.Open(); !result) return result;
    TIFFRGBAImage& picture = tiff.Picture();
    // Row 0 of the raster becomes the top row of the image.
    picture.req_orientation = ORIENTATION_TOPLEFT;
    const uint32_t width = picture.width, height = picture.height;
    std::vector<uint32_t> raster(size_t(width) * height);
    // An error reported while decoding fails the read even when Get itself returns success.
    if (!TIFFRGBAImageGet(&picture, raster.data(), width, height) || !tiff.Source().firstError.empty())
        return TiffFailure(tiff.Source(), "pixel data unreadable");

    const bool alpha = picture.alpha != 0;
    image = MakeImage(width, height, tiff.ImageFormat());
    uint8_t* to = image.bytes.data();
    for (uint32_t pixel : raster)
    {
        // Pixels are stored B, G, R, A in memory. Without an alpha sample, A is 255 and the
        // colours are copied unchanged.
        const uint32_t a = alpha ? TIFFGetA(pixel) : 0xFF;
        to[0] = alpha ? Unpremultiply(TIFFGetB(pixel), a) : uint8_t(TIFFGetB(pixel));
        to[1] = alpha ? Unpremultiply(TIFFGetG(pixel), a) : uint8_t(TIFFGetG(pixel));
        to[2] = alpha ? Unpremultiply(TIFFGetR(pixel), a) : uint8_t(TIFFGetR(pixel));
        to[3] = uint8_t(a);
        to += 4;
    }
    return {};
}

} // namespace gfx
