/*
 * Per-frame device work: render and texture-stage state writes counted in StateWrites, nested
 * scene brackets, clears, presentation with recovery from a lost device, the viewport and the fill
 * mode. BeginScene and EndScene share SceneDepth, so only the outermost pair reaches the device.
 * Present checks the cooperative level before showing a frame and, when the device waits for a
 * reset, rebuilds it through CreateRenderer at the current Width and Height. NotifyListeners
 * changes those same fields between the lost and reset notifications.
 */
#include "engine/core/config/krBoundedSetting.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/video/D3D9Formats.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/krVideoWindow.h"
#include "engine/video/shaders/krShaderInstance.h"

#include <algorithm>
#include <cmath>

namespace
{

// Toward zero, kept inside the int range (NaN gives 0).
int32_t Truncate(float value)
{
    constexpr float kLimit = 2147483520.0f; // the largest float below 2^31
    if (std::isnan(value)) return 0;
    // Clamping before the cast keeps the conversion inside int32_t. For example, 3e9 becomes
    // 2147483520, and -1.7 goes toward zero to -1.
    return int32_t(std::clamp(value, -kLimit, kLimit));
}

} // namespace

void D3D9Video::SendRenderState(gfx::RenderState state, uint32_t value)
{
    // Every write is counted, even one that repeats the value already set.
    ++StateWrites;
    Device->SetRenderState(state, value);
}

void D3D9Video::SendTextureStageState(int32_t stage, gfx::TextureStageState type, uint32_t value)
{
    ++StateWrites;
    Device->SetTextureStageState(uint32_t(stage), type, value);
}

void D3D9Video::BeginScene()
{
    // A zero height keeps the last ratio rather than an infinite one.
    if (Height != 0) AspectRatio = float(Width) / float(Height);
    // A nested BeginScene only deepens the count and leaves the device state and Stats as they
    // are.
    if (SceneDepth > 0)
    {
        ++SceneDepth;
        return;
    }
    // With no device SceneDepth stays 0, so the matching EndScene does nothing.
    if (!Device) return;
    SetRenderState(gfx::RenderState::CullMode, uint32_t(gfx::CullMode::None));
    SetRenderState(gfx::RenderState::PointSize, kInstancingSwitch);
    Device->BeginScene();
    // Stats are cleared once for each outermost scene, after the device scene has opened.
    Stats = {};
    SetRenderState(gfx::RenderState::FillMode,
                   uint32_t(Wireframe ? gfx::FillMode::Wireframe : gfx::FillMode::Solid));
    SceneDepth = 1;
}

void D3D9Video::EndScene()
{
    // An unmatched EndScene leaves the depth at zero instead of wrapping it.
    if (SceneDepth == 0) return;
    // For example, two BeginScene calls take SceneDepth to 2. The first EndScene lowers it to 1,
    // and only the second reaches Device->EndScene.
    if (--SceneDepth == 0 && Device) Device->EndScene();
}

void D3D9Video::Clear(int32_t flags, const krColor* colour, float depth, int32_t stencil)
{
    if (!Device) return;
    // Only the target and depth bits pass straight through; the stencil bit is added below only
    // when the depth format allows it.
    uint32_t clear = uint32_t(flags) & (gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer);
    if (flags & krClearStencil)
    {
        // Depth formats without stencil bits cannot be cleared with it.
        gfx::Ref<gfx::Surface> bound;
        Device->GetDepthStencilSurface(bound);
        // With no depth surface bound, DefaultDepthFormat decides.
        const gfx::Format format = bound ? bound->GetFormat() : DefaultDepthFormat;
        // Only D32 and D16 are treated as having no stencil; every other format gets the stencil
        // flag.
        if (format != gfx::Format::D32 && format != gfx::Format::D16) clear |= gfx::ClearFlags::Stencil;
    }
    // Each channel is clamped before it is scaled, so none spills into the next.
    const uint32_t argb = colour ? colour->ToARGB() : 0;
    Device->Clear(0, nullptr, clear, argb, depth, uint32_t(stencil));
}

void D3D9Video::Present()
{
    if (Device)
    {
        // The frame is shown and the queries polled only when the device is usable. Otherwise the
        // device is either rebuilt or reported as lost.
        const gfx::Result level = Device->TestCooperativeLevel();
        if (level == gfx::Result::Ok)
        {
            // A windowed image lands where the window's client area is.
            if (Window && !Window->IsFullscreen())
            {
                const os::Rect client = Window->GetClientRect();
                Device->SetWindowOrigin(client.left, client.top);
            }
            Device->Present();
            PollQueries(false);
        }
        else if (level == gfx::Result::DeviceNotReset)
        {
            const int32_t size[2] = {Width, Height};
            // The device is rebuilt at the size stored in Width and Height.
            CreateRenderer(nullptr, size, 1);
        }
        else
        {
            krConsoleHub::Printf("D3D9Video: Device is lost");
        }
    }
    // This setting is read again on every call, even when there is no device.
    LodBias = krReadBoundedSetting(krVariables, u"LODBias", -1.5f, -16.0f, 16.0f);
}

void D3D9Video::SetViewport(krShaderParams* parent, const float rect[4], float minZ, float maxZ)
{
    // The debug draws take what they lack (view, projection) from the caller's block.
    if (parent && LineShader) LineShader->SetParent(parent);
    // rect holds left, top, right and bottom. For example, {10, 20, 650.9, 500} gives a 640 by 480
    // viewport at 10, 20.
    const int32_t width = Truncate(rect[2] - rect[0]);
    const int32_t height = Truncate(rect[3] - rect[1]);
    if (Device)
    {
        gfx::Viewport viewport;
        viewport.x = uint32_t(Truncate(rect[0]));
        viewport.y = uint32_t(Truncate(rect[1]));
        viewport.width = uint32_t(width);
        viewport.height = uint32_t(height);
        viewport.minZ = minZ;
        viewport.maxZ = maxZ;
        Device->SetViewport(viewport);
    }
    // The float rect is kept unrounded, next to the truncated sizes.
    for (int i = 0; i < 4; ++i)
        ViewportRect[i] = rect[i];
    ViewportWidth = width;
    ViewportHeight = height;
}

void D3D9Video::NotifyListeners(const int32_t size[2])
{
    // Listeners hear of the loss before Width and Height change and of the reset after, so they
    // see the new size when they rebuild.
    TellListenersLost();
    Width = size[0];
    Height = size[1];
    TellListenersReset();
}

void D3D9Video::SetWireframe(bool on)
{
    // With no device the request is dropped.
    if (Device)
        SetRenderState(gfx::RenderState::FillMode,
                       uint32_t(on ? gfx::FillMode::Wireframe : gfx::FillMode::Solid));
}
