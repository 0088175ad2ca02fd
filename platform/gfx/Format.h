#pragma once
// Pixel, depth and index formats of the graphics layer. The numbers are the ones
// that data files and the video code store and compare, so they must not change.
#include <cstdint>

namespace gfx
{

constexpr uint32_t MakeFourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
           uint32_t(uint8_t(d)) << 24;
}

enum class Format : uint32_t
{
    Unknown = 0,
    R8G8B8 = 20,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    X1R5G5B5 = 24,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    A8 = 28,
    A2B10G10R10 = 31,
    A8B8G8R8 = 32,
    X8B8G8R8 = 33,
    G16R16 = 34,
    A2R10G10B10 = 35,
    A16B16G16R16 = 36,
    P8 = 41,
    L8 = 50,
    A8L8 = 51,
    D16Lockable = 70,
    D32 = 71,
    D24S8 = 75,
    D24X8 = 77,
    D16 = 80,
    L16 = 81,
    Index16 = 101,
    Index32 = 102,
    R16F = 111,
    G16R16F = 112,
    A16B16G16R16F = 113,
    R32F = 114,
    G32R32F = 115,
    A32B32G32R32F = 116,
    DXT1 = MakeFourCC('D', 'X', 'T', '1'),
    DXT2 = MakeFourCC('D', 'X', 'T', '2'),
    DXT3 = MakeFourCC('D', 'X', 'T', '3'),
    DXT4 = MakeFourCC('D', 'X', 'T', '4'),
    DXT5 = MakeFourCC('D', 'X', 'T', '5'),
    ATI1 = MakeFourCC('A', 'T', 'I', '1'),
    ATI2 = MakeFourCC('A', 'T', 'I', '2'),
    INTZ = MakeFourCC('I', 'N', 'T', 'Z'),
    RESZ = MakeFourCC('R', 'E', 'S', 'Z'),
    NullTarget = MakeFourCC('N', 'U', 'L', 'L'),
    DF16 = MakeFourCC('D', 'F', '1', '6'),
    DF24 = MakeFourCC('D', 'F', '2', '4'),
    // Not storable: drivers answer a format check on it to say that they offer
    // geometry instancing on shader model 2 hardware.
    INST = MakeFourCC('I', 'N', 'S', 'T'),
};

} // namespace gfx
