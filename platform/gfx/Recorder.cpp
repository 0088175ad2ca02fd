/*
 * Turns call kinds into printable names and keeps the device's log. Add tallies every call into
 * per-kind totals, and appends it through Keep only while the log is enabled. AddDraw likewise
 * keeps draws only while enabled. Count and CountIf scan only the kept calls, so they see what was
 * logged since the last Clear. Total reads the totals, which Clear leaves alone.
 */
#include "platform/gfx/Recorder.h"

#include <algorithm>

namespace gfx
{

const char* CallName(Call call)
{
    // Ordered exactly as the Call enumerators, so an enumerator's value indexes its own name.
    static const char* const names[] = {
        "SetRenderState",
        "SetSamplerState",
        "SetTextureStageState",
        "SetTexture",
        "SetStreamSource",
        "SetStreamSourceFreq",
        "SetIndices",
        "SetVertexDeclaration",
        "SetVertexShader",
        "SetPixelShader",
        "SetVertexShaderConstantF",
        "SetPixelShaderConstantF",
        "SetTransform",
        "SetMaterial",
        "SetClipPlane",
        "SetRenderTarget",
        "SetDepthStencilSurface",
        "SetViewport",
        "SetGammaRamp",
        "SetSoftwareVertexProcessing",
        "Clear",
        "BeginScene",
        "EndScene",
        "Present",
        "TestCooperativeLevel",
        "Reset",
        "ValidateDevice",
        "EvictManagedResources",
        "DrawPrimitive",
        "DrawIndexedPrimitive",
        "DrawPrimitiveUP",
        "DrawIndexedPrimitiveUP",
        "StretchRect",
        "ColorFill",
        "GetRenderTargetData",
        "GetFrontBufferData",
        "ShowCursor",
        "SetCursorPosition",
        "SetCursorProperties",
        "CreateTexture",
        "CreateCubeTexture",
        "CreateVolumeTexture",
        "CreateRenderTarget",
        "CreateDepthStencilSurface",
        "CreateOffscreenPlainSurface",
        "CreateVertexBuffer",
        "CreateIndexBuffer",
        "CreateVertexDeclaration",
        "CreateVertexShader",
        "CreatePixelShader",
        "CreateQuery",
        "LockBuffer",
        "UnlockBuffer",
        "QueryIssue",
        "QueryGetData",
        "SetVertexShaderConstantI",
        "SetPixelShaderConstantI",
        "SetVertexShaderConstantB",
        "SetPixelShaderConstantB",
        "SetScissorRect",
    };
    // Stops the build when a Call is added or removed without its name, keeping the table and the
    // enum the same length.
    static_assert(std::size(names) == size_t(Call::Count));
    // Call::Count, or any value past it, gets "?" instead of reading beyond the table.
    return call < Call::Count ? names[size_t(call)] : "?";
}

size_t Recorder::Count(Call call) const
{
    return CountIf([call](const CallRecord& r) { return r.call == call; });
}

size_t Recorder::CountIf(const std::function<bool(const CallRecord&)>& pred) const
{
    return size_t(std::count_if(calls_.begin(), calls_.end(), pred));
}

void Recorder::Clear()
{
    calls_.clear();
    draws_.clear();
}

void Recorder::Keep(const CallRecord& record)
{
    calls_.push_back(record);
}

void Recorder::AddDraw(DrawRecord&& record)
{
    // With the log off the draw is dropped; unlike calls, draws have no running totals.
    if (enabled_) draws_.push_back(std::move(record));
}

} // namespace gfx
