#pragma once
// The device's queue of rasterised work. A draw is transformed, clipped and set
// up at once on the calling thread; its primitives are binned into 64x64 screen
// tiles and shaded later, when something reads a surface the queue writes (a
// lock, a copy, a read-back, a present, a query result, a draw that samples it)
// or the queue grows large. Then the worker threads take whole tiles, each tile
// in draw order, so the pixels never depend on the number of workers.
#include "platform/gfx/DrawCall.h"
#include "platform/gfx/DrawQueue.h"
#include "platform/gfxcpu/RasterClipper.h"
#include "platform/gfxcpu/RasterSetup.h"
#include "platform/gfxcpu/RasterShade.h"
#include "platform/gfxcpu/RasterVertices.h"
#include "platform/gfxcpu/RasterWorkers.h"

#include <memory>
#include <vector>

namespace gfx::raster
{

class ProgramCache;

// Memory the assembly of one draw uses, kept for the next.
struct AssemblyScratch
{
    std::vector<float> converted; // pre-transformed vertices in homogeneous form
    std::vector<uint8_t> direct;  // per vertex: maps without clipping
    std::vector<float> extra;     // attributes of vertices the assembly makes
};

class Rasterizer final : public DrawQueue, private PrimitiveSink
{
public:
    // `threads` shade at once (0: one per core).
    explicit Rasterizer(uint32_t threads);
    ~Rasterizer() override;

    void SetThreads(uint32_t threads) override;
    uint32_t Threads() const override { return workers_->Count(); }

    bool Pending() const override { return pending_; }
    uint64_t Batch() const override { return batch_; }
    void Finish() override;

    void Draw(const DrawCall& call) override;
    void ClearColor(Surface& target, const Rect& rect, uint32_t argb) override;
    void ClearDepth(Surface& depth, const Rect& rect, bool clearDepth, float z, bool clearStencil,
                    uint32_t stencil) override;

    void OpenCounter(const Counter& counter) override;
    void CloseCounter(const Counter& counter) override;

    void ForgetTexture(uint64_t textureId) override;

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
