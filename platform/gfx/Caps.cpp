/*
 * Fills the capability record for each profile. MakeCaps first sets up a shader model 3.0 device
 * with four targets and 4096-texel textures, then each lower profile overrides fields of that
 * base, and OlderHardware holds the changes shared by the profiles below shader model 2.
 */
#include "platform/gfx/Caps.h"

namespace gfx
{

namespace
{

// Hardware before shader model 2: smaller textures, one target, no stream
// offsets, power-of-two textures (others only without mip maps).
void OlderHardware(Caps& c)
{
    // Clearing devCaps2 removes stream offsets.
    c.maxTextureWidth = c.maxTextureHeight = 2048;
    c.maxVolumeExtent = 256;
    c.numSimultaneousRTs = 1;
    c.devCaps2 = 0;
    // Both bits are added on top of the texture caps already set.
    c.textureCaps |= TextureCaps::Pow2 | TextureCaps::NonPow2Conditional;
}

} // namespace

Caps MakeCaps(CapsProfile profile)
{
    Caps c;
    c.devCaps = DevCaps::HwTransformAndLight | DevCaps::PureDevice;
    c.devCaps2 = DevCaps2::StreamOffset;
    c.primitiveMiscCaps = PrimitiveMiscCaps::ColorWriteEnable | PrimitiveMiscCaps::SeparateAlphaBlend;
    c.textureCaps = TextureCaps::Alpha | TextureCaps::CubeMap | TextureCaps::VolumeMap | TextureCaps::MipMap |
                    TextureCaps::MipVolumeMap | TextureCaps::MipCubeMap;
    c.maxTextureWidth = c.maxTextureHeight = 4096;
    c.maxVolumeExtent = 512;
    c.maxTextureBlendStages = 8;
    c.maxSimultaneousTextures = 8;
    c.maxUserClipPlanes = 6;
    c.maxStreams = 16;
    c.maxPrimitiveCount = 0xFFFFF;
    c.maxVertexIndex = 0xFFFFFF;
    c.maxPointSize = 64.0f;
    // The version words keep major and minor in the low two bytes: VertexShaderVersion(3, 0) is
    // 0xFFFE0300.
    c.vertexShaderVersion = VertexShaderVersion(3, 0);
    c.pixelShaderVersion = PixelShaderVersion(3, 0);
    c.maxVertexShaderConst = 256;
    c.maxPixelShaderConst = 224;
    c.numSimultaneousRTs = 4;

    switch (profile)
    {
    case CapsProfile::ShaderModel3:
        break;
    case CapsProfile::ShaderModel2:
        c.vertexShaderVersion = VertexShaderVersion(2, 0);
        c.pixelShaderVersion = PixelShaderVersion(2, 0);
        c.maxPixelShaderConst = 32;
        c.maxTextureWidth = c.maxTextureHeight = 2048;
        c.maxVolumeExtent = 256;
        break;
    case CapsProfile::ShaderModel14:
    case CapsProfile::ShaderModel11:
        c.vertexShaderVersion = VertexShaderVersion(1, 1);
        c.pixelShaderVersion =
            profile == CapsProfile::ShaderModel14 ? PixelShaderVersion(1, 4) : PixelShaderVersion(1, 1);
        c.maxVertexShaderConst = 96;
        c.maxPixelShaderConst = 8;
        // Separate alpha blending is dropped and colour write masking kept.
        c.primitiveMiscCaps = PrimitiveMiscCaps::ColorWriteEnable;
        OlderHardware(c);
        break;
    case CapsProfile::FixedFunction:
    case CapsProfile::SoftwareVertex:
        // A version of 0 means no shaders of that kind.
        c.vertexShaderVersion = 0;
        c.pixelShaderVersion = 0;
        c.maxVertexShaderConst = 0;
        c.maxPixelShaderConst = 0;
        c.primitiveMiscCaps = 0;
        OlderHardware(c);
        // Runs after OlderHardware, which only adds texture bits, so volume textures stay removed.
        c.textureCaps &= ~(TextureCaps::VolumeMap | TextureCaps::MipVolumeMap);
        c.maxTextureBlendStages = 4;
        c.maxSimultaneousTextures = 4;
        // Software vertex processing also clears hardware transform and lighting and the pure
        // device bit.
        if (profile == CapsProfile::SoftwareVertex)
            c.devCaps &= ~(DevCaps::HwTransformAndLight | DevCaps::PureDevice);
        break;
    }
    return c;
}

} // namespace gfx
