#pragma once
// Failure injection for tests: the next creations of a kind fail with a chosen
// result, validation or reset fail, and occlusion queries answer from a script
// (not ready for k polls, then n pixels). One injector is shared by a factory and
// every device it creates.
#include "platform/gfx/Result.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

namespace gfx
{

struct PipelineState;

enum class CreateKind : uint8_t
{
    Device,
    Texture,
    CubeTexture,
    VolumeTexture,
    RenderTarget,
    DepthStencil,
    OffscreenSurface,
    VertexBuffer,
    IndexBuffer,
    VertexDeclaration,
    VertexShader,
    PixelShader,
    Query,
    Count,
};

const char* CreateKindName(CreateKind kind);

struct OcclusionResult
{
    uint32_t notReadyPolls = 0; // polls that answer "not ready" before the result
    uint32_t pixels = 0;
};

class FailureInjector
{
public:
    // The next `times` creations of `kind` fail with `result`; replaces an earlier
    // setting for that kind.
    void FailCreate(CreateKind kind, Result result, uint32_t times = 1);
    void FailReset(Result result, uint32_t times = 1);
    void FailValidate(Result result, uint32_t times = 1);
    // Decides every validation that no queued failure answers (null: always Ok).
    void SetValidator(std::function<Result(const PipelineState&)> validator);

    // Results handed to the queries that end next, in order; once the queue is
    // empty the default applies when one is set, and otherwise the query counts
    // the pixels its draws drew.
    void QueueOcclusion(OcclusionResult result);
    void SetDefaultOcclusion(OcclusionResult result);

    void Clear();

    // Used by the device: Ok when nothing is injected.
    Result TakeCreate(CreateKind kind);
    Result TakeReset();
    Result TakeValidate(const PipelineState& state);
    // Empty when nothing is injected.
    std::optional<OcclusionResult> TakeOcclusion();

private:
    struct Pending
    {
        Result result = Result::Ok;
        uint32_t times = 0;
    };
    static Result Take(Pending& p);

    std::array<Pending, size_t(CreateKind::Count)> create_{};
    Pending reset_;
    Pending validate_;
    std::function<Result(const PipelineState&)> validator_;
    std::deque<OcclusionResult> occlusion_;
    std::optional<OcclusionResult> defaultOcclusion_;
};

} // namespace gfx
