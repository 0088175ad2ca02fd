#pragma once
// Plain descriptions of pixel memory and of image files, shared by every image
// service. They point at bytes owned elsewhere (a locked surface, a file in
// memory), so the services work the same for device surfaces and plain buffers.
#include "platform/gfx/Format.h"
#include "platform/gfx/Types.h"

#include <cstdint>
#include <string>
#include <utility>

namespace gfx
{

// Largest width, height or depth accepted from a file, and the largest pixel
// count decoded from one; checked before anything is allocated.
constexpr uint32_t kMaxImageDimension = 16384;
constexpr uint64_t kMaxImagePixels = uint64_t(1) << 25;

// Rectangles are gfx::Rect: pixels, right and bottom exclusive.

// Pixels of one image: rows `pitch` bytes apart; for block-compressed formats a
// row is one row of 4x4 blocks.
struct ImageView
{
    uint32_t width = 0;
    uint32_t height = 0;
    Format format = Format::Unknown;
    uint32_t pitch = 0;
    const uint8_t* bytes = nullptr;
};

struct MutableImageView
{
    uint32_t width = 0;
    uint32_t height = 0;
    Format format = Format::Unknown;
    uint32_t pitch = 0;
    uint8_t* bytes = nullptr;

    operator ImageView() const { return {width, height, format, pitch, bytes}; }
};

// File kinds; the first five numbers are the ones stored and passed around for
// saved images, the others exist only for reading.
enum class ImageFileType : int32_t
{
    Bmp = 0,
    Jpg = 1,
    Tga = 2,
    Png = 3,
    Dds = 4,
    Gif = 100,
    Tif = 101,
};

struct ImageInfo
{
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint32_t MipLevels = 0;
    ::gfx::Format Format = ::gfx::Format::Unknown;
    ImageFileType FileType = ImageFileType::Bmp;
};

// Filter words of the surface loader: one filter in the low byte, optional
// edge flags above it (without them, filters wrap around the edges).
namespace ImageFilter
{
constexpr uint32_t None = 1;
constexpr uint32_t Point = 2;
constexpr uint32_t Linear = 3;
constexpr uint32_t Triangle = 4;
constexpr uint32_t Box = 5;
constexpr uint32_t MirrorU = 0x10000;
constexpr uint32_t MirrorV = 0x20000;
constexpr uint32_t Mirror = MirrorU | MirrorV;
constexpr uint32_t Default = 0xFFFFFFFF; // triangle
} // namespace ImageFilter

enum class ImageStatus
{
    Ok,
    InvalidCall, // the caller's arguments do not fit together
    InvalidData, // the bytes are truncated or inconsistent
    Unsupported, // a well-formed file or format this layer does not handle
    TooLarge,    // sizes beyond the limits above
    OutOfMemory,
};

struct ImageResult
{
    ImageStatus status = ImageStatus::Ok;
    std::string message; // why it failed, for the caller's console line

    bool Ok() const { return status == ImageStatus::Ok; }
    explicit operator bool() const { return Ok(); }
};

inline ImageResult ImageFailure(ImageStatus status, std::string message)
{
    return {status, std::move(message)};
}

} // namespace gfx
