#pragma once
// The device's queue of rasterised work. A draw is transformed, clipped and set
// up at once on the calling thread; its primitives are binned into 64x64 screen
// tiles and shaded later, when something reads a surface the queue writes (a
// lock, a copy, a read-back, a present, a query result, a draw that samples it)
// or the queue grows large. Then the worker threads take whole tiles, each tile
// in draw order, so the pixels never depend on the number of workers.
#include "platform/gfx/Buffers.h"
#include "platform/gfx/RasterClipper.h"
#include "platform/gfx/RasterSetup.h"
#include "platform/gfx/RasterShade.h"
#include "platform/gfx/RasterVertices.h"
#include "platform/gfx/RasterWorkers.h"
#include "platform/gfx/Shaders.h"
#include "platform/gfx/Texture.h"

#include <memory>
#include <vector>

namespace gfx::raster
{

using Counter = std::shared_ptr<std::atomic<uint64_t>>;

class ProgramCache;

// Memory the assembly of one draw uses, kept for the next.
struct AssemblyScratch
{
    std::vector<float> converted; // pre-transformed vertices in homogeneous form
    std::vector<uint8_t> direct;  // per vertex: maps without clipping
    std::vector<float> extra;     // attributes of vertices the assembly makes
};

// One draw call as the device validated it.
struct DrawCall
{
    PrimitiveType type = PrimitiveType::TriangleList;
    uint32_t primitiveCount = 0;
    const PipelineState* state = nullptr;
    const std::vector<VertexElement>* elements = nullptr;
    std::array<StreamSource, kMaxStreams> streams{};
    // The vertices first .. first + count - 1 are transformed.
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    // Indices (null: the vertices in order); the vertex of an index is
    // index + indexBias.
    const uint8_t* indices = nullptr;
    // The index buffer the indices lie in, and where in it they begin (null: user memory).
    const IndexBuffer* indexBuffer = nullptr;
    uint32_t indexOffset = 0;
    uint32_t indexSize = 2;
    int64_t indexBias = 0;
    // Instead of a range: the vertex of each element in turn (a few indices
    // far apart), so that no vertex between them is transformed.
    std::vector<uint32_t> vertexList;
    std::array<const BaseTexture*, kTextureStages> textures{};
    Surface* target = nullptr;
    // Render targets 1 to 3, which only programs write.
    std::array<Surface*, 3> moreTargets{};
    Surface* depth = nullptr;
    float maxPointSize = 64.0f;
    // Programs and their registers; the rasteriser runs only draws without.
    const VertexShader* vertexShader = nullptr;
    const PixelShader* pixelShader = nullptr;
    const ConstantRegisters* vertexConstants = nullptr;
    const ConstantRegisters* pixelConstants = nullptr;
    // Every sampler slot's texture (SamplerSlot numbering), for draws with programs.
    std::array<const BaseTexture*, kSamplerSlots> samplerTextures{};
};

class Rasterizer final : private PrimitiveSink
{
public:
    // `threads` shade at once (0: one per core).
    explicit Rasterizer(uint32_t threads);
    ~Rasterizer();

    void SetThreads(uint32_t threads);
    uint32_t Threads() const { return workers_->Count(); }

    bool Pending() const { return pending_; }
    // The serial of the queued batch; surfaces and textures it uses carry it.
    uint64_t Batch() const { return batch_; }
    // Shades everything queued.
    void Finish();

    void Draw(const DrawCall& call);
    // Clears a rectangle of a colour target to an A8R8G8B8 colour, and/or of
    // a depth surface to a depth and stencil.
    void ClearColor(Surface& target, const Rect& rect, uint32_t argb);
    void ClearDepth(Surface& depth, const Rect& rect, bool clearDepth, float z, bool clearStencil,
                    uint32_t stencil);

    // Draws queued while a counter is open add the samples that pass to it.
    void OpenCounter(const Counter& counter);
    void CloseCounter(const Counter& counter);

    // Lets go of what was resolved for draws that sample this texture.
    void ForgetTexture(uint64_t textureId);

private:
    Primitive* Allocate(size_t bytes) override;
    void Submit(Primitive* primitive) override;
    void Queue(const void* command, bool clear, const Rect& area);
    void FitGrid(uint32_t width, uint32_t height);
    void Assemble(const DrawCall& call, const std::shared_ptr<Program>& program);
    // Marks what the draw draws into and samples as used by the queued batch.
    void Mark(const DrawCall& call, const std::shared_ptr<Program>& program);
    bool OverLimit() const;
    void RunTile(uint32_t tile, uint32_t worker);

    struct Entry
    {
        const void* command;
        bool clear;
    };

    std::unique_ptr<Workers> workers_;
    std::vector<std::unique_ptr<SpanScratch>> scratch_;
    uint64_t batch_ = 1;
    bool pending_ = false;
    // Memory of the batch's commands: blocks that never move.
    std::vector<std::unique_ptr<uint8_t[]>> blocks_;
    std::vector<std::unique_ptr<uint8_t[]>> large_;
    size_t blockUsed_ = 0;
    size_t blockIndex_ = 0;
    size_t queuedBytes_ = 0;
    std::unique_ptr<ProgramCache> programCache_;
    std::vector<std::shared_ptr<const Program>> programs_;
    uint32_t gridWidth_ = 0, gridHeight_ = 0;
    std::vector<std::vector<Entry>> bins_;
    std::vector<uint32_t> busyTiles_;
    std::vector<Counter> counters_;
    ClipVertices vertices_;
    AssemblyScratch assembly_;
    Clipper clipper_;
};

} // namespace gfx::raster
