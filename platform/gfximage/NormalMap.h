#pragma once
// Normal maps from a height channel.
#include "platform/gfximage/ImageTypes.h"

#include <cstdint>

namespace gfx
{

// Channels that hold the height; several are averaged.
namespace NormalMapChannel
{
constexpr uint32_t Red = 1;
constexpr uint32_t Blue = 2;
constexpr uint32_t Green = 4;
constexpr uint32_t Alpha = 8;
constexpr uint32_t Luminance = 16;
} // namespace NormalMapChannel

// Without mirror flags the neighbours of edge pixels wrap around.
namespace NormalMapFlags
{
constexpr uint32_t MirrorU = 0x10000;
constexpr uint32_t MirrorV = 0x20000;
constexpr uint32_t Mirror = MirrorU | MirrorV;
constexpr uint32_t InvertSign = 0x80000;
} // namespace NormalMapFlags

// Each target pixel gets the unit normal of the height field at that point,
// (-dh/dx, -dh/dy, 1) normalised with the slopes taken by central differences
// and multiplied by `amplitude`, stored as colour n * 0.5 + 0.5 with alpha 1.
// A source of another size is first scaled to the target's size.
ImageResult ComputeNormalMap(const MutableImageView& target, const ImageView& source, uint32_t flags,
                             uint32_t channel, float amplitude);

} // namespace gfx
