/*
 * Rebuilds the device's resources across a reset. ResetDevice first tells listeners, then unbinds
 * everything and releases the device objects that a reset destroys. It then resets the device and
 * recreates the queries, resources and gamma ramp before listeners hear of the reset.
 * ReleaseDeviceObjects and RecreateDeviceObjects walk the same lists under the same conditions, so
 * each object released is one that is recreated.
 */
#include "engine/core/console/krConsoleHub.h"
#include "engine/video/d3d9/D3D9DepthStencilSurface.h"
#include "engine/video/d3d9/D3D9IndexBuffer.h"
#include "engine/video/d3d9/D3D9RenderTargetSurface.h"
#include "engine/video/d3d9/D3D9TextureBase.h"
#include "engine/video/d3d9/D3D9VertexBuffer.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/shaders/krFixedVertexProgram.h"

void D3D9Video::ResetDevice(gfx::PresentParameters& params)
{
    // A zero-sized back buffer is refused before anything is released.
    if (params.backBufferWidth == 0 || params.backBufferHeight == 0) return;
    // Still lost: nothing is released, and Present tries again.
    if (Device->TestCooperativeLevel() == gfx::Result::DeviceLost) return;

    // Listeners are told of the loss before any device object goes.
    TellListenersLost();
    // Unbinding first leaves the device holding no reference to the objects about to be released.
    UnbindForReset();
    ReleaseDeviceObjects();
    // A failed reset is only reported; recreation still runs afterwards.
    if (gfx::Failed(Device->Reset(params))) krConsoleHub::PrintfLevel1("D3D9Video: Reset failed!");
    RecreateQueryObjects();
    // The new size is stored before recreation and before listeners hear of the reset.
    Width = int32_t(params.backBufferWidth);
    Height = int32_t(params.backBufferHeight);
    RecreateDeviceObjects();
    ReapplyGammaRamp();
    TellListenersReset();
    FinishCreation();
}

void D3D9Video::UnbindForReset()
{
    // All 16 texture stages are cleared.
    for (int32_t stage = 0; stage < 16; ++stage)
        SetTexture(stage, nullptr);
    SetInstanceStreams(0, nullptr);
    SetIndexBuffer(nullptr);
    SetVertexFormat(nullptr);
    SetShader(nullptr, 0, 0);
    if (BoundVertexShader)
    {
        Device->SetVertexShader(nullptr);
        BoundVertexShader = nullptr;
    }
    if (BoundPixelShader)
    {
        Device->SetPixelShader(nullptr);
        BoundPixelShader = nullptr;
    }
    ResetFixedFunctionState();
    ReleasePooledBuffers();
}

void D3D9Video::ReleaseDeviceObjects()
{
    for (D3D9TextureBase* texture : Textures)
        if (!texture->Managed) texture->ReleaseDeviceObject();
    for (D3D9VertexBuffer* buffer : VertexBuffers)
        if (buffer->Store.Pool == gfx::Pool::Default) buffer->ReleaseDeviceObject();
    for (D3D9IndexBuffer* buffer : IndexBuffers)
        if (buffer->Store.Pool == gfx::Pool::Default) buffer->ReleaseDeviceObject();
    // Depth-stencil and render-target surfaces are released whatever their settings.
    for (D3D9DepthStencilSurface* surface : DepthStencils)
        surface->ReleaseDeviceObject();
    for (D3D9RenderTargetSurface* surface : RenderTargets)
        surface->ReleaseDeviceObject();
    ReleaseQueryObjects();
}

void D3D9Video::RecreateDeviceObjects()
{
    // The render-target surfaces come back last.
    for (D3D9TextureBase* texture : Textures)
        if (!texture->Managed) texture->RecreateDeviceObject();
    for (D3D9VertexBuffer* buffer : VertexBuffers)
        if (buffer->Store.Pool == gfx::Pool::Default) buffer->RecreateDeviceObject();
    for (D3D9IndexBuffer* buffer : IndexBuffers)
        if (buffer->Store.Pool == gfx::Pool::Default) buffer->RecreateDeviceObject();
    for (D3D9DepthStencilSurface* surface : DepthStencils)
        surface->RecreateDeviceObject();
    for (D3D9RenderTargetSurface* surface : RenderTargets)
        surface->RecreateDeviceObject();
}

void D3D9Video::ReapplyGammaRamp()
{
    // A changed ramp first, so that the driver cannot skip the unchanged one.
    const uint16_t first = GammaRamp.red[0];
    // Sending an altered ramp and then the saved one makes the last call always differ from the
    // one before it.
    GammaRamp.red[0] = uint16_t(255 - first);
    Device->SetGammaRamp(0, 0, GammaRamp);
    GammaRamp.red[0] = first;
    Device->SetGammaRamp(0, 0, GammaRamp);
}
