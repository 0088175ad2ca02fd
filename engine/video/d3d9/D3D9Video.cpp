#include "engine/video/d3d9/D3D9Video.h"

#include "engine/core/config/krVariables.h"
#include "engine/video/d3d9/D3D9DepthStencilSurface.h"
#include "engine/video/d3d9/D3D9IndexBuffer.h"
#include "engine/video/d3d9/D3D9VertexBuffer.h"
#include "engine/video/d3d9/D3D9VertexFormat.h"
#include "engine/video/krVideoBuffers.h"
#include "engine/video/krVideoListener.h"
#include "engine/video/shaders/krShaderInstance.h"
#include "engine/video/textures/krImageWriter.h"

#include <algorithm>
#include <atomic>

namespace
{

// Factors outside 0..1 would take the ramp past its 256 entries.
float UnitFactor(float factor)
{
    // Written so that NaN also lands on 0.
    if (!(factor > 0.0f)) return 0.0f;
    return factor < 1.0f ? factor : 1.0f;
}

uint32_t PresentationInterval()
{
    const krProperty& vsync = krVariables.Get(u"VSync");
    if (!vsync.IsPresent() || vsync.GetInt(0) == 0) return gfx::PresentInterval::Immediate;
    const krProperty& rate = krVariables.Get(u"VSyncRate");
    return uint32_t(rate.IsPresent() ? rate.GetInt(0) : 1);
}

// Each device object counts its state writes in a range of its own, so that a
// mark taken on one never matches another made at the same address.
uint64_t NewStateWriteRange()
{
    static std::atomic<uint64_t> ranges{0};
    return (ranges.fetch_add(1, std::memory_order_relaxed) + 1) << 40;
}

} // namespace

D3D9Video::D3D9Video(gfx::Ref<gfx::Factory> direct3D)
    : Direct3D(std::move(direct3D)), StateWrites(NewStateWriteRange())
{
    PresentParameters.multiSampleType = gfx::MultisampleType::None;
    PresentParameters.multiSampleQuality = 0;
    PresentParameters.swapEffect = gfx::SwapEffect::Discard;
    PresentParameters.fullScreenRefreshRateHz = 0;
    PresentParameters.presentationInterval = PresentationInterval();
    // Known from the start, so that a "desktop" video mode means the desktop
    // already when the device is first created.
    gfx::DisplayMode desktop;
    if (gfx::Succeeded(Direct3D->GetAdapterDisplayMode(0, desktop)))
    {
        DesktopWidth = int32_t(desktop.width);
        DesktopHeight = int32_t(desktop.height);
    }
    // So is the largest texture, the bound of a mode's sides: a first creation
    // in a mode too large for the device is sized as the options size it later.
    gfx::Caps adapterCaps;
    if (gfx::Succeeded(Direct3D->GetDeviceCaps(0, gfx::DeviceType::Hal, adapterCaps)))
        MaxTextureSize = int32_t(adapterCaps.maxTextureWidth);
    // And the memory a mode's frame must fit in.
    VideoMemory = Direct3D->GetAdapterVideoMemory(0);
    BuildGammaRamp();
}

D3D9Video::~D3D9Video()
{
    // Queued image files are written before the surfaces they come from go.
    StopImageWriter();
    // The pooled objects were made by this device.
    ReleasePooledBuffers();
    for (int32_t stage = 0; stage < 16; ++stage)
        SetTexture(stage, nullptr);
    SetInstanceStreams(0, nullptr);
    SetIndexBuffer(nullptr);
    SetVertexFormat(nullptr);

    delete LineVertexFormat;
    LineVertexFormat = nullptr;
    while (!Shaders.empty())
        delete Shaders.front(); // leaves the list itself
    unlistedLineShader_.reset();
    LineShader = nullptr;
    ForgetTextures();
    // Each object leaves its list as it goes.
    while (!VertexBuffers.empty())
        delete VertexBuffers.back();
    while (!IndexBuffers.empty())
        delete IndexBuffers.back();
    // Formats still held keep a record the device no longer knows.
    for (D3D9VertexDeclaration* declaration : VertexDeclarations)
        declaration->Video = nullptr;
    VertexDeclarations.clear();
    while (!DepthStencils.empty())
        delete DepthStencils.back();

    ForgetQueries();
    Device.Reset();
    Direct3D.Reset();
    // A listener that outlives the device must not call back into it.
    for (krVideoListener* listener : Listeners)
        listener->Device = nullptr;
    Listeners.clear();
}

void D3D9Video::AddListener(krVideoListener* listener)
{
    Listeners.push_back(listener);
    listener->Device = this;
}

void D3D9Video::RemoveListener(krVideoListener* listener)
{
    const auto found = std::find(Listeners.begin(), Listeners.end(), listener);
    if (found != Listeners.end()) Listeners.erase(found);
    listener->Device = nullptr;
}

void D3D9Video::TellListenersLost()
{
    // By index: a listener may leave the list while it is told.
    for (size_t i = 0; i < Listeners.size(); ++i)
        Listeners[i]->OnDeviceLost(this);
}

void D3D9Video::TellListenersReset()
{
    for (size_t i = 0; i < Listeners.size(); ++i)
        Listeners[i]->OnDeviceReset(this);
}

void D3D9Video::SetRampFactor1(float value)
{
    RampFactor1 = value;
    BuildGammaRamp();
    UploadGammaRamp();
}

void D3D9Video::SetRampFactor2(float value)
{
    RampFactor2 = value;
    BuildGammaRamp();
    UploadGammaRamp();
}

void D3D9Video::SetRampFactor3(float value)
{
    RampFactor3 = value;
    BuildGammaRamp();
    UploadGammaRamp();
}

void D3D9Video::BuildGammaRamp()
{
    const int32_t base = int32_t(UnitFactor(RampFactor1) * 65535.0f);
    const int32_t clip = int32_t(UnitFactor(RampFactor2) * 256.0f);
    uint16_t entries[256];
    for (int32_t i = 0; i < clip; ++i)
        entries[i] = uint16_t(base);
    if (clip < 128)
        for (int32_t i = clip; i <= 255 - clip; ++i)
            entries[i] = uint16_t(std::min(base + ((i - clip) * 65536) / (256 - 2 * clip), 65535));
    for (int32_t i = 256 - clip; i < 256; ++i)
        entries[i] = 65535;
    for (int32_t i = 0; i < 256; ++i)
        GammaRamp.red[i] = GammaRamp.green[i] = GammaRamp.blue[i] = entries[i];
}

void D3D9Video::UploadGammaRamp()
{
    // Before the device exists the ramp is only kept; the first creation sends it.
    if (Device) Device->SetGammaRamp(0, 0, GammaRamp);
}

void D3D9Video::RemoveShader(krShaderInstance* shader)
{
    const auto found = std::find(Shaders.begin(), Shaders.end(), shader);
    if (found != Shaders.end()) Shaders.erase(found);
}

krShader* D3D9Video::LoadShader(const krString& fileName, const krPropertyTable& defines)
{
    auto* shader = new krShaderInstance(this, fileName, defines);
    // One that did not load belongs to the caller alone.
    if (shader->GetDescription() != nullptr) Shaders.push_back(shader);
    return shader;
}
