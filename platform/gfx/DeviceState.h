#pragma once
// Everything a device remembers between calls and a draw depends on. Objects are
// named by their serial ids (Resource::Id and the like), so a snapshot never keeps
// an object alive and never dangles. Snapshots are shared, copy-on-write blocks:
// recording a draw copies two pointers, and a setter copies a block only when a
// recorded draw still shares it.
#include "platform/gfx/RenderStates.h"
#include "platform/gfx/Types.h"

#include <array>
#include <memory>
#include <vector>

namespace gfx
{

constexpr uint32_t kMaxStreams = 16;
constexpr uint32_t kMaxRenderTargets = 4;
constexpr uint32_t kMaxClipPlanes = 6;
// Integer and boolean registers of either shader kind.
constexpr uint32_t kIntConstantRegisters = 16;
constexpr uint32_t kBoolConstantRegisters = 16;

struct StreamBinding
{
    uint64_t buffer = 0;
    uint32_t offset = 0;
    uint32_t stride = 0;
    uint32_t frequency = 1;
    friend bool operator==(const StreamBinding&, const StreamBinding&) = default;
};

using Plane = std::array<float, 4>;

struct PipelineState
{
    std::array<uint32_t, kRenderStateLimit> renderStates{};
    std::array<std::array<uint32_t, kSamplerStateLimit>, kSamplerSlots> samplerStates{};
    std::array<std::array<uint32_t, kTextureStageStateLimit>, kTextureStages> stageStates{};
    std::array<uint64_t, kSamplerSlots> textures{};
    std::array<StreamBinding, kMaxStreams> streams{};
    uint64_t indexBuffer = 0;
    uint64_t vertexDeclaration = 0;
    uint64_t vertexShader = 0;
    uint64_t pixelShader = 0;
    std::array<uint64_t, kMaxRenderTargets> renderTargets{};
    uint64_t depthStencil = 0;
    Viewport viewport;
    // Where draws may write while ScissorTestEnable is set.
    Rect scissor;
    Material material;
    std::array<Plane, kMaxClipPlanes> clipPlanes{};
    std::array<Matrix4, kTransformSlots> transforms{};
    bool softwareVertexProcessing = false;
    // Changes with every change of the fields above other than the texture,
    // stream, index and declaration bindings, and never comes back (0: not
    // known), so that a draw can tell at once whether the states its program
    // was made from still hold.
    uint64_t shadingVersion = 0;

    // A version no state has had yet.
    static uint64_t NextShadingVersion();

    // Defaults of a freshly created or reset device.
    static PipelineState Defaults(bool depthBufferEnabled);

    uint32_t Get(RenderState s) const { return renderStates[uint32_t(s)]; }
    // Sampler by its device number (0..15, 256, 257..260).
    uint32_t Get(uint32_t sampler, SamplerState s) const;
    uint32_t Get(uint32_t stage, TextureStageState s) const;
    uint64_t Texture(uint32_t sampler) const;
    const Matrix4& Transform(TransformType t) const;
};

// Four-float registers of one shader kind; the device's, not a program's: they
// keep their values when programs change.
struct ConstantRegisters
{
    std::vector<std::array<float, 4>> f;
    std::array<std::array<int32_t, 4>, kIntConstantRegisters> i{};
    std::array<int32_t, kBoolConstantRegisters> b{}; // as set; a program reads non-zero as true
};

// What a draw saw.
struct DrawState
{
    std::shared_ptr<const PipelineState> pipeline;
    std::shared_ptr<const ConstantRegisters> vertexConstants;
    std::shared_ptr<const ConstantRegisters> pixelConstants;

    const PipelineState& operator*() const { return *pipeline; }
    const PipelineState* operator->() const { return pipeline.get(); }
    const std::array<float, 4>& VertexConstant(uint32_t reg) const;
    const std::array<float, 4>& PixelConstant(uint32_t reg) const;
};

// Copy-on-write holder of one block.
template <class T> class SharedBlock
{
public:
    explicit SharedBlock(T value) : p_(std::make_shared<T>(std::move(value))) {}
    const T& Read() const { return *p_; }
    T& Write()
    {
        if (p_.use_count() > 1) p_ = std::make_shared<T>(*p_);
        return *p_;
    }
    std::shared_ptr<const T> Share() const { return p_; }

private:
    std::shared_ptr<T> p_;
};

} // namespace gfx
