#pragma once
// What a device can do, in the published bit layout, and the capability profiles
// the headless adapter can pretend to be: shader model 3.0 by default, and the
// lower profiles whose fallbacks the video code has to take.
#include "platform/gfx/Types.h"

#include <cstdint>

namespace gfx
{

namespace DevCaps
{
constexpr uint32_t HwTransformAndLight = 0x10000;
constexpr uint32_t PureDevice = 0x100000;
} // namespace DevCaps

namespace DevCaps2
{
constexpr uint32_t StreamOffset = 0x1;
} // namespace DevCaps2

namespace TextureCaps
{
constexpr uint32_t Pow2 = 0x2;
constexpr uint32_t Alpha = 0x4;
constexpr uint32_t NonPow2Conditional = 0x100;
constexpr uint32_t CubeMap = 0x800;
constexpr uint32_t VolumeMap = 0x2000;
constexpr uint32_t MipMap = 0x4000;
constexpr uint32_t MipVolumeMap = 0x8000;
constexpr uint32_t MipCubeMap = 0x10000;
} // namespace TextureCaps

namespace PrimitiveMiscCaps
{
constexpr uint32_t ColorWriteEnable = 0x80;
constexpr uint32_t SeparateAlphaBlend = 0x20000;
} // namespace PrimitiveMiscCaps

constexpr uint32_t VertexShaderVersion(uint32_t major, uint32_t minor)
{
    return 0xFFFE0000u | major << 8 | minor;
}

constexpr uint32_t PixelShaderVersion(uint32_t major, uint32_t minor)
{
    return 0xFFFF0000u | major << 8 | minor;
}

constexpr uint32_t ShaderMajor(uint32_t version)
{
    return version >> 8 & 0xFF;
}

constexpr uint32_t ShaderMinor(uint32_t version)
{
    return version & 0xFF;
}

struct Caps
{
    DeviceType deviceType = DeviceType::Hal;
    uint32_t adapterOrdinal = 0;
    uint32_t devCaps = 0;
    uint32_t devCaps2 = 0;
    uint32_t primitiveMiscCaps = 0;
    uint32_t textureCaps = 0;
    uint32_t maxTextureWidth = 0;
    uint32_t maxTextureHeight = 0;
    uint32_t maxVolumeExtent = 0;
    uint32_t maxTextureBlendStages = 0;
    uint32_t maxSimultaneousTextures = 0;
    uint32_t maxUserClipPlanes = 0;
    uint32_t maxStreams = 0;
    uint32_t maxPrimitiveCount = 0;
    uint32_t maxVertexIndex = 0;
    float maxPointSize = 0.0f;
    uint32_t vertexShaderVersion = 0; // 0: no vertex shaders
    uint32_t pixelShaderVersion = 0;  // 0: no pixel shaders
    uint32_t maxVertexShaderConst = 0;
    uint32_t numSimultaneousRTs = 0;
    // Not among the published fields: float constant registers of the pixel
    // shader model (224 for 3.0, 32 for 2.0, 8 below).
    uint32_t maxPixelShaderConst = 0;
};

enum class CapsProfile : uint8_t
{
    ShaderModel3,   // vs_3_0 / ps_3_0, float targets with blending, 4 targets
    ShaderModel2,   // vs_2_0 / ps_2_0, float targets without blending
    ShaderModel14,  // vs_1_1 / ps_1_4
    ShaderModel11,  // vs_1_1 / ps_1_1
    FixedFunction,  // no shaders, hardware transform and lighting
    SoftwareVertex, // no shaders, no hardware transform: software vertex processing only
};

Caps MakeCaps(CapsProfile profile);

// Float constant registers of a vertex program model when the device processes
// vertices in software.
constexpr uint32_t kSoftwareVertexShaderConstants = 8192;

} // namespace gfx
