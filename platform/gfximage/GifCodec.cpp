// GIF through giflib: the first frame as it shows on the logical screen, as
// the old decoder drew it. The screen starts transparent black; pixels the
// frame leaves out take the background colour when the file names one
// (index 0 means none); the transparent index and indices past the colour
// table draw nothing.
#include "platform/gfximage/PictureDecoders.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace gfx
{
namespace
{

// Extension label of the graphic control block.
constexpr int kGraphicControl = 0xF9;

// Read state for the giflib callback; position moves forward with each read.
struct MemoryInput
{
    std::span<const uint8_t> bytes;
    size_t position = 0;
};

int ReadInput(GifFileType* gif, GifByteType* buffer, int size)
{
    auto* input = static_cast<MemoryInput*>(gif->UserData);
    // A negative request reads as zero, and near the end only the bytes left are copied, so giflib
    // sees a short read.
    const size_t count = std::min(size_t(std::max(size, 0)), input->bytes.size() - input->position);
    std::memcpy(buffer, input->bytes.data() + input->position, count);
    input->position += count;
    return int(count);
}

// Closes the handle on every return path; the close error is ignored.
struct GifCloser
{
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

ImageResult GifFailure(int error)
{
    // A code with no text is reported as unreadable.
    const char* text = GifErrorString(error);
    return ImageFailure(ImageStatus::InvalidData, std::string("GIF: ") + (text ? text : "unreadable"));
}

// The row of the image that the `index`th row of the data fills: interlaced
// frames store every eighth row from 0, every eighth from 4, every fourth from
// 2, then every second from 1.
uint32_t StoredRow(uint32_t index, uint32_t height, bool interlaced)
{
    if (!interlaced) return index;
    static constexpr uint32_t kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
    {
        // Rows in this pass are ceil((height - start) / step): for height 10 the passes hold 2, 1,
        // 2 and 5 rows, so index 3 maps to row 2.
        const uint32_t rows =
            height > kStart[pass] ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
        if (index < rows) return kStart[pass] + index * kStep[pass];
        index -= rows;
    }
    return height;
}

// Pixel data that ends before the frame does keeps the rows it holds.
bool EndsEarly(int error)
{
    return error == D_GIF_ERR_EOF_TOO_SOON || error == D_GIF_ERR_IMAGE_DEFECT;
}

class FirstFrame
{
public:
    // One drawn flag per canvas pixel, at 4 bytes a pixel.
    FirstFrame(GifFileType& gif, Image& canvas) : gif_(gif), canvas_(canvas), drawn_(canvas.bytes.size() / 4)
    {
    }

    // Extensions up to the first frame: the last graphic control block decides
    // the transparent index.
    ImageResult Find()
    {
        for (;;)
        {
            GifRecordType record;
            if (DGifGetRecordType(&gif_, &record) == GIF_ERROR) return GifFailure(gif_.Error);
            if (record == IMAGE_DESC_RECORD_TYPE) return {};
            if (record != EXTENSION_RECORD_TYPE)
                return ImageFailure(ImageStatus::InvalidData, "GIF: no frame");
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(&gif_, &code, &block) == GIF_ERROR) return GifFailure(gif_.Error);
            // The block's first byte is its length, which must be 4; bit 0 of the flags byte says
            // whether the index in block[4] is transparent, so a later block without it clears an
            // earlier index.
            if (code == kGraphicControl && block && block[0] == 4)
                transparent_ = (block[1] & 1) ? std::optional<int>(block[4]) : std::nullopt;
            // The remaining sub-blocks are read off so that the next record type starts in the
            // right place.
            while (block)
                if (DGifGetExtensionNext(&gif_, &block) == GIF_ERROR) return GifFailure(gif_.Error);
        }
    }

    ImageResult Draw()
    {
        if (DGifGetImageDesc(&gif_) == GIF_ERROR) return GifFailure(gif_.Error);
        const GifImageDesc& frame = gif_.Image;
        // Negative values are rejected first, so the unsigned sums keep the frame inside the
        // screen.
        if (frame.Left < 0 || frame.Top < 0 || frame.Width < 0 || frame.Height < 0 ||
            uint32_t(frame.Left) + uint32_t(frame.Width) > canvas_.width ||
            uint32_t(frame.Top) + uint32_t(frame.Height) > canvas_.height)
            return ImageFailure(ImageStatus::InvalidData, "GIF: frame outside the screen");
        // A local colour table takes precedence over the global one.
        const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif_.SColorMap;
        if (!colours) return ImageFailure(ImageStatus::InvalidData, "GIF: no colour table");
        // A frame of zero width draws nothing, but the background fill still runs.
        if (frame.Width > 0)
        {
            std::vector<GifPixelType> row(size_t(frame.Width));
            for (uint32_t index = 0; index < uint32_t(frame.Height); ++index)
            {
                if (DGifGetLine(&gif_, row.data(), frame.Width) == GIF_ERROR)
                {
                    // Rows never reached stay undrawn and take the background colour.
                    if (EndsEarly(gif_.Error)) break;
                    return GifFailure(gif_.Error);
                }
                const uint32_t y = frame.Top + StoredRow(index, uint32_t(frame.Height), frame.Interlace);
                DrawRow(row, *colours, uint32_t(frame.Left), y);
            }
        }
        FillBackground();
        return {};
    }

private:
    void DrawRow(const std::vector<GifPixelType>& row, const ColorMapObject& colours, uint32_t left,
                 uint32_t y)
    {
        for (size_t i = 0; i < row.size(); ++i)
        {
            const size_t pixel = size_t(y) * canvas_.width + left + i;
            // Marked drawn even when nothing is painted, so the background never fills transparent
            // or out-of-range pixels.
            drawn_[pixel] = true;
            const int index = row[i];
            if (index >= colours.ColorCount || (transparent_ && index == *transparent_)) continue;
            SetPixel(pixel, colours.Colors[index]);
        }
    }

    void FillBackground()
    {
        const int background = gif_.SBackGroundColor;
        if (background <= 0) return;
        const ColorMapObject* global = gif_.SColorMap;
        // A background index past the global table paints opaque black.
        const GifColorType colour =
            global && background < global->ColorCount ? global->Colors[background] : GifColorType{0, 0, 0};
        for (size_t pixel = 0; pixel < drawn_.size(); ++pixel)
            if (!drawn_[pixel]) SetPixel(pixel, colour);
    }

    void SetPixel(size_t pixel, const GifColorType& colour)
    {
        // Bytes go in B, G, R, A order with alpha fully opaque.
        uint8_t* p = canvas_.bytes.data() + pixel * 4;
        p[0] = colour.Blue;
        p[1] = colour.Green;
        p[2] = colour.Red;
        p[3] = 0xFF;
    }

    GifFileType& gif_;
    Image& canvas_;
    std::vector<bool> drawn_;
    std::optional<int> transparent_;
};

} // namespace

ImageResult DecodeGif(std::span<const uint8_t> file, uint32_t width, uint32_t height, Image& image)
{
    MemoryInput input{file};
    int error = 0;
    GifHandle gif(DGifOpen(&input, ReadInput, &error));
    if (!gif) return GifFailure(error);
    // The logical screen must match the size the caller already has.
    if (uint32_t(gif->SWidth) != width || uint32_t(gif->SHeight) != height)
        return ImageFailure(ImageStatus::InvalidData, "GIF: decoded size differs from the header");
    Image canvas = MakeImage(width, height, Format::A8R8G8B8);
    FirstFrame frame(*gif, canvas);
    if (ImageResult result = frame.Find(); !result) return result;
    if (ImageResult result = frame.Draw(); !result) return result;
    // The caller's image is replaced only after the whole frame has been drawn.
    image = std::move(canvas);
    return {};
}

} // namespace gfx
