// Binding of targets, textures, streams, index buffers, formats and shaders.
// Each keeps what it last gave the device and skips the call when nothing
// changes: the shader passes bind for every draw.
#include "engine/core/console/krConsoleHub.h"
#include "engine/video/d3d9/D3D9DepthStencilSurface.h"
#include "engine/video/d3d9/D3D9IndexBuffer.h"
#include "engine/video/d3d9/D3D9TextureBase.h"
#include "engine/video/d3d9/D3D9VertexBuffer.h"
#include "engine/video/d3d9/D3D9VertexFormat.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/shaders/krShaderInstance.h"

#include <algorithm>
#include <bit>

// Stages 0 to 15 go through a per-stage cache; vertex sampler stages (257 to 260) and any other
// number always reach the device. ChangeTexture calls this after its own Device check.
void D3D9Video::SetSamplerState(int32_t stage, gfx::SamplerState state, uint32_t value)
{
    // Vertex samplers are not cached.
    if (stage >= 0 && stage < 16)
    {
        uint32_t& cached = SamplerStateCache[size_t(stage)][size_t(state)];
        if (cached == value) return;
        cached = value;
    }
    Device->SetSamplerState(uint32_t(stage), state, value);
}

// The stage records the krTexture it was handed (an animation's frame), and SetTexture compares
// against that record. The device texture and its sampler values come from the device object's
// sampler binding.
void D3D9Video::ChangeTexture(int32_t stage, krTexture* texture)
{
    const bool cached = stage >= 0 && stage < 16;
    ++Stats.TextureChanges;
    D3D9SamplerBinding binding;
    const D3D9DeviceObject* object = texture ? DeviceObjectOf(texture) : nullptr;
    // A kind of object that gives no sampler binding (a face, slice or surface) is treated as a
    // request to unbind. The binding stays default-constructed, so null reaches the device.
    if (texture && (object == nullptr || !object->GetSamplerBinding(binding)))
    {
        // Faces, slices and surfaces are no textures a sampler can read.
        krConsoleHub::Printf("D3D9Video: An object of kind %d cannot be bound to stage %d",
                             texture->GetType(), stage);
        texture = nullptr;
        // When the stage is already empty, rejecting the object changes nothing, so no device call
        // is made.
        if (cached && BoundTextures[size_t(stage)] == nullptr) return;
    }
    // The record is updated even without a device, so later SetTexture calls with the same texture
    // are skipped.
    if (cached) BoundTextures[size_t(stage)] = texture;
    if (!Device) return;
    Device->SetTexture(uint32_t(stage), binding.texture);
    // On unbind the sampler states are not touched. The next bound texture sets its own through
    // the cache.
    if (texture == nullptr) return; // the sampler states stay as they are

    using gfx::SamplerState;
    SetSamplerState(stage, SamplerState::AddressU, binding.addressU);
    SetSamplerState(stage, SamplerState::AddressV, binding.addressV);
    SetSamplerState(stage, SamplerState::AddressW, binding.addressW);
    SetSamplerState(stage, SamplerState::MinFilter, binding.minFilter);
    SetSamplerState(stage, SamplerState::MagFilter, binding.magFilter);
    SetSamplerState(stage, SamplerState::MipFilter, binding.mipFilter);
    // The sampler state takes a 32-bit value, so the float's bit pattern is sent. The default -1.5
    // goes as its IEEE bits, not as an integer.
    SetSamplerState(stage, SamplerState::MipmapLodBias, std::bit_cast<uint32_t>(LodBias));
    SetSamplerState(stage, SamplerState::MaxAnisotropy, 1);
}

// A null buffer unbinds this stream and every higher one and trims the list. For example, null at
// stream 2 with four entries clears streams 2 and 3, resets their frequency to 1 and leaves two
// entries.
void D3D9Video::SetInstanceStreams(int32_t stream, krVertexBuffer* buffer)
{
    if (stream < 0 || stream >= int32_t(gfx::kMaxStreams)) return;
    if (buffer == nullptr)
    {
        // This stream and every higher one.
        for (size_t i = size_t(stream); i < Streams.size(); ++i)
            if (D3D9VertexBuffer* bound = Streams[i].buffer)
            {
                bound->BoundStream = -1;
                if (Device)
                {
                    Device->SetStreamSource(uint32_t(i), nullptr, 0, 0);
                    Device->SetStreamSourceFreq(uint32_t(i), 1);
                }
            }
        Streams.resize(size_t(stream));
        return;
    }

    auto* vertices = static_cast<D3D9VertexBuffer*>(buffer);
    // The offset is in bytes and is used only when StreamOffsets is set. For example, FirstVertex
    // 10 with Stride 32 gives 320. Otherwise the offset is 0 and the draws account for the start
    // through Stream0Offset.
    const int32_t offset = StreamOffsets ? vertices->FirstVertex * vertices->Stride : 0;
    // Bound just so already: a buffer that moves its first vertex binds itself
    // again, and its owner binds it for the draw as well.
    if (size_t(stream) < Streams.size() && vertices->BoundStream == stream)
        if (const StreamBinding& bound = Streams[size_t(stream)];
            bound.buffer == vertices && bound.offset == offset && bound.frequency == vertices->Frequency)
            return;
    // Growing past the end leaves empty bindings in the gap; their buffer is null.
    if (Streams.size() <= size_t(stream)) Streams.resize(size_t(stream) + 1);
    StreamBinding& entry = Streams[size_t(stream)];
    // The buffer displaced from this slot must stop thinking it is bound here.
    if (entry.buffer) entry.buffer->BoundStream = -1;
    vertices->BoundStream = stream;
    if (Device)
    {
        // Only what differs from the old entry is sent, so the entry must still hold the old
        // binding here. It is overwritten only after these calls.
        if (entry.buffer != vertices || entry.offset != offset)
            Device->SetStreamSource(uint32_t(stream), vertices->GetDeviceBuffer(), uint32_t(offset),
                                    uint32_t(vertices->Stride));
        if (entry.frequency != vertices->Frequency)
            Device->SetStreamSourceFreq(uint32_t(stream), vertices->Frequency);
    }
    entry = {vertices, offset, vertices->Frequency};
}

// Clears every slot holding the buffer, then drops trailing empty slots. This keeps the list's
// size one past the highest bound stream.
void D3D9Video::UnbindStream(D3D9VertexBuffer* buffer)
{
    for (size_t i = 0; i < Streams.size(); ++i)
        if (Streams[i].buffer == buffer)
        {
            if (Device)
            {
                Device->SetStreamSource(uint32_t(i), nullptr, 0, 0);
                Device->SetStreamSourceFreq(uint32_t(i), 1);
            }
            Streams[i] = {};
        }
    buffer->BoundStream = -1;
    while (!Streams.empty() && Streams.back().buffer == nullptr)
        Streams.pop_back();
}

void D3D9Video::SetIndexBuffer(krIndexBuffer* buffer)
{
    auto* indices = static_cast<D3D9IndexBuffer*>(buffer);
    if (indices == BoundIndexBuffer) return;
    BoundIndexBuffer = indices;
    if (Device) Device->SetIndices(indices ? indices->GetDeviceBuffer() : nullptr);
}

void D3D9Video::SetVertexFormat(krVertexFormat* format)
{
    // Formats with one declaration cost one call.
    D3D9VertexDeclaration* declaration =
        format ? static_cast<D3D9VertexFormat*>(format)->Declaration : nullptr;
    // The comparison is on the declaration, not the format, so switching between formats that
    // share one declaration costs no call.
    if (declaration == BoundDeclaration) return;
    BoundDeclaration = declaration;
    if (Device) Device->SetVertexDeclaration(declaration ? declaration->Declaration.Get() : nullptr);
}

// Only records the shader and keys; the draws apply them. A styleKey of 0 means the instance's
// current style.
void D3D9Video::SetShader(krShader* shader, int32_t passKey, int32_t styleKey)
{
    CurrentShader = shader;
    CurrentPassKey = passKey;
    if (shader == nullptr)
    {
        CurrentTechnique = 0;
        return;
    }
    auto* instance = static_cast<krShaderInstance*>(shader);
    CurrentTechnique = styleKey != 0 ? instance->FindStyle(styleKey) : instance->CurrentStyle;
}

void D3D9Video::SetRenderTarget(krTexture* target, int32_t index)
{
    // Replaces the top of the target stack rather than pushing onto it.
    RenderTargetStack.back() = {target, 0};
    // Nothing that is drawn into may stay bound as a texture.
    for (int32_t stage = 0; stage < 16; ++stage)
        SetTexture(stage, nullptr);
    if (target != nullptr)
    {
        const D3D9DeviceObject* object = DeviceObjectOf(target);
        gfx::Ref<gfx::Surface> surface;
        // Cube textures, volumes and depth surfaces give no colour surface.
        const int32_t kind = target->GetType();
        // Only kinds 0 and 3 and render-target surfaces give a colour surface (level 0). Any other
        // kind binds a null surface at this index.
        if (object && (kind == 0 || kind == 3 || kind == krTexture::kRenderTargetSurfaceKind))
            surface = object->GetDeviceSurface(0);
        if (Device) Device->SetRenderTarget(uint32_t(index), surface.Get());
        // Only index 0 resets the viewport to the target's device image size and becomes
        // CurrentRenderTarget. Other indices leave both unchanged.
        if (index == 0)
        {
            const float whole[4] = {0.0f, 0.0f, object ? float(object->GetDeviceImageWidth()) : 0.0f,
                                    object ? float(object->GetDeviceImageHeight()) : 0.0f};
            SetViewport(nullptr, whole, 0.0f, 1.0f);
            CurrentRenderTarget = target;
        }
        return;
    }
    // With no target, index 0 returns to the back buffer at Width by Height; any other index is
    // unbound.
    if (Device) Device->SetRenderTarget(uint32_t(index), index == 0 ? DefaultColorSurface : nullptr);
    if (index == 0)
    {
        const float whole[4] = {0.0f, 0.0f, float(Width), float(Height)};
        SetViewport(nullptr, whole, 0.0f, 1.0f);
        CurrentRenderTarget = nullptr;
    }
}

void D3D9Video::SetDepthStencil(krTexture* depth, int32_t level)
{
    // The stack top and CurrentDepthStencil are recorded even before the device exists.
    DepthStencilStack.back() = {depth, 0};
    CurrentDepthStencil = depth;
    if (!Device) return;
    if (depth == nullptr)
    {
        Device->SetDepthStencilSurface(DefaultDepthSurface);
        return;
    }
    // A depth texture gives the level asked for; one without storage gives none.
    const D3D9DeviceObject* object = DeviceObjectOf(depth);
    const gfx::Ref<gfx::Surface> surface =
        object ? object->GetDeviceSurface(level) : gfx::Ref<gfx::Surface>();
    Device->SetDepthStencilSurface(surface.Get());
}

void D3D9Video::BeginRenderPass(const krRenderPass& pass)
{
    SetRenderTarget(pass.Target, 0);
    // The target is set first, so the clear applies to the new target and its full viewport.
    if (pass.ClearFlags != 0) Clear(pass.ClearFlags, &pass.ClearColor, pass.ClearDepth, pass.ClearStencil);
}

void D3D9Video::BindVertexShader(gfx::VertexShader* shader)
{
    // Without a device nothing is recorded, so the first bind after creation still reaches the
    // device.
    if (!Device || BoundVertexShader == shader) return;
    Device->SetVertexShader(shader);
    BoundVertexShader = shader;
}

void D3D9Video::BindPixelShader(gfx::PixelShader* shader)
{
    if (!Device || BoundPixelShader == shader) return;
    Device->SetPixelShader(shader);
    BoundPixelShader = shader;
}

void D3D9Video::UseSoftwareVertexProcessing(bool software)
{
    // SoftwareProcessingState starts as kInvalidStateValue, which equals neither 0 nor 1, so the
    // first call always reaches the device.
    if (Device && SoftwareProcessingState != uint32_t(software))
    {
        Device->SetSoftwareVertexProcessing(software);
        SoftwareProcessingState = uint32_t(software);
    }
    // This runs on every call with software true, even when the device state did not change.
    if (software) MakeBoundBuffersSoftware();
}

void D3D9Video::SetShaderDetail(int32_t level)
{
    ShaderDetail = level;
    krShaderInstance::SetShaderDetail(level);
}

void D3D9Video::SetTextureQuality(int32_t level)
{
    // Textures made later take it when the device makes them.
    TextureQuality = level;
    // Applies to both the textures without an id and those in the id map.
    for (D3D9TextureBase* texture : Textures)
        texture->SetLod(level);
    for (const auto& [id, texture] : TexturesById)
        texture->SetLod(level);
}

void D3D9Video::ReloadShaders()
{
    // Descriptions are reloaded before each listed shader drops its bindings, so the rebinding
    // picks up the new descriptions.
    krShaderInstance::ReloadShaderDescriptions();
    ResetShaderBindings();
}

void D3D9Video::ResetShaderBindings()
{
    for (krShaderInstance* shader : Shaders)
        shader->ResetBindings();
}

void D3D9Video::AddMirror(int32_t n)
{
    // Only the parity is read, by Mirrored. For example, +1 then +1 gives 2, which is not
    // mirrored.
    MirrorCount += n;
}
