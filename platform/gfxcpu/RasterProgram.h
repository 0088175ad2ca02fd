#pragma once
// A draw's device state, resolved once into what the pixel loops need: the
// targets as raw memory, the texture levels as 32-bit texels, the texture stages
// as kernels with their argument sources, and the tests and blend as plain
// values. Every triangle of the draw points at its program; worker threads only
// read it.
#include "platform/gfx/Types.h"
#include "platform/gfxcpu/RasterMath.h"
#include "platform/gfxcpu/RasterVector.h"

#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

namespace gfx::raster
{

// Colour of up to one span: per pixel the lanes blue, green, red, alpha (0..255),
// read and written two pixels a vector (see RasterVector.h).
struct SpanColor
{
    alignas(16) uint16_t lanes[kMaxSpan * 4];

    U16x8 Pair(int32_t i) const
    {
        U16x8 v;
        std::memcpy(&v, lanes + 8 * i, sizeof v);
        return v;
    }
    void SetPair(int32_t i, U16x8 v) { std::memcpy(lanes + 8 * i, &v, sizeof v); }
    void Fill(U16x8 pixelPair, int32_t pairs)
    {
        for (int32_t i = 0; i < pairs; ++i)
            SetPair(i, pixelPair);
    }
};

// Pairs that cover `count` pixels; producers always fill whole pairs.
inline int32_t PairsOf(int32_t count)
{
    return (count + 1) / 2;
}

enum class TextureKind : uint8_t
{
    None, // the stage samples opaque white
    Planar,
    Cube,
    Volume,
};

// One mip level (or one cube face of one level) as A8R8G8B8 words.
struct TexelLevel
{
    const uint8_t* texels = nullptr;
    int32_t pitch = 0; // bytes between rows
    int32_t slicePitch = 0;
    int32_t width = 1;
    int32_t height = 1;
    int32_t depth = 1;
    // Every texel holds the same word: any filter at any coordinate gives it
    // (outside a border).
    bool uniform = false;
    uint32_t uniformTexel = 0;
};

struct Sampler
{
    TextureKind kind = TextureKind::None;
    uint32_t orMask = 0;              // sets the alpha of formats that have none
    std::array<uint8_t, 3> address{}; // TextureAddress values for u, v, w
    bool magLinear = false;
    bool minLinear = false;
    uint8_t mip = 0; // 0 none, 1 nearest level, 2 blend of two levels
    float lodBias = 0.0f;
    int32_t firstLevel = 0;
    int32_t levelCount = 1;
    uint32_t border = 0;
    std::vector<TexelLevel> levels; // cube textures: face * levelCount + level
    std::vector<std::shared_ptr<const void>> keepAlive;

    const TexelLevel& Level(int face, int level) const { return levels[size_t(face * levelCount + level)]; }
};

// Where a stage argument comes from.
enum class Source : uint8_t
{
    Diffuse,
    Current,
    Texture,
    Factor,
    Specular,
    Temp,
    Constant,
};

struct Arg
{
    Source source = Source::Current;
    bool complement = false;
    bool replicate = false; // the alpha in every channel
};

// The arithmetic of a stage, to which every stage operation is reduced.
enum class Kernel : uint8_t
{
    Select,    // a1
    Modulate,  // a1 * a2 << shift
    Add,       // a1 + a2
    AddSigned, // (a1 + a2 - 0.5) << shift
    Subtract,  // a1 - a2
    AddSmooth, // a1 + a2 - a1 * a2
    Mad,       // a0 + a1 * a2
    Lerp,      // a0 * a1 + (1 - a0) * a2
    Dot3,      // 4 * ((a1 - .5) . (a2 - .5)) in every channel, alpha too
};

struct StageOp
{
    Kernel kernel = Kernel::Select;
    uint8_t shift = 0;
    std::array<Arg, 3> args{}; // a0, a1, a2
};

struct Stage
{
    StageOp color;
    StageOp alpha;
    bool keepAlpha = false; // no alpha operation: the alpha of Current passes through
    bool toTemp = false;    // the result goes to Temp instead of Current
    bool samples = false;   // an argument reads the stage's texture
    bool bumpNext = false;  // perturbs the next stage's coordinates with this texture
    bool bumpLuminance = false;
    std::array<float, 4> bumpMatrix{};
    float luminanceScale = 0.0f;
    float luminanceOffset = 0.0f;
    // The coordinates among the interpolated attributes: first and count (2 to 4),
    // and whether the last one divides the others.
    int32_t coordFirst = -1;
    int32_t coordCount = 0;
    bool projected = false;
    Sampler sampler;
    uint32_t constant = 0; // the stage's constant colour
};

enum class TargetKind : uint8_t
{
    None,    // no colour memory: depth, stencil and counts only
    Argb32,  // A8R8G8B8 and X8R8G8B8: the fast path
    Abgr32,  // A8B8G8R8 and X8B8G8R8
    Generic, // every other format, blended in floats
};

struct ColorTarget
{
    TargetKind kind = TargetKind::None;
    Format format = Format::Unknown;
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    int32_t bytesPerPixel = 0;
    bool hasAlpha = true; // formats without alpha read it as one and write it as one
};

enum class DepthKind : uint8_t
{
    None,
    D16,
    D24S8, // depth in the upper 24 bits, stencil in the lowest 8
    D32,
};

struct StencilSide
{
    uint8_t func = 8; // CompareFunc
    uint8_t fail = 1; // StencilOp
    uint8_t depthFail = 1;
    uint8_t pass = 1;
};

struct DepthStencil
{
    DepthKind kind = DepthKind::None;
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    bool depthTest = false;
    bool depthWrite = false;
    uint8_t depthFunc = 8;
    double bias = 0.0;      // constant bias in depth units
    double slopeBias = 0.0; // times the triangle's largest depth slope
    bool stencil = false;
    bool twoSided = false;
    StencilSide front;
    StencilSide back;
    uint8_t ref = 0;
    uint8_t mask = 0xFF;
    uint8_t writeMask = 0xFF;

    bool Active() const { return kind != DepthKind::None && (depthTest || stencil); }
};

struct BlendState
{
    bool enabled = false;
    uint8_t src = 2; // Blend values
    uint8_t dst = 1;
    uint8_t op = 1; // BlendOp values
    uint8_t srcAlpha = 2;
    uint8_t dstAlpha = 1;
    uint8_t opAlpha = 1;
    uint32_t factor = 0xFFFFFFFF; // the blend factor colour
    uint32_t writeMask = 0xF;     // red 1, green 2, blue 4, alpha 8
};

// Offsets of the attributes the vertices carry, after depth and 1/w.
struct AttributeLayout
{
    int32_t diffuse = 0; // four floats, always present
    int32_t specular = -1;
    int32_t count = 4;
};

class Program;
struct Primitive;
struct SpanScratch;

// Shades one span: pixels x .. x + count - 1 of row y, all inside the triangle.
using SpanRoutine = void (*)(const Program& program, const Primitive& primitive, int32_t y, int32_t x,
                             int32_t count, SpanScratch& scratch);

// Shades the same pixels x .. x + count - 1 on every row from top to bottom:
// the part of an axis-aligned rectangle inside a tile.
using RowsRoutine = void (*)(const Program& program, const Primitive& primitive, int32_t top, int32_t bottom,
                             int32_t x, int32_t count, SpanScratch& scratch);

class Program
{
public:
    ColorTarget color;
    DepthStencil depth;
    Rect scissor; // viewport, target and depth surface together
    AttributeLayout layout;
    bool flatShading = false;
    bool specularAdd = false;
    bool alphaTest = false;
    uint8_t alphaFunc = 8;
    uint8_t alphaRef = 0;
    BlendState blend;
    int32_t stageCount = 0; // stages before the first disabled one
    std::array<Stage, 8> stages;
    uint32_t factor = 0xFFFFFFFF; // the texture factor
    bool usesSpecular = false;
    bool usesTemp = false;
    // Occlusion queries running while the draw was made.
    std::vector<std::shared_ptr<std::atomic<uint64_t>>> counters;
    SpanRoutine shade = nullptr;
    RowsRoutine shadeRows = nullptr; // null: row by row through `shade`
};

} // namespace gfx::raster
