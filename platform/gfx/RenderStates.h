#pragma once
// Names of the device's render, sampler and texture-stage states, transforms and
// their common values. The numbers are the published ones: shader description
// files and the video code pass them through unchanged.
#include "platform/gfx/Format.h"

#include <cstdint>

namespace gfx
{

enum class RenderState : uint32_t
{
    ZEnable = 7,
    FillMode = 8,
    ShadeMode = 9,
    ZWriteEnable = 14,
    AlphaTestEnable = 15,
    LastPixel = 16,
    SrcBlend = 19,
    DestBlend = 20,
    CullMode = 22,
    ZFunc = 23,
    AlphaRef = 24,
    AlphaFunc = 25,
    DitherEnable = 26,
    AlphaBlendEnable = 27,
    FogEnable = 28,
    SpecularEnable = 29,
    FogColor = 34,
    FogTableMode = 35,
    FogStart = 36,
    FogEnd = 37,
    FogDensity = 38,
    RangeFogEnable = 48,
    StencilEnable = 52,
    StencilFail = 53,
    StencilZFail = 54,
    StencilPass = 55,
    StencilFunc = 56,
    StencilRef = 57,
    StencilMask = 58,
    StencilWriteMask = 59,
    TextureFactor = 60,
    Wrap0 = 128,
    Wrap7 = 135,
    Clipping = 136,
    Lighting = 137,
    Ambient = 139,
    FogVertexMode = 140,
    ColorVertex = 141,
    LocalViewer = 142,
    NormalizeNormals = 143,
    DiffuseMaterialSource = 145,
    SpecularMaterialSource = 146,
    AmbientMaterialSource = 147,
    EmissiveMaterialSource = 148,
    VertexBlend = 151,
    ClipPlaneEnable = 152,
    PointSize = 154,
    PointSizeMin = 155,
    PointSpriteEnable = 156,
    PointScaleEnable = 157,
    PointScaleA = 158,
    PointScaleB = 159,
    PointScaleC = 160,
    MultisampleAntialias = 161,
    MultisampleMask = 162,
    PatchEdgeStyle = 163,
    DebugMonitorToken = 165,
    PointSizeMax = 166,
    IndexedVertexBlendEnable = 167,
    ColorWriteEnable = 168,
    TweenFactor = 170,
    BlendOp = 171,
    PositionDegree = 172,
    NormalDegree = 173,
    ScissorTestEnable = 174,
    SlopeScaleDepthBias = 175,
    AntialiasedLineEnable = 176,
    MinTessellationLevel = 178,
    MaxTessellationLevel = 179,
    AdaptiveTessX = 180,
    AdaptiveTessY = 181,
    AdaptiveTessZ = 182,
    AdaptiveTessW = 183,
    EnableAdaptiveTessellation = 184,
    TwoSidedStencilMode = 185,
    CcwStencilFail = 186,
    CcwStencilZFail = 187,
    CcwStencilPass = 188,
    CcwStencilFunc = 189,
    ColorWriteEnable1 = 190,
    ColorWriteEnable2 = 191,
    ColorWriteEnable3 = 192,
    BlendFactor = 193,
    SrgbWriteEnable = 194,
    DepthBias = 195,
    Wrap8 = 198,
    Wrap15 = 205,
    SeparateAlphaBlendEnable = 206,
    SrcBlendAlpha = 207,
    DestBlendAlpha = 208,
    BlendOpAlpha = 209,
};

// Highest render-state number plus one; the device keeps a value for every number
// below it that the platform defines.
constexpr uint32_t kRenderStateLimit = 210;
bool IsRenderState(uint32_t state);

enum class SamplerState : uint32_t
{
    AddressU = 1,
    AddressV = 2,
    AddressW = 3,
    BorderColor = 4,
    MagFilter = 5,
    MinFilter = 6,
    MipFilter = 7,
    MipmapLodBias = 8,
    MaxMipLevel = 9,
    MaxAnisotropy = 10,
    SrgbTexture = 11,
    ElementIndex = 12,
    DmapOffset = 13,
};
constexpr uint32_t kSamplerStateLimit = 14;

enum class TextureStageState : uint32_t
{
    ColorOp = 1,
    ColorArg1 = 2,
    ColorArg2 = 3,
    AlphaOp = 4,
    AlphaArg1 = 5,
    AlphaArg2 = 6,
    BumpEnvMat00 = 7,
    BumpEnvMat01 = 8,
    BumpEnvMat10 = 9,
    BumpEnvMat11 = 10,
    TexCoordIndex = 11,
    BumpEnvLScale = 22,
    BumpEnvLOffset = 23,
    TextureTransformFlags = 24,
    ColorArg0 = 26,
    AlphaArg0 = 27,
    ResultArg = 28,
    Constant = 32,
};
constexpr uint32_t kTextureStageStateLimit = 33;
bool IsTextureStageState(uint32_t type);

// Sampler numbers: 0..15 pixel samplers, then the displacement-map sampler and
// four vertex samplers.
constexpr uint32_t kPixelSamplers = 16;
constexpr uint32_t kDisplacementMapSampler = 256;
constexpr uint32_t kVertexSampler0 = 257;
constexpr uint32_t kVertexSamplers = 4;
constexpr uint32_t kSamplerSlots = kPixelSamplers + 1 + kVertexSamplers;
// Dense slot 0..20 of a sampler number, or -1 for numbers that name no sampler.
int SamplerSlot(uint32_t sampler);

constexpr uint32_t kTextureStages = 8;

enum class TransformType : uint32_t
{
    View = 2,
    Projection = 3,
    Texture0 = 16,
    Texture7 = 23,
    World = 256,
    World1 = 257,
    World2 = 258,
    World3 = 259,
};
// Dense slot of a transform, or -1 for numbers the device does not keep.
int TransformSlot(uint32_t type);
constexpr uint32_t kTransformSlots = 2 + 8 + 4;

// Common state values.
enum class CullMode : uint32_t
{
    None = 1,
    Clockwise = 2,
    CounterClockwise = 3,
};

enum class FillMode : uint32_t
{
    Point = 1,
    Wireframe = 2,
    Solid = 3,
};

enum class CompareFunc : uint32_t
{
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8,
};

enum class Blend : uint32_t
{
    Zero = 1,
    One = 2,
    SrcColor = 3,
    InvSrcColor = 4,
    SrcAlpha = 5,
    InvSrcAlpha = 6,
    DestAlpha = 7,
    InvDestAlpha = 8,
    DestColor = 9,
    InvDestColor = 10,
    SrcAlphaSat = 11,
    BothSrcAlpha = 12,
    BothInvSrcAlpha = 13,
    BlendFactor = 14,
    InvBlendFactor = 15,
};

enum class BlendOp : uint32_t
{
    Add = 1,
    Subtract = 2,
    RevSubtract = 3,
    Min = 4,
    Max = 5,
};

enum class StencilOp : uint32_t
{
    Keep = 1,
    Zero = 2,
    Replace = 3,
    IncrSat = 4,
    DecrSat = 5,
    Invert = 6,
    Incr = 7,
    Decr = 8,
};

enum class TextureOp : uint32_t
{
    Disable = 1,
    SelectArg1 = 2,
    SelectArg2 = 3,
    Modulate = 4,
    Modulate2x = 5,
    Modulate4x = 6,
    Add = 7,
    AddSigned = 8,
    AddSigned2x = 9,
    Subtract = 10,
    AddSmooth = 11,
    DotProduct3 = 24,
    MultiplyAdd = 25,
    Lerp = 26,
};

namespace TextureArg
{
constexpr uint32_t Diffuse = 0;
constexpr uint32_t Current = 1;
constexpr uint32_t Texture = 2;
constexpr uint32_t TFactor = 3;
constexpr uint32_t Specular = 4;
constexpr uint32_t Temp = 5;
constexpr uint32_t Constant = 6;
constexpr uint32_t Complement = 0x10;
constexpr uint32_t AlphaReplicate = 0x20;
} // namespace TextureArg

enum class TextureAddress : uint32_t
{
    Wrap = 1,
    Mirror = 2,
    Clamp = 3,
    Border = 4,
    MirrorOnce = 5,
};

// The value no state takes; shader files that name an unknown word produce it,
// and the device keeps it like any other value.
constexpr uint32_t kForceDword = 0x7FFFFFFF;

// Driver switches passed through the point-size render state.
constexpr uint32_t kInstancingSwitch = MakeFourCC('I', 'N', 'S', 'T');
constexpr uint32_t kAlphaToCoverageSwitch = MakeFourCC('A', '2', 'M', '1');
constexpr uint32_t kDepthResolveSwitch = MakeFourCC('R', 'E', 'S', 'Z');

// Stream frequency words.
namespace StreamSource
{
constexpr uint32_t IndexedData = 0x40000000;
constexpr uint32_t InstanceData = 0x80000000;
} // namespace StreamSource

// Bits of a float as the device's 32-bit state words carry it.
uint32_t FloatBits(float f);
float BitsFloat(uint32_t bits);

} // namespace gfx
