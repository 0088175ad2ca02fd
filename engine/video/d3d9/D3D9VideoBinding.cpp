// Binding of targets, textures, streams, index buffers, formats and shaders.
// Unbinding works in full; binding an object reaches the device once textures,
// surfaces and buffers are made here and carry their device objects.
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/shaders/krShaderStandIn.h"

#include <algorithm>

void D3D9Video::SetTexture(int32_t stage, krTexture* texture)
{
    const bool cached = stage >= 0 && stage < 16;
    if (cached && texture == BoundTextures[size_t(stage)]) return;
    ++Stats.TextureChanges;
    if (cached) BoundTextures[size_t(stage)] = texture;
    if (texture == nullptr && Device) Device->SetTexture(uint32_t(stage), nullptr);
}

void D3D9Video::SetInstanceStreams(int32_t stream, krVertexBuffer* buffer)
{
    stream = std::max(stream, 0);
    if (buffer != nullptr) return;
    // This stream and every higher one.
    for (size_t i = size_t(stream); i < Streams.size(); ++i)
        if (Streams[i].buffer && Device)
        {
            Device->SetStreamSource(uint32_t(i), nullptr, 0, 0);
            Device->SetStreamSourceFreq(uint32_t(i), 1);
        }
    Streams.resize(size_t(stream));
}

void D3D9Video::SetIndexBuffer(krIndexBuffer* buffer)
{
    if (buffer != nullptr || BoundIndexBuffer == nullptr) return;
    BoundIndexBuffer = nullptr;
    if (Device) Device->SetIndices(nullptr);
}

void D3D9Video::SetVertexFormat(krVertexFormat* format)
{
    if (format != nullptr || BoundDeclaration == nullptr) return;
    BoundDeclaration = nullptr;
    if (Device) Device->SetVertexDeclaration(nullptr);
}

void D3D9Video::SetShader(krShader* shader, int32_t passKey, int32_t /*styleKey*/)
{
    CurrentShader = shader;
    CurrentPassKey = passKey;
    // Style ids pick a technique once shaders have styles.
    CurrentTechnique = 0;
}

void D3D9Video::SetRenderTarget(krTexture* target, int32_t index)
{
    RenderTargetStack.back() = {target, 0};
    // Nothing that is drawn into may stay bound as a texture.
    for (int32_t stage = 0; stage < 16; ++stage)
        SetTexture(stage, nullptr);
    if (target != nullptr)
    {
        if (index == 0) CurrentRenderTarget = target;
        return;
    }
    if (Device) Device->SetRenderTarget(uint32_t(index), index == 0 ? DefaultColorSurface : nullptr);
    if (index == 0)
    {
        const float whole[4] = {0.0f, 0.0f, float(Width), float(Height)};
        SetViewport(nullptr, whole, 0.0f, 1.0f);
        CurrentRenderTarget = nullptr;
    }
}

void D3D9Video::SetDepthStencil(krTexture* depth, int32_t /*level*/)
{
    DepthStencilStack.back() = {depth, 0};
    CurrentDepthStencil = depth;
    if (depth == nullptr && Device) Device->SetDepthStencilSurface(DefaultDepthSurface);
}

void D3D9Video::BeginRenderPass(const krRenderPass& pass)
{
    SetRenderTarget(pass.Target, 0);
    if (pass.ClearFlags != 0) Clear(pass.ClearFlags, &pass.ClearColor, pass.ClearDepth, pass.ClearStencil);
}

void D3D9Video::SetShaderDetail(int32_t level)
{
    ShaderDetail = level;
}

void D3D9Video::SetTextureQuality(int32_t level)
{
    TextureQuality = level;
}

void D3D9Video::ReloadShaders()
{
    ResetShaderBindings();
}

void D3D9Video::ResetShaderBindings()
{
    for (krShaderInstance* shader : Shaders)
        shader->ResetBindings();
}

void D3D9Video::AddMirror(int32_t n)
{
    MirrorCount += n;
}
