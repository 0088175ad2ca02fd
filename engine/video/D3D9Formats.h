#pragma once
// Engine format codes as the graphics layer names them.
#include "platform/gfx/Format.h"

#include <cstdint>
#include <span>

// The driver switch, passed through the point-size state, that turns
// instancing on below shader model 3.
inline constexpr uint32_t kInstancingSwitch = uint32_t(gfx::Format::INST);

// Unknown for codes without a device format and for codes outside the table.
gfx::Format ToD3DFormat(int32_t code);

// The code of a device format; kUnknownFormatCode for formats without one (A8L8
// among them, which four codes share).
inline constexpr int32_t kUnknownFormatCode = 40;
int32_t FromD3DFormat(gfx::Format format);
// The formats tried, in order, when the device refuses the requested one;
// empty for formats without a fallback.
std::span<const gfx::Format> TextureFormatCandidates(gfx::Format requested);
// Bits a pixel of the code takes in texture files; for DXT1 to DXT5 a row of
// 4x4 blocks per pixel of width. 0 for codes without a file size.
int32_t BitsPerPixel(int32_t code);
// Bytes of one level in texture files, block formats in whole 4x4 blocks.
int64_t LevelByteSize(int32_t code, int32_t width, int32_t height);
