/*
 * Creates or resets the device and reads what it can do. CreateRenderer fills the present
 * parameters through ChooseBackBuffer, then resets an existing device or creates a new one.
 * Creation runs in a set order. Adapter caps decide the vertex processing and the size of the
 * vertex-constant shadow, then the device is opened, and its own caps size the pixel shadow and
 * choose the shader targets, features and defines. FinishCreation records the default surfaces,
 * clears the state caches and lists the display modes; it also sets DeviceCreated, which later
 * sends CreateRenderer to a reset.
 */
#include "engine/core/config/krBoundedSetting.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/video/D3D9Formats.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/krVertexElement.h"
#include "engine/video/krVideoWindow.h"
#include "engine/video/shaders/krFixedVertexProgram.h"
#include "engine/video/shaders/krShaderDefines.h"
#include "engine/video/shaders/krShaderInstance.h"

#include <algorithm>

namespace
{

// Driver switches passed through the point-size state.
constexpr uint32_t kAlphaToCoverageSwitch = gfx::MakeFourCC('A', '2', 'M', '1');

// Packs a shader version as major times ten plus minor, so 3.0 gives 30 and 1.1 gives 11, and
// models compare against 20 or 30 as plain numbers.
int32_t ShaderModel(uint32_t version)
{
    return int32_t(gfx::ShaderMajor(version) * 10 + gfx::ShaderMinor(version));
}

// Splits a packed model back: 30 with u"ps_%d_%d" gives "ps_3_0".
krString ShaderTarget(const char16_t* format, int32_t model)
{
    return krString::Format(format, model / 10, model % 10);
}

// Only the lowest bit counts: a value of 2 turns instancing off, and 3 turns it on.
bool AllowInstancing()
{
    return (krVariables.Get(u"AllowInstancing").GetInt(1) & 1) != 0;
}

// X1R5G5B5 reports its 15 colour bits; formats not listed report 4.
int32_t BitsPerPixel(gfx::Format format)
{
    switch (format)
    {
    case gfx::Format::R8G8B8:
        return 24;
    case gfx::Format::X8R8G8B8:
        return 32;
    case gfx::Format::R5G6B5:
        return 16;
    case gfx::Format::X1R5G5B5:
        return 15;
    case gfx::Format::P8:
        return 8;
    default:
        return 4;
    }
}

} // namespace

// The given window replaces the stored one; with none given the stored one is used, and with
// neither nothing happens. Fields that ChooseBackBuffer does not set keep their values from
// PresentParameters.
void D3D9Video::CreateRenderer(krVideoWindow* window, const int32_t size[2], int32_t backBufferFormat)
{
    if (window == nullptr) window = Window;
    if (window == nullptr) return;
    Window = window;

    gfx::PresentParameters params = PresentParameters;
    ChooseBackBuffer(window, size, backBufferFormat, params);
    if (DeviceCreated)
        ResetDevice(params);
    else
        CreateDevice(params);
}

void D3D9Video::ChooseBackBuffer(krVideoWindow* window, const int32_t size[2], int32_t backBufferFormat,
                                 gfx::PresentParameters& params)
{
    int32_t width = size[0];
    int32_t height = size[1];
    const bool fullscreen = window->IsFullscreen();
    if (fullscreen)
    {
        // The modes are known before the first creation too, so a first start in
        // full screen gets the size it asks for.
        if (!DeviceCreated) EnumerateDisplayModes();
        const auto found =
            std::find_if(DisplayModes.begin(), DisplayModes.end(),
                         [&](const krDisplayMode& m) { return m.width == width && m.height == height; });
        // A full-screen size missing from the mode list falls back to 800 by 600, as when 1000 by
        // 700 is asked for and not listed.
        if (found == DisplayModes.end())
        {
            width = 800;
            height = 600;
        }
    }
    else
    {
        // A windowed size of 0 takes the client area's, as the platform would.
        const os::Rect client = window->GetClientRect();
        if (width == 0) width = client.Width();
        if (height == 0) height = client.Height();
    }
    // Negative sizes become 0 before the unsigned conversion.
    params.backBufferWidth = uint32_t(std::max(width, 0));
    params.backBufferHeight = uint32_t(std::max(height, 0));
    params.backBufferFormat = ToD3DFormat(backBufferFormat);
    params.backBufferCount = 1;
    params.deviceWindow = window->GetDeviceWindow();
    params.windowed = !fullscreen;
    params.enableAutoDepthStencil = true;
    params.autoDepthStencilFormat = gfx::Format::D24S8;
    params.flags = 0;
}

// ReadAdapter must run first, because ChooseVertexProcessing reads the adapter caps it fills. If
// the device cannot be opened, nothing after that step runs and DeviceCreated stays false.
void D3D9Video::CreateDevice(const gfx::PresentParameters& chosen)
{
    gfx::PresentParameters params = chosen;
    ReadAdapter();
    const uint32_t vertexProcessing = ChooseVertexProcessing();
    if (!OpenDevice(params, vertexProcessing)) return;

    // From here on, the device's own caps replace the adapter's.
    Caps = Device->GetDeviceCaps();
    // The pixel shadow holds every register the device has (224 for model 3.0).
    PixelConstants.Resize(Caps.maxPixelShaderConst);
    StreamOffsets = (Caps.devCaps2 & gfx::DevCaps2::StreamOffset) != 0;
    ChooseShaderTargets();
    ReadCapabilities();
    AddShaderDefines();

    // Width and Height set the viewport in FinishCreation and the full-screen capture area.
    Width = int32_t(params.backBufferWidth);
    Height = int32_t(params.backBufferHeight);
    LoadLineObjects();
    SetRampFactor1(0.0f);
    SetRampFactor2(0.0f);
    FinishCreation();
}

// The desktop size keeps its old value when the mode cannot be read.
void D3D9Video::ReadAdapter()
{
    gfx::DisplayMode desktop;
    if (gfx::Succeeded(Direct3D->GetAdapterDisplayMode(0, desktop)))
    {
        DesktopWidth = int32_t(desktop.width);
        DesktopHeight = int32_t(desktop.height);
    }
    Direct3D->GetDeviceCaps(0, gfx::DeviceType::Hal, Caps);
    gfx::AdapterIdentifier identifier;
    if (gfx::Succeeded(Direct3D->GetAdapterIdentifier(0, identifier)))
    {
        DriverName = krString::FromUtf8(identifier.driver.c_str());
        AdapterDescription = krString::FromUtf8(identifier.description.c_str());
        VendorId = identifier.vendorId;
        DeviceId = identifier.deviceId;
    }
}

// There are three tiers. A nonzero vertex shader major version gives hardware processing with the
// device's constant count. Transform and lighting alone gives mixed processing, and neither gives
// software processing; these last two size the vertex shadow with the software constant count.
uint32_t D3D9Video::ChooseVertexProcessing()
{
    uint32_t processing = gfx::CreateFlags::SoftwareVertexProcessing;
    uint32_t constants = gfx::kSoftwareVertexShaderConstants;
    HardwareVertexShaders = gfx::ShaderMajor(Caps.vertexShaderVersion) != 0;
    HardwareTransform = HardwareVertexShaders || (Caps.devCaps & gfx::DevCaps::HwTransformAndLight) != 0;
    if (HardwareVertexShaders)
    {
        processing = gfx::CreateFlags::HardwareVertexProcessing;
        constants = Caps.maxVertexShaderConst;
    }
    else if (HardwareTransform)
    {
        processing = gfx::CreateFlags::MixedVertexProcessing;
    }
    VertexConstants.Resize(constants);
    // May still drop to 1 in ChooseShaderTargets.
    MaxRenderTargets = int32_t(Caps.numSimultaneousRTs);
    MaxTextureSize = int32_t(Caps.maxTextureWidth);
    return processing;
}

bool D3D9Video::OpenDevice(gfx::PresentParameters& params, uint32_t vertexProcessing)
{
    // A performance-analysis adapter runs on the reference device.
    uint32_t adapter = 0;
    deviceType_ = gfx::DeviceType::Hal;
    // The first adapter whose description matches wins; deviceType_ also steers FormatAccepted
    // later.
    for (uint32_t i = 0; i < Direct3D->GetAdapterCount(); ++i)
    {
        gfx::AdapterIdentifier identifier;
        if (gfx::Succeeded(Direct3D->GetAdapterIdentifier(i, identifier)) &&
            identifier.description.find("PerfHUD") != std::string::npos)
        {
            adapter = i;
            deviceType_ = gfx::DeviceType::Reference;
            break;
        }
    }
    // "RasterThreads" shades the device's draws on that many workers (0: one per
    // core; at most four a core and 64).
    if (krVariables.Get(u"RasterThreads").IsPresent())
        Direct3D->SetRasterThreads(uint32_t(krReadBoundedCount(krVariables, u"RasterThreads", 0, 0, 64)));
    // The chosen vertex processing always goes with a pure device.
    const uint32_t behavior = vertexProcessing | gfx::CreateFlags::PureDevice;
    if (gfx::Failed(Direct3D->CreateDevice(adapter, deviceType_, Window->GetDeviceWindow(), behavior, params,
                                           Device)))
    {
        krConsoleHub::Printf("D3D9Video: Cannot create renderer.");
        return false;
    }
    krConsoleHub::PrintfLevel3("D3D9Video: Created renderer.");
    return true;
}

void D3D9Video::ChooseShaderTargets()
{
    // Caps are held to the configured maximum: a 3.0 device with a maximum of 20 builds for
    // ps_2_0.
    PixelShaderModel = std::min(ShaderModel(Caps.pixelShaderVersion), MaxPixelShaderModel);
    VertexShaderModel = std::min(ShaderModel(Caps.vertexShaderVersion), MaxVertexShaderModel);
    PixelShaderTarget = ShaderTarget(u"ps_%d_%d", PixelShaderModel);
    VertexShaderTarget = ShaderTarget(u"vs_%d_%d", VertexShaderModel);
    krConsoleHub::Printf("%ls", PixelShaderTarget);
    krConsoleHub::Printf("%ls", VertexShaderTarget);
    if (PixelShaderModel < 20) MaxRenderTargets = 1;
    // Without hardware vertex shaders the vertex target is vs_1_1 whatever the caps say; the
    // console lines above show the target from before this.
    if (!HardwareVertexShaders)
    {
        VertexShaderTarget = krString(u"vs_1_1");
        VertexShaderModel = 11;
    }
}

// Checks against an X8R8G8B8 display format.
bool D3D9Video::FormatAccepted(uint32_t usage, gfx::ResourceType type, gfx::Format format) const
{
    // Adapter 0 answers, whichever adapter the device runs on.
    return gfx::Succeeded(
        Direct3D->CheckDeviceFormat(0, deviceType_, gfx::Format::X8R8G8B8, usage, type, format));
}

void D3D9Video::ReadCapabilities()
{
    using gfx::Format;
    using gfx::ResourceType;
    // With hardware model 3.0 shaders, only the variable decides. Otherwise the INST format must
    // be accepted, and the switch is sent through the point-size state before the variable is
    // read.
    if (HardwareVertexShaders && PixelShaderModel >= 30 && VertexShaderModel >= 30)
    {
        Instancing = AllowInstancing();
    }
    else if (!FormatAccepted(0, ResourceType::Surface, Format::INST))
    {
        Instancing = false;
    }
    else
    {
        Device->SetRenderState(gfx::RenderState::PointSize, kInstancingSwitch);
        Instancing = AllowInstancing();
    }
    // Devices without alpha to coverage ignore the switch.
    Device->SetRenderState(gfx::RenderState::PointSize, kAlphaToCoverageSwitch);

    ShaderModel2 = PixelShaderModel >= 20;
    DepthTextures = false;
    // Depth textures count as supported when any one of these formats is accepted, tried in this
    // order.
    for (Format depth : {Format::D32, Format::D24S8, Format::D24X8, Format::D16})
        if (FormatAccepted(0, ResourceType::Texture, depth))
        {
            DepthTextures = true;
            break;
        }
    // Float targets and float blending are only looked for from pixel model 2.0 up.
    FloatRenderTargets = ShaderModel2 && FormatAccepted(gfx::Usage::RenderTarget, ResourceType::Texture,
                                                        Format::A16B16G16R16F);
    FloatBlending =
        ShaderModel2 && FormatAccepted(gfx::Usage::RenderTarget | gfx::Usage::QueryPostPixelShaderBlending,
                                       ResourceType::Texture, Format::A16B16G16R16F);
    ReadableDepth = FormatAccepted(gfx::Usage::DepthStencil, ResourceType::Texture, Format::INTZ);
    if (ReadableDepth) krConsoleHub::Printf("Support for INTZ");
}

void D3D9Video::AddShaderDefines()
{
    const krString one(u"1");
    // Models from 14 to 19 get PS14, lower ones get PS11, and 20 or more get neither.
    if (PixelShaderModel < 14)
        AddShaderDefine(krString(u"PS11"), one);
    else if (PixelShaderModel < 20)
        AddShaderDefine(krString(u"PS14"), one);
    AddShaderDefine(krString(u"WIN32"), one);
    if (ReadableDepth) AddShaderDefine(krString(u"INTZ"), one);
    if (FloatBlending) krConsoleHub::Printf("Support for FP blending");
    krConsoleHub::PrintfLevel3("D3D9Video: PixelShaderVersion = %ls", PixelShaderTarget);
    krConsoleHub::PrintfLevel3("D3D9Video: VertexShaderVersion = %ls", VertexShaderTarget);
}

void D3D9Video::LoadLineObjects()
{
    // Position is three floats at offset 0 and colour sits at offset 12, matching the 16-byte
    // vertex the debug draws build.
    constexpr uint8_t kFloat3 = 2, kColor = 4, kUsagePosition = 0, kUsageColor = 10;
    std::vector<krVertexElement> elements(2);
    elements[0] = {0, 0, kFloat3, 0, kUsagePosition, 0};
    elements[1] = {0, 12, kColor, 0, kUsageColor, 0};
    LineVertexFormat = CreateVertexFormat(elements);

    LineShader = LoadShader(krString(u"krLine.KRS"), krPropertyTable());
    // A line shader not found in Shaders is held by unlistedLineShader_.
    if (std::find(Shaders.begin(), Shaders.end(), LineShader) == Shaders.end())
        unlistedLineShader_.reset(LineShader);
    // The debug draws take world positions. Their parent block's "World" is
    // whatever the renderers set last (a light's volume, a tested object), so
    // the shader holds its own identity in front of it.
    if (LineShader)
    {
        // Three rows of four: the identity rotation with no translation.
        static constexpr float kIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
        LineShader->SetMatrix34(LineShader->AddParam(krString(u"World"), krShaderParamMatrix, true, true),
                                kIdentity);
    }
}

void D3D9Video::FinishCreation()
{
    // The viewport spans the whole back buffer, with depth from 0 to 1.
    const float whole[4] = {0.0f, 0.0f, float(Width), float(Height)};
    SetViewport(nullptr, whole, 0.0f, 1.0f);
    DeviceCreated = true;
    // Format answers from before are dropped.
    FormatSupportCache.clear();

    // The device keeps its own surfaces alive; holding them would stop a reset.
    gfx::Ref<gfx::Surface> surface;
    Device->GetRenderTarget(0, surface);
    DefaultColorSurface = surface.Get();
    DefaultColorFormat = surface ? surface->GetFormat() : gfx::Format::Unknown;
    Device->GetDepthStencilSurface(surface);
    DefaultDepthSurface = surface.Get();
    DefaultDepthFormat = surface ? surface->GetFormat() : gfx::Format::Unknown;
    surface.Reset();

    Direct3D->GetAdapterDisplayMode(0, DisplayMode);
    InvalidateStateCaches();
    CurrentRenderTarget = nullptr;
    CurrentDepthStencil = nullptr;
    // The mode list is rebuilt after each creation.
    EnumerateDisplayModes();
}

// Lists only the X8R8G8B8 modes of adapter 0; a mode that fails to read is skipped.
void D3D9Video::EnumerateDisplayModes()
{
    DisplayModes.clear();
    const uint32_t count = Direct3D->GetAdapterModeCount(0, gfx::Format::X8R8G8B8);
    for (uint32_t i = 0; i < count; ++i)
    {
        gfx::DisplayMode mode;
        if (gfx::Succeeded(Direct3D->EnumAdapterModes(0, gfx::Format::X8R8G8B8, i, mode)))
            DisplayModes.push_back({int32_t(mode.width), int32_t(mode.height), BitsPerPixel(mode.format)});
    }
}

void D3D9Video::InvalidateStateCaches()
{
    // Fills each render, sampler and texture-stage cache entry, the cached device value and the
    // software-processing state with kInvalidStateValue. It also counts one state write and
    // invalidates both constant shadows.
    ++StateWrites;
    RenderStateCache.fill(kInvalidStateValue);
    for (auto& stage : SamplerStateCache)
        stage.fill(kInvalidStateValue);
    for (auto& stage : TextureStageCache)
        stage.fill(kInvalidStateValue);
    CachedDeviceValue = kInvalidStateValue;
    SoftwareProcessingState = kInvalidStateValue;
    VertexConstants.Invalidate();
    PixelConstants.Invalidate();
    // The fixed-function programs remember what they sent by parameter entry
    // and value: on a new device nothing of it is set, though a new entry at
    // the old one's address with the same value would say it is.
    ResetFixedFunctionState();
}

void D3D9Video::ConstantShadow::Resize(uint32_t registers)
{
    // Sixteen bytes, four floats, per register, all zero, with every tag cleared.
    bytes.assign(size_t(registers) * 16, 0);
    tags.assign(registers, ConstantTag{});
}

void D3D9Video::ConstantShadow::Invalidate()
{
    // Clearing the tags makes the next Update of each block compare bytes; the 0xFD fill means
    // all-zero data no longer compares equal to the shadow, as it would after Resize.
    std::fill(bytes.begin(), bytes.end(), uint8_t(0xFD));
    std::fill(tags.begin(), tags.end(), ConstantTag{});
}
