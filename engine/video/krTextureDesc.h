#pragma once
// The description of a texture or colour render-target surface. Texture files
// store it as it is, so its layout is fixed: 32 bytes, little-endian. The pools
// compare descriptions byte for byte, so callers start from a value-initialised
// record (every byte 0) and set only the fields they need.
#include <cstdint>

struct krTextureDesc
{
    int32_t Format = 0; // engine format code
    int32_t Kind = 0;   // 0 2D texture, 1 cube texture, 2 volume texture
    int32_t Width = 0;  // image width; the edge length of a cube
    int32_t Height = 0;
    // 2D: the size to allocate (the device clamps it to its largest); a volume's
    // depth is AllocWidth.
    int32_t AllocWidth = 0;
    int32_t AllocHeight = 0;
    int32_t Levels = 0; // 0 asks for the full mip chain
    // Bytes holding 0 or 1. Dynamic also makes a render-target surface lockable.
    uint8_t Dynamic = 0;
    uint8_t RenderTarget = 0;
    uint8_t AutoMipmaps = 0;
    uint8_t Reserved = 0; // always 0
};

static_assert(sizeof(krTextureDesc) == 32);
