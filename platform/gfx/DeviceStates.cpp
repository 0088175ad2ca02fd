/*
 * Implements the Device's state setters and getters. Each setter validates its arguments, changes
 * the copy-on-write snapshot in state_ or one of the constant banks, and reports the result and
 * arguments through Log; getters read the same data and never log. A bound object is held twice: a
 * Ref slot member (textures_, streams_, indices_ and the like) keeps the object itself for the Get
 * calls, while the snapshot stores only its id. The texture, stream-source, index and declaration
 * binding setters write through state_.Write(); the other pipeline setters go through
 * WriteState().
 */
#include "platform/gfx/Device.h"
#include "platform/gfx/DeviceCore.h"
#include "platform/gfx/SurfaceOps.h"

#include <algorithm>
#include <cstring>

namespace gfx
{
namespace
{

// Replaces the held reference with `object` and returns the id the snapshot records for it, 0 for
// null, so a slot and its snapshot entry are always set together.
template <class T> uint64_t Bind(Ref<T>& slot, T* object)
{
    slot = Ref<T>(object);
    return object ? object->Id() : 0;
}

// Copies the held reference and always succeeds, so a Get of an empty slot reports Ok with a null
// `out`; the render-target and depth getters test for that themselves and return NotFound.
template <class T, class U> Result Hand(const Ref<T>& slot, Ref<U>& out)
{
    out = slot;
    return Result::Ok;
}

// Adds in 64 bits so a huge `first` cannot wrap: first 4294967295 with count 2 would wrap to 1 in
// 32 bits and pass a size of 16, but here sums to 4294967297 and fails.
bool RangeFits(uint32_t first, uint32_t count, size_t size)
{
    return uint64_t(first) + count <= size;
}

} // namespace

Result Device::SetRenderState(RenderState state, uint32_t value)
{
    const uint32_t s = uint32_t(state);
    Result r = IsRenderState(s) ? Result::Ok : Result::InvalidCall;
    // Writes only when the value differs, so setting the current value again never copies a block
    // that a recorded draw still shares.
    if (Succeeded(r) && state_.Read().renderStates[s] != value) WriteState().renderStates[s] = value;
    return Log(Call::SetRenderState, r, {s, value});
}

uint32_t Device::GetRenderState(RenderState state) const
{
    // An out-of-range state reads as 0 rather than failing.
    return IsRenderState(uint32_t(state)) ? state_.Read().renderStates[uint32_t(state)] : 0;
}

Result Device::SetSamplerState(uint32_t sampler, SamplerState type, uint32_t value)
{
    const int slot = SamplerSlot(sampler);
    const uint32_t t = uint32_t(type);
    // SamplerSlot maps the device's sampler number to an array slot, negative when it names none;
    // type 0 is rejected along with anything at or past kSamplerStateLimit.
    Result r = slot >= 0 && t >= 1 && t < kSamplerStateLimit ? Result::Ok : Result::InvalidCall;
    if (Succeeded(r) && state_.Read().samplerStates[slot][t] != value)
        WriteState().samplerStates[slot][t] = value;
    // The log keeps the caller's sampler number, not the slot.
    return Log(Call::SetSamplerState, r, {sampler, t, value});
}

uint32_t Device::GetSamplerState(uint32_t sampler, SamplerState type) const
{
    // No range check here; PipelineState::Get takes the device sampler number itself.
    return state_.Read().Get(sampler, type);
}

Result Device::SetTextureStageState(uint32_t stage, TextureStageState type, uint32_t value)
{
    const uint32_t t = uint32_t(type);
    Result r = stage < kTextureStages && IsTextureStageState(t) ? Result::Ok : Result::InvalidCall;
    if (Succeeded(r) && state_.Read().stageStates[stage][t] != value)
        WriteState().stageStates[stage][t] = value;
    return Log(Call::SetTextureStageState, r, {stage, t, value});
}

uint32_t Device::GetTextureStageState(uint32_t stage, TextureStageState type) const
{
    return state_.Read().Get(stage, type);
}

Result Device::SetTexture(uint32_t sampler, BaseTexture* texture)
{
    const int slot = SamplerSlot(sampler);
    Result r = slot >= 0 ? Result::Ok : Result::InvalidCall;
    if (Succeeded(r)) state_.Write().textures[slot] = Bind(textures_[slot], texture);
    // The texture's id is logged whether or not the call succeeded.
    return Log(Call::SetTexture, r, {sampler}, texture ? texture->Id() : 0);
}

Result Device::GetTexture(uint32_t sampler, Ref<BaseTexture>& out) const
{
    const int slot = SamplerSlot(sampler);
    out.Reset();
    // `out` is cleared first so a rejected sampler leaves it null.
    return slot >= 0 ? Hand(textures_[slot], out) : Result::InvalidCall;
}

Result Device::SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride)
{
    // A non-zero offset needs the StreamOffset capability; the stream index is capped by both the
    // adapter's maxStreams and kMaxStreams.
    const bool offsets = caps_.devCaps2 & DevCaps2::StreamOffset;
    Result r = stream < std::min(caps_.maxStreams, kMaxStreams) && (offset == 0 || offsets)
                   ? Result::Ok
                   : Result::InvalidCall;
    if (Succeeded(r))
    {
        StreamBinding& s = state_.Write().streams[stream];
        s.buffer = Bind(streams_[stream], buffer);
        // Unbinding with a null buffer records offset and stride 0 whatever the caller passed.
        s.offset = buffer ? offset : 0;
        s.stride = buffer ? stride : 0;
    }
    return Log(Call::SetStreamSource, r, {stream, offset, stride}, buffer ? buffer->Id() : 0);
}

Result Device::GetStreamSource(uint32_t stream, Ref<VertexBuffer>& out, uint32_t* offset,
                               uint32_t* stride) const
{
    out.Reset();
    // Only the array size is checked here, not the adapter's maxStreams; offset and stride are
    // optional outputs.
    if (stream >= kMaxStreams) return Result::InvalidCall;
    const StreamBinding& s = state_.Read().streams[stream];
    if (offset) *offset = s.offset;
    if (stride) *stride = s.stride;
    return Hand(streams_[stream], out);
}

Result Device::SetStreamSourceFreq(uint32_t stream, uint32_t setting)
{
    // At most one of the two flag bits may be set, and stream 0 may not carry instance data:
    // IndexedData on stream 0 passes, while InstanceData on stream 0, or both flags on any stream,
    // fails. The whole setting, other bits included, is stored as given.
    const uint32_t kinds = setting & (StreamSource::IndexedData | StreamSource::InstanceData);
    bool valid = stream < std::min(caps_.maxStreams, kMaxStreams) &&
                 kinds != (StreamSource::IndexedData | StreamSource::InstanceData) &&
                 !(stream == 0 && kinds == StreamSource::InstanceData);
    Result r = valid ? Result::Ok : Result::InvalidCall;
    if (Succeeded(r)) WriteState().streams[stream].frequency = setting;
    return Log(Call::SetStreamSourceFreq, r, {stream, setting});
}

uint32_t Device::GetStreamSourceFreq(uint32_t stream) const
{
    // Out-of-range streams read as 0.
    return stream < kMaxStreams ? state_.Read().streams[stream].frequency : 0;
}

Result Device::SetIndices(IndexBuffer* buffer)
{
    // Null is accepted and records id 0; the call never fails.
    state_.Write().indexBuffer = Bind(indices_, buffer);
    return Log(Call::SetIndices, Result::Ok, {}, buffer ? buffer->Id() : 0);
}

Result Device::GetIndices(Ref<IndexBuffer>& out) const
{
    return Hand(indices_, out);
}

Result Device::SetVertexDeclaration(VertexDeclaration* declaration)
{
    state_.Write().vertexDeclaration = Bind(declaration_, declaration);
    return Log(Call::SetVertexDeclaration, Result::Ok, {}, declaration ? declaration->Id() : 0);
}

Result Device::GetVertexDeclaration(Ref<VertexDeclaration>& out) const
{
    return Hand(declaration_, out);
}

Result Device::SetVertexShader(VertexShader* shader)
{
    WriteState().vertexShader = Bind(vertexShader_, shader);
    return Log(Call::SetVertexShader, Result::Ok, {}, shader ? shader->Id() : 0);
}

Result Device::GetVertexShader(Ref<VertexShader>& out) const
{
    return Hand(vertexShader_, out);
}

Result Device::SetPixelShader(PixelShader* shader)
{
    WriteState().pixelShader = Bind(pixelShader_, shader);
    return Log(Call::SetPixelShader, Result::Ok, {}, shader ? shader->Id() : 0);
}

Result Device::GetPixelShader(Ref<PixelShader>& out) const
{
    return Hand(pixelShader_, out);
}

namespace
{

// Rows of one kind of register lie one after another, each `sizeof row` bytes of values.
template <class Rows, class Value>
Result WriteRegisters(SharedBlock<ConstantRegisters>& bank, Rows ConstantRegisters::*rows, uint32_t first,
                      const Value* data, uint32_t count)
{
    // `data` must be non-null even when count is 0; the range is checked against the bank's
    // current row count, the f vector's size or 16 for the i and b arrays. For example first 15
    // with count 2 on i needs 17 rows and fails.
    if (!data || !RangeFits(first, count, std::size(bank.Read().*rows))) return Result::InvalidCall;
    // Write() comes only after validation, so a rejected call never copies a shared bank, though
    // an accepted zero-count call still may.
    auto& r = bank.Write().*rows;
    // Rows are copied whole: an f or i row is four 4-byte values and a b row one, so a count of 2
    // reads 8 floats from `data` for f but 2 ints for b.
    if (count) std::memcpy(&r[first], data, sizeof r[0] * count);
    return Result::Ok;
}

template <class Rows, class Value>
Result ReadRegisters(const SharedBlock<ConstantRegisters>& bank, Rows ConstantRegisters::*rows,
                     uint32_t first, Value* data, uint32_t count)
{
    // Reading never copies the bank; the checks match the write side.
    const auto& r = bank.Read().*rows;
    if (!data || !RangeFits(first, count, std::size(r))) return Result::InvalidCall;
    if (count) std::memcpy(data, &r[first], sizeof r[0] * count);
    return Result::Ok;
}

} // namespace

Result Device::SetVertexShaderConstantF(uint32_t first, const float* data, uint32_t count)
{
    // Only the setters log; the getters hand their result straight back to the caller.
    return Log(Call::SetVertexShaderConstantF,
               WriteRegisters(vsConstants_, &ConstantRegisters::f, first, data, count), {first, count});
}

Result Device::GetVertexShaderConstantF(uint32_t first, float* data, uint32_t count) const
{
    return ReadRegisters(vsConstants_, &ConstantRegisters::f, first, data, count);
}

Result Device::SetPixelShaderConstantF(uint32_t first, const float* data, uint32_t count)
{
    return Log(Call::SetPixelShaderConstantF,
               WriteRegisters(psConstants_, &ConstantRegisters::f, first, data, count), {first, count});
}

Result Device::GetPixelShaderConstantF(uint32_t first, float* data, uint32_t count) const
{
    return ReadRegisters(psConstants_, &ConstantRegisters::f, first, data, count);
}

Result Device::SetVertexShaderConstantI(uint32_t first, const int32_t* data, uint32_t count)
{
    return Log(Call::SetVertexShaderConstantI,
               WriteRegisters(vsConstants_, &ConstantRegisters::i, first, data, count), {first, count});
}

Result Device::GetVertexShaderConstantI(uint32_t first, int32_t* data, uint32_t count) const
{
    return ReadRegisters(vsConstants_, &ConstantRegisters::i, first, data, count);
}

Result Device::SetVertexShaderConstantB(uint32_t first, const int32_t* data, uint32_t count)
{
    return Log(Call::SetVertexShaderConstantB,
               WriteRegisters(vsConstants_, &ConstantRegisters::b, first, data, count), {first, count});
}

Result Device::GetVertexShaderConstantB(uint32_t first, int32_t* data, uint32_t count) const
{
    return ReadRegisters(vsConstants_, &ConstantRegisters::b, first, data, count);
}

Result Device::SetPixelShaderConstantI(uint32_t first, const int32_t* data, uint32_t count)
{
    return Log(Call::SetPixelShaderConstantI,
               WriteRegisters(psConstants_, &ConstantRegisters::i, first, data, count), {first, count});
}

Result Device::GetPixelShaderConstantI(uint32_t first, int32_t* data, uint32_t count) const
{
    return ReadRegisters(psConstants_, &ConstantRegisters::i, first, data, count);
}

Result Device::SetPixelShaderConstantB(uint32_t first, const int32_t* data, uint32_t count)
{
    return Log(Call::SetPixelShaderConstantB,
               WriteRegisters(psConstants_, &ConstantRegisters::b, first, data, count), {first, count});
}

Result Device::GetPixelShaderConstantB(uint32_t first, int32_t* data, uint32_t count) const
{
    return ReadRegisters(psConstants_, &ConstantRegisters::b, first, data, count);
}

Result Device::SetTransform(TransformType type, const Matrix4& matrix)
{
    const int slot = TransformSlot(uint32_t(type));
    Result r = slot >= 0 ? Result::Ok : Result::InvalidCall;
    // Compares bytes, not floats: a matrix that differs only by 0.0 versus -0.0 counts as a
    // change, and one whose NaNs share their bit patterns does not.
    if (Succeeded(r) && std::memcmp(&state_.Read().transforms[slot], &matrix, sizeof matrix) != 0)
        WriteState().transforms[slot] = matrix;
    return Log(Call::SetTransform, r, {uint32_t(type)});
}

Result Device::GetTransform(TransformType type, Matrix4& out) const
{
    const int slot = TransformSlot(uint32_t(type));
    if (slot < 0) return Result::InvalidCall;
    out = state_.Read().transforms[slot];
    return Result::Ok;
}

Result Device::SetMaterial(const Material& material)
{
    // Writes unconditionally, with no comparison against the current material.
    WriteState().material = material;
    return Log(Call::SetMaterial, Result::Ok, {});
}

Result Device::SetClipPlane(uint32_t index, const float* plane)
{
    // Setting is capped by the adapter's maxUserClipPlanes, reading only by the array size; four
    // floats are read from `plane`.
    Result r =
        plane && index < std::min(caps_.maxUserClipPlanes, kMaxClipPlanes) ? Result::Ok : Result::InvalidCall;
    if (Succeeded(r)) std::copy_n(plane, 4, WriteState().clipPlanes[index].begin());
    return Log(Call::SetClipPlane, r, {index});
}

Result Device::GetClipPlane(uint32_t index, float* plane) const
{
    if (!plane || index >= kMaxClipPlanes) return Result::InvalidCall;
    std::copy_n(state_.Read().clipPlanes[index].begin(), 4, plane);
    return Result::Ok;
}

Result Device::SetRenderTarget(uint32_t index, Surface* surface)
{
    // Target 0 cannot be unbound (null is allowed only for index > 0), and a surface must carry
    // render-target usage; the index is capped by the adapter's simultaneous targets and
    // kMaxRenderTargets.
    bool valid = index < std::min(caps_.numSimultaneousRTs, kMaxRenderTargets) && (surface || index > 0) &&
                 (!surface || (surface->GetUsage() & Usage::RenderTarget));
    Result r = valid ? Result::Ok : Result::InvalidCall;
    if (Succeeded(r))
    {
        PipelineState& s = WriteState();
        s.renderTargets[index] = Bind(renderTargets_[index], surface);
        // A new first target brings a viewport and a scissor rectangle that cover it.
        if (index == 0)
        {
            // `surface` is non-null here because validation rejects null at index 0; the viewport
            // spans the whole surface with depth range 0 to 1.
            s.viewport = {0, 0, surface->Width(), surface->Height(), 0.0f, 1.0f};
            s.scissor = WholeRect(*surface);
        }
    }
    return Log(Call::SetRenderTarget, r, {index}, surface ? surface->Id() : 0);
}

Result Device::GetRenderTarget(uint32_t index, Ref<Surface>& out) const
{
    out.Reset();
    if (index >= kMaxRenderTargets) return Result::InvalidCall;
    out = renderTargets_[index];
    // An empty slot is NotFound, unlike the getters that go through Hand.
    return out ? Result::Ok : Result::NotFound;
}

Result Device::SetDepthStencilSurface(Surface* surface)
{
    // Null is accepted and unbinds the depth surface; a non-null one must carry depth-stencil
    // usage.
    Result r = !surface || (surface->GetUsage() & Usage::DepthStencil) ? Result::Ok : Result::InvalidCall;
    if (Succeeded(r)) WriteState().depthStencil = Bind(depthStencil_, surface);
    return Log(Call::SetDepthStencilSurface, r, {}, surface ? surface->Id() : 0);
}

Result Device::GetDepthStencilSurface(Ref<Surface>& out) const
{
    out = depthStencil_;
    return out ? Result::Ok : Result::NotFound;
}

Result Device::SetSoftwareVertexProcessing(bool on)
{
    const bool hardwareOnly = behavior_ & CreateFlags::HardwareVertexProcessing;
    const bool softwareOnly = behavior_ & CreateFlags::SoftwareVertexProcessing;
    // A device created for hardware processing refuses on, one created for software refuses off,
    // and a mixed device accepts both.
    Result r = (on && hardwareOnly) || (!on && softwareOnly) ? Result::InvalidCall : Result::Ok;
    if (Succeeded(r)) WriteState().softwareVertexProcessing = on;
    return Log(Call::SetSoftwareVertexProcessing, r, {uint32_t(on)});
}

} // namespace gfx
