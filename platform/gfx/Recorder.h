#pragma once
// The device's log: every call that reaches the device, in order, with its
// arguments and result, and every draw with its counts and the state it saw.
// Tests assert on it ("the second bind reached the device once"). Counters per
// call run even while the log is switched off, so long headless runs can keep
// statistics without the memory of a full log. Main thread only, like the device.
#include "platform/gfx/DeviceState.h"
#include "platform/gfx/Result.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace gfx
{

// Arguments (args[]) and objects of each call are listed with it; "obj" is the
// first object's id, "obj2" the second's.
enum class Call : uint16_t
{
    SetRenderState,              // state, value
    SetSamplerState,             // sampler, type, value
    SetTextureStageState,        // stage, type, value
    SetTexture,                  // sampler; obj texture
    SetStreamSource,             // stream, offset, stride; obj buffer
    SetStreamSourceFreq,         // stream, setting
    SetIndices,                  // obj buffer
    SetVertexDeclaration,        // obj declaration
    SetVertexShader,             // obj shader
    SetPixelShader,              // obj shader
    SetVertexShaderConstantF,    // first register, count
    SetPixelShaderConstantF,     // first register, count
    SetTransform,                // type
    SetMaterial,                 //
    SetClipPlane,                // index
    SetRenderTarget,             // index; obj surface
    SetDepthStencilSurface,      // obj surface
    SetViewport,                 // x, y, width, height
    SetGammaRamp,                // swap chain, flags
    SetSoftwareVertexProcessing, // on
    Clear,                       // flags, colour, stencil, depth bits, rect count
    BeginScene,
    EndScene,
    Present,
    TestCooperativeLevel,
    Reset, // width, height, format, windowed
    ValidateDevice,
    EvictManagedResources,
    DrawPrimitive,               // type, start vertex, primitive count
    DrawIndexedPrimitive,        // type, base vertex, min index, vertices, start index, primitive count
    DrawPrimitiveUP,             // type, primitive count, stride
    DrawIndexedPrimitiveUP,      // type, min index, vertices, primitive count, index format, stride
    StretchRect,                 // filter; obj source, obj2 destination
    ColorFill,                   // colour; obj surface
    GetRenderTargetData,         // obj source, obj2 destination
    GetFrontBufferData,          // swap chain; obj2 destination
    ShowCursor,                  // show
    SetCursorPosition,           // x, y, flags
    SetCursorProperties,         // hot x, hot y; obj surface
    CreateTexture,               // width, height, levels, usage, format, pool; obj
    CreateCubeTexture,           // edge, levels, usage, format, pool; obj
    CreateVolumeTexture,         // width, height, depth, levels, usage, format, pool; obj
    CreateRenderTarget,          // width, height, format, multisample, quality, lockable; obj
    CreateDepthStencilSurface,   // width, height, format, multisample, quality, discard; obj
    CreateOffscreenPlainSurface, // width, height, format, pool; obj
    CreateVertexBuffer,          // length, usage, pool; obj
    CreateIndexBuffer,           // length, usage, format, pool; obj
    CreateVertexDeclaration,     // element count; obj
    CreateVertexShader,          // obj
    CreatePixelShader,           // obj
    CreateQuery,                 // type; obj
    LockBuffer,                  // offset, size, flags; obj
    UnlockBuffer,                // obj
    QueryIssue,                  // flags; obj
    QueryGetData,                // flags; obj
    SetVertexShaderConstantI,    // first register, count
    SetPixelShaderConstantI,     // first register, count
    SetVertexShaderConstantB,    // first register, count
    SetPixelShaderConstantB,     // first register, count
    SetScissorRect,              // left, top, right, bottom
    Count,
};

const char* CallName(Call call);

struct CallRecord
{
    Call call = Call::Count;
    Result result = Result::Ok;
    uint64_t obj = 0;
    uint64_t obj2 = 0;
    std::array<uint32_t, 8> args{};
};

struct DrawRecord
{
    Call call = Call::DrawPrimitive;
    PrimitiveType type = PrimitiveType::TriangleList;
    uint32_t primitiveCount = 0;
    // Vertices (non-indexed) or indices (indexed) the primitives take.
    uint32_t elementCount = 0;
    uint32_t startVertex = 0; // non-indexed draws
    int32_t baseVertex = 0;   // indexed draws
    uint32_t minIndex = 0;
    uint32_t numVertices = 0;
    uint32_t startIndex = 0;
    DrawState state;
    // Draws from user memory keep a copy of what they were given.
    std::vector<uint8_t> userVertices;
    uint32_t userStride = 0;
    std::vector<uint8_t> userIndices;
    Format userIndexFormat = Format::Unknown;
};

class Recorder
{
public:
    void SetEnabled(bool on) { enabled_ = on; }
    bool Enabled() const { return enabled_; }

    const std::vector<CallRecord>& Calls() const { return calls_; }
    const std::vector<DrawRecord>& Draws() const { return draws_; }
    // Calls of a kind in the log.
    size_t Count(Call call) const;
    size_t CountIf(const std::function<bool(const CallRecord&)>& pred) const;
    // Calls of a kind since the device was created, logged or not.
    uint64_t Total(Call call) const { return call < Call::Count ? totals_[size_t(call)] : 0; }
    // Empties the logs; the totals keep counting.
    void Clear();

    // Writers (the device and its objects).
    void Add(const CallRecord& record)
    {
        Tally(record.call);
        if (enabled_) Keep(record);
    }
    // Counts a call that the log does not keep (it is off).
    void Tally(Call call)
    {
        if (call < Call::Count) ++totals_[size_t(call)];
    }
    void AddDraw(DrawRecord&& record);

private:
    void Keep(const CallRecord& record);

    bool enabled_ = true;
    std::vector<CallRecord> calls_;
    std::vector<DrawRecord> draws_;
    std::array<uint64_t, size_t(Call::Count)> totals_{};
};

} // namespace gfx
