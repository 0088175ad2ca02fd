#pragma once
// Plain value types and flag words of the graphics layer. Numeric values are the
// published ones, because the video code passes them through from data and
// compares them.
#include "platform/gfx/Format.h"
#include "platform/os/Rect.h"

#include <cstdint>

namespace os
{
class Window;
}

namespace gfx
{

using Rect = os::Rect;

struct Box
{
    uint32_t left = 0, top = 0, right = 0, bottom = 0, front = 0, back = 0;
};

// What a lock hands out: the first byte of the locked area and the byte distance
// between rows (rows of 4x4 blocks for block formats).
struct LockedRect
{
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
};

struct LockedBox
{
    uint8_t* bits = nullptr;
    int32_t rowPitch = 0;
    int32_t slicePitch = 0;
};

enum class Pool : uint32_t
{
    Default = 0,
    Managed = 1,
    SystemMem = 2,
    Scratch = 3,
};

enum class ResourceType : uint32_t
{
    Surface = 1,
    Volume = 2,
    Texture = 3,
    VolumeTexture = 4,
    CubeTexture = 5,
    VertexBuffer = 6,
    IndexBuffer = 7,
};

// Usage bits of resources and of format checks.
namespace Usage
{
constexpr uint32_t RenderTarget = 0x1;
constexpr uint32_t DepthStencil = 0x2;
constexpr uint32_t WriteOnly = 0x8;
constexpr uint32_t SoftwareProcessing = 0x10;
constexpr uint32_t DoNotClip = 0x20;
constexpr uint32_t Points = 0x40;
constexpr uint32_t Dynamic = 0x200;
constexpr uint32_t AutoGenMipmap = 0x400;
constexpr uint32_t QueryFilter = 0x20000;
constexpr uint32_t QueryPostPixelShaderBlending = 0x80000;
constexpr uint32_t QueryVertexTexture = 0x100000;
} // namespace Usage

namespace LockFlags
{
constexpr uint32_t ReadOnly = 0x10;
constexpr uint32_t NoSysLock = 0x800;
constexpr uint32_t NoOverwrite = 0x1000;
constexpr uint32_t Discard = 0x2000;
constexpr uint32_t DoNotWait = 0x4000;
constexpr uint32_t NoDirtyUpdate = 0x8000;
} // namespace LockFlags

enum class MultisampleType : uint32_t
{
    None = 0,
    NonMaskable = 1,
    // 2 to 16: that many samples
};

constexpr MultisampleType Samples(uint32_t n)
{
    return MultisampleType(n);
}

enum class CubeFace : uint32_t
{
    PositiveX = 0,
    NegativeX = 1,
    PositiveY = 2,
    NegativeY = 3,
    PositiveZ = 4,
    NegativeZ = 5,
};

enum class TextureFilter : uint32_t
{
    None = 0,
    Point = 1,
    Linear = 2,
    Anisotropic = 3,
    PyramidalQuad = 6,
    GaussianQuad = 7,
};

enum class PrimitiveType : uint32_t
{
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

enum class DeviceType : uint32_t
{
    Hal = 1,
    Reference = 2,
    Software = 3,
};

// Behaviour bits of device creation.
namespace CreateFlags
{
constexpr uint32_t FpuPreserve = 0x2;
constexpr uint32_t Multithreaded = 0x4;
constexpr uint32_t PureDevice = 0x10;
constexpr uint32_t SoftwareVertexProcessing = 0x20;
constexpr uint32_t HardwareVertexProcessing = 0x40;
constexpr uint32_t MixedVertexProcessing = 0x80;
} // namespace CreateFlags

enum class SwapEffect : uint32_t
{
    Discard = 1,
    Flip = 2,
    Copy = 3,
};

namespace PresentInterval
{
constexpr uint32_t Default = 0;
constexpr uint32_t One = 1;
constexpr uint32_t Two = 2;
constexpr uint32_t Three = 4;
constexpr uint32_t Four = 8;
constexpr uint32_t Immediate = 0x80000000;
} // namespace PresentInterval

namespace ClearFlags
{
constexpr uint32_t Target = 0x1;
constexpr uint32_t ZBuffer = 0x2;
constexpr uint32_t Stencil = 0x4;
} // namespace ClearFlags

// The window a device presents to (null: none, nothing is shown).
using WindowHandle = os::Window*;

struct PresentParameters
{
    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
    Format backBufferFormat = Format::Unknown;
    uint32_t backBufferCount = 1;
    MultisampleType multiSampleType = MultisampleType::None;
    uint32_t multiSampleQuality = 0;
    SwapEffect swapEffect = SwapEffect::Discard;
    WindowHandle deviceWindow = nullptr;
    bool windowed = true;
    bool enableAutoDepthStencil = false;
    Format autoDepthStencilFormat = Format::Unknown;
    uint32_t flags = 0;
    uint32_t fullScreenRefreshRateHz = 0;
    uint32_t presentationInterval = PresentInterval::Default;
};

struct DisplayMode
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;
    Format format = Format::Unknown;
    friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

struct Viewport
{
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
    friend bool operator==(const Viewport&, const Viewport&) = default;
};

struct ColorValue
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    friend bool operator==(const ColorValue&, const ColorValue&) = default;
};

struct Material
{
    ColorValue diffuse;
    ColorValue ambient;
    ColorValue specular;
    ColorValue emissive;
    float power = 0.0f;
    friend bool operator==(const Material&, const Material&) = default;
};

// Row-major 4x4 matrix as the transform calls take it (m[row * 4 + column]).
struct Matrix4
{
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    friend bool operator==(const Matrix4&, const Matrix4&) = default;
};

struct GammaRamp
{
    uint16_t red[256] = {};
    uint16_t green[256] = {};
    uint16_t blue[256] = {};
    friend bool operator==(const GammaRamp&, const GammaRamp&) = default;
};

// A8R8G8B8 colour word: alpha in the top byte, then red, green, blue.
constexpr uint32_t MakeArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a & 0xFF) << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
}

} // namespace gfx
