#pragma once
// Recognises image files and walks their containers before a decoder sees
// them: the decoders pad missing bytes with zeros, so truncation and lengths
// that point outside the file are caught here, and the size is known before
// anything is allocated.
#include "platform/gfximage/ImageTypes.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace gfx
{

// The bytes of a BMP file's own header, before its info header.
inline constexpr size_t kBmpFileHeader = 14;

// By the first bytes; TGA, which has no signature, by a plausible header.
bool DetectImageFileType(std::span<const uint8_t> file, ImageFileType& type);

// For PNG, JPG, GIF, BMP and TGA: the structure is complete and consistent,
// and the size is within the limits.
ImageResult ProbeImageFile(ImageFileType type, std::span<const uint8_t> file, uint32_t& width,
                           uint32_t& height);

// The walkers behind ProbeImageFile; each reports the size from its header.
ImageResult ProbePng(std::span<const uint8_t> file, uint32_t& width, uint32_t& height);
ImageResult ProbeJpeg(std::span<const uint8_t> file, uint32_t& width, uint32_t& height);
ImageResult ProbeGif(std::span<const uint8_t> file, uint32_t& width, uint32_t& height);
ImageResult ProbeBmp(std::span<const uint8_t> file, uint32_t& width, uint32_t& height);
ImageResult ProbeTga(std::span<const uint8_t> file, uint32_t& width, uint32_t& height);

// Refuses empty images and sizes beyond kMaxImageDimension and kMaxImagePixels.
ImageResult CheckDecodedSize(uint32_t width, uint32_t height);

// Shared by the walkers.
ImageResult ProbeFailure(const char* kind, const char* what);
bool IsTgaHeader(std::span<const uint8_t> file);

} // namespace gfx
