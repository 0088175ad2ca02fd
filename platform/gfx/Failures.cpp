/*
 * Keeps the failure plans that the device consumes call by call. Each create kind, reset and
 * validation holds a result and a remaining count, and every Take spends one count until Ok comes
 * back. Validation falls back to an optional callback once its count is spent. Occlusion answers
 * come first-in first-out from a queue, then from an optional default.
 */
#include "platform/gfx/Failures.h"

namespace gfx
{

const char* CreateKindName(CreateKind kind)
{
    switch (kind)
    {
    case CreateKind::Device:
        return "Device";
    case CreateKind::Texture:
        return "Texture";
    case CreateKind::CubeTexture:
        return "CubeTexture";
    case CreateKind::VolumeTexture:
        return "VolumeTexture";
    case CreateKind::RenderTarget:
        return "RenderTarget";
    case CreateKind::DepthStencil:
        return "DepthStencil";
    case CreateKind::OffscreenSurface:
        return "OffscreenSurface";
    case CreateKind::VertexBuffer:
        return "VertexBuffer";
    case CreateKind::IndexBuffer:
        return "IndexBuffer";
    case CreateKind::VertexDeclaration:
        return "VertexDeclaration";
    case CreateKind::VertexShader:
        return "VertexShader";
    case CreateKind::PixelShader:
        return "PixelShader";
    case CreateKind::Query:
        return "Query";
    case CreateKind::Count:
        break;
    }
    // Reached for Count and for any value outside the enumeration.
    return "?";
}

void FailureInjector::FailCreate(CreateKind kind, Result result, uint32_t times)
{
    // Kinds at or past Count are ignored, so they never index past the array.
    if (kind < CreateKind::Count) create_[size_t(kind)] = {result, times};
}

void FailureInjector::FailReset(Result result, uint32_t times)
{
    reset_ = {result, times};
}

void FailureInjector::FailValidate(Result result, uint32_t times)
{
    validate_ = {result, times};
}

void FailureInjector::SetValidator(std::function<Result(const PipelineState&)> validator)
{
    validator_ = std::move(validator);
}

void FailureInjector::QueueOcclusion(OcclusionResult result)
{
    occlusion_.push_back(result);
}

void FailureInjector::SetDefaultOcclusion(OcclusionResult result)
{
    defaultOcclusion_ = result;
}

// Resets to a default-constructed injector, which also drops the validator, the queued occlusion
// results and the default.
void FailureInjector::Clear()
{
    *this = FailureInjector();
}

Result FailureInjector::Take(Pending& p)
{
    // With FailCreate(Texture, r, 2), the first two takes return r and every later one returns Ok.
    if (p.times == 0) return Result::Ok;
    --p.times;
    return p.result;
}

Result FailureInjector::TakeCreate(CreateKind kind)
{
    return kind < CreateKind::Count ? Take(create_[size_t(kind)]) : Result::Ok;
}

Result FailureInjector::TakeReset()
{
    return Take(reset_);
}

Result FailureInjector::TakeValidate(const PipelineState& state)
{
    // A queued validation failure wins over the validator, which is consulted only once that count
    // is zero.
    if (validate_.times) return Take(validate_);
    return validator_ ? validator_(state) : Result::Ok;
}

std::optional<OcclusionResult> FailureInjector::TakeOcclusion()
{
    // The default is not consumed, so it answers every take while the queue stays empty.
    if (occlusion_.empty()) return defaultOcclusion_;
    OcclusionResult r = occlusion_.front();
    occlusion_.pop_front();
    return r;
}

} // namespace gfx
