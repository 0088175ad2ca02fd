/*
 * Queues draws and clears as commands in a per-batch arena, bins each command into every screen
 * tile its area touches, and shades the bins on the workers when Finish runs. Draw first finishes
 * queued work that conflicts with the new draw's textures or targets. It then resolves a program,
 * grows the grid, stamps the surfaces with the current batch number, and assembles primitives,
 * which come back through Allocate and Submit. Finish runs each busy tile as one task, empties the
 * bins, releases the batch's programs and arena memory, and bumps batch_ so stamps from the old
 * batch stop matching. Bins hold raw pointers into the arena, so command memory must stay put
 * until Finish.
 */
#include "platform/gfxcpu/Rasterizer.h"

#include "platform/gfx/ColorCodec.h"
#include "platform/gfx/FormatInfo.h"
#include "platform/gfx/SurfaceOps.h"
#include "platform/gfxcpu/RasterProgramCache.h"
#include "platform/gfxcpu/RasterTexels.h"
#include "platform/gfxcpu/RasterTile.h"

#include <algorithm>
#include <cstring>

namespace gfx::raster
{
namespace
{

// Each arena block is this size; a command larger than a block gets its own allocation in large_.
constexpr size_t kBlockBytes = size_t(1) << 20;
// A batch this large is shaded before the next draw is queued.
constexpr size_t kBatchLimit = size_t(64) << 20;
// Blocks kept for the next batch.
constexpr size_t kKeptBlocks = 8;

} // namespace

// SetThreads also builds the per-worker scratch; its Finish returns at once here because nothing
// is pending yet.
Rasterizer::Rasterizer(uint32_t threads) : programCache_(std::make_unique<ProgramCache>())
{
    SetThreads(threads);
}

Rasterizer::~Rasterizer()
{
    Finish();
}

void Rasterizer::SetThreads(uint32_t threads)
{
    // Queued tiles must run on the old workers first, because scratch_ is indexed by worker number
    // and workers_ is about to be replaced.
    Finish();
    workers_ = std::make_unique<Workers>(threads);
    // resize keeps the existing scratch and the loop fills only new slots: going from 2 to 4
    // threads keeps two and adds two.
    scratch_.resize(workers_->Count());
    for (auto& s : scratch_)
        if (!s) s = std::make_unique<SpanScratch>();
}

Primitive* Rasterizer::Allocate(size_t bytes)
{
    // Rounds up to a multiple of 16, so each command in a block starts 16 bytes apart from the
    // block start: a 20-byte request takes 32.
    bytes = (bytes + 15) & ~size_t(15);
    queuedBytes_ += bytes;
    // Oversized requests are counted in queuedBytes_ too, so OverLimit sees them; they are freed
    // at Finish.
    if (bytes > kBlockBytes)
    {
        large_.push_back(std::make_unique<uint8_t[]>(bytes));
        return reinterpret_cast<Primitive*>(large_.back().get());
    }
    // A new block is needed when there is none or the rest of the current one is too small; that
    // unused tail is left empty. A block kept from an earlier batch is reused before a new one is
    // allocated.
    if (blocks_.empty() || blockUsed_ + bytes > kBlockBytes)
    {
        if (!blocks_.empty()) ++blockIndex_;
        if (blockIndex_ == blocks_.size()) blocks_.push_back(std::make_unique<uint8_t[]>(kBlockBytes));
        blockUsed_ = 0;
    }
    uint8_t* p = blocks_[blockIndex_].get() + blockUsed_;
    blockUsed_ += bytes;
    return reinterpret_cast<Primitive*>(p);
}

void Rasterizer::FitGrid(uint32_t width, uint32_t height)
{
    // Tile counts round up: with 64-pixel tiles, a width of 100 needs 2 columns.
    const uint32_t w = (width + kTileSize - 1) / kTileSize, h = (height + kTileSize - 1) / kTileSize;
    // The grid only grows. Growing changes the tile index (ty * gridWidth_ + tx) and assign
    // empties every bin, so queued work must be shaded first.
    if (w <= gridWidth_ && h <= gridHeight_) return;
    Finish();
    gridWidth_ = std::max(w, gridWidth_);
    gridHeight_ = std::max(h, gridHeight_);
    bins_.assign(size_t(gridWidth_) * gridHeight_, {});
}

void Rasterizer::Queue(const void* command, bool clear, const Rect& area)
{
    // Left and top are clamped to tile 0. Right and bottom are exclusive, hence the minus one: a
    // rect of 0..64 with 64-pixel tiles covers only column 0.
    const int32_t x0 = std::max(area.left, 0) / kTileSize, y0 = std::max(area.top, 0) / kTileSize;
    const int32_t x1 = std::min((area.right - 1) / kTileSize, int32_t(gridWidth_) - 1);
    const int32_t y1 = std::min((area.bottom - 1) / kTileSize, int32_t(gridHeight_) - 1);
    for (int32_t ty = y0; ty <= y1; ++ty)
        for (int32_t tx = x0; tx <= x1; ++tx)
        {
            std::vector<Entry>& bin = bins_[size_t(ty) * gridWidth_ + size_t(tx)];
            // A bin's first entry records its tile once, so Finish visits each tile once.
            if (bin.empty()) busyTiles_.push_back(uint32_t(ty) * gridWidth_ + uint32_t(tx));
            bin.push_back({command, clear});
            pending_ = true;
        }
}

void Rasterizer::Submit(Primitive* p)
{
    // Primitive bounds are inclusive, while Queue takes exclusive right and bottom edges, hence
    // the +1.
    Queue(p, false, Rect{p->minX, p->minY, p->maxX + 1, p->maxY + 1});
}

void Rasterizer::RunTile(uint32_t tile, uint32_t worker)
{
    // Each tile runs on one worker with that worker's own scratch, and a bin's entries run in
    // queue order, so no lock is needed.
    SpanScratch& s = *scratch_[worker];
    const int32_t tx = int32_t(tile % gridWidth_), ty = int32_t(tile / gridWidth_);
    const Rect area{tx * kTileSize, ty * kTileSize, (tx + 1) * kTileSize, (ty + 1) * kTileSize};
    for (const Entry& e : bins_[tile])
    {
        if (e.clear)
        {
            ClearInTile(*static_cast<const ClearCommand*>(e.command), area);
            continue;
        }
        const Primitive& p = *static_cast<const Primitive*>(e.command);
        DrawPrimitiveInTile(p, area, s);
        // Samples counted in this tile go to each counter the program carries. Relaxed adds are
        // enough because workers only accumulate a sum.
        if (s.samples)
        {
            for (const Counter& c : p.program->counters)
                c->fetch_add(s.samples, std::memory_order_relaxed);
            s.samples = 0;
        }
    }
}

void Rasterizer::Finish()
{
    // With nothing queued, the batch number is left alone.
    if (!pending_) return;
    pending_ = false;
    ++batch_; // what the queue marked is no longer waiting
    // Run returns only when every task is done, so the lambda on the stack outlives all uses.
    const std::function<void(uint32_t, uint32_t)> task = [this](uint32_t i, uint32_t worker)
    { RunTile(busyTiles_[i], worker); };
    workers_->Run(uint32_t(busyTiles_.size()), task);
    // Bins are cleared only after the run, and they keep their capacity for the next batch.
    for (uint32_t tile : busyTiles_)
        bins_[tile].clear();
    busyTiles_.clear();
    programs_.clear();
    large_.clear();
    // Up to kKeptBlocks arena blocks survive for the next batch; the rest and every large
    // allocation are freed.
    blocks_.resize(std::min<size_t>(blocks_.size(), kKeptBlocks));
    blockIndex_ = 0;
    blockUsed_ = 0;
    queuedBytes_ = 0;
}

void Rasterizer::Draw(const DrawCall& call)
{
    // When the queue is over its limit, it is shaded before this draw adds more.
    if (OverLimit()) Finish();
    // A draw that samples what queued draws draw into, or draws into what they
    // sample, waits for them.
    for (const BaseTexture* t : call.textures)
        if (t && pending_ && DrawnInto(*t, batch_)) Finish();
    // A target or depth surface whose texture queued draws sample is finished first, so those
    // draws read the old contents.
    for (const Surface* s : {call.target, call.depth})
        if (s && s->Container() && s->Container()->SampleBatch() == batch_) Finish();

    const std::shared_ptr<Program>& program = programCache_->Resolve(call, counters_);
    // Without a program the draw is dropped, and nothing is marked or queued.
    if (!program) return;
    // The grid is sized to the scissor's right and bottom edges.
    FitGrid(uint32_t(program->scissor.right), uint32_t(program->scissor.bottom));
    Mark(call, program);
    Assemble(call, program);
}

void Rasterizer::Mark(const DrawCall& call, const std::shared_ptr<Program>& program)
{
    if (program->color.kind != TargetKind::None)
    {
        call.target->DrawBatch() = batch_;
        call.target->NoteContentChange();
    }
    if (program->depth.Active())
    {
        call.depth->DrawBatch() = batch_;
        call.depth->NoteContentChange();
    }
    for (int32_t i = 0; i < program->stageCount; ++i)
        if (const BaseTexture* t = call.textures[size_t(i)]; t && program->stages[size_t(i)].samples)
            t->SampleBatch() = batch_;
    // programs_ holds each program alive until Finish, because queued primitives point at it. Only
    // a change from the last entry is added, so repeats of the same program cost nothing.
    if (programs_.empty() || programs_.back() != program) programs_.push_back(program);
}

bool Rasterizer::OverLimit() const
{
    return queuedBytes_ > kBatchLimit;
}

void Rasterizer::ClearColor(Surface& target, const Rect& rect, uint32_t argb)
{
    // An empty surface, an empty rect, or a format EncodeColor rejects queues nothing.
    if (!target.ByteSize() || IsEmpty(rect)) return;
    ClearCommand c;
    if (!EncodeColor(target.GetFormat(), ArgbToColor(argb), c.colorValue)) return;
    if (target.Container() && target.Container()->SampleBatch() == batch_) Finish();
    FitGrid(target.Width(), target.Height());
    c.rect = rect;
    c.colorBits = target.RasterBytes();
    c.colorPitch = int32_t(target.Pitch());
    c.colorBytes = GetFormatInfo(target.GetFormat()).bytesPerPixel;
    // The clear is copied into the arena, so the bin's pointer stays valid until Finish.
    auto* stored = reinterpret_cast<ClearCommand*>(Allocate(sizeof(ClearCommand)));
    *stored = c;
    target.DrawBatch() = batch_;
    target.NoteContentChange();
    Queue(stored, true, rect);
}

void Rasterizer::ClearDepth(Surface& depth, const Rect& rect, bool clearDepth, float z, bool clearStencil,
                            uint32_t stencil)
{
    const FormatInfo& info = GetFormatInfo(depth.GetFormat());
    if (!depth.ByteSize() || IsEmpty(rect) || info.formatClass != FormatClass::Depth) return;
    if (depth.Container() && depth.Container()->SampleBatch() == batch_) Finish();
    FitGrid(depth.Width(), depth.Height());
    ClearCommand c;
    c.rect = rect;
    c.depthBits = depth.RasterBytes();
    c.depthPitch = int32_t(depth.Pitch());
    c.depthBytes = info.bytesPerPixel;
    // The cleared value and the bits it leaves, from the encoder of single pixels.
    uint8_t zeros[4] = {}, ones[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    EncodeDepthStencil(depth.GetFormat(), z, stencil, clearDepth, clearStencil, zeros);
    EncodeDepthStencil(depth.GetFormat(), z, stencil, clearDepth, clearStencil, ones);
    uint32_t low = 0, high = 0;
    std::memcpy(&low, zeros, size_t(c.depthBytes));
    std::memcpy(&high, ones, size_t(c.depthBytes));
    // memcpy fills only depthBytes bytes, and the mask limits the comparison to the pixel width.
    // For example, when only depth is cleared in a format with stencil, the stencil bits differ
    // between the zeros and ones copies. They land in depthKeep, so the tile clear leaves them.
    const uint32_t all = c.depthBytes == 2 ? 0xFFFFu : 0xFFFFFFFFu;
    c.depthKeep = (low ^ high) & all; // bits that followed what was there
    c.depthValue = low & ~c.depthKeep;
    if (c.depthKeep == all) return; // nothing to clear (stencil of a format without one)
    auto* stored = reinterpret_cast<ClearCommand*>(Allocate(sizeof(ClearCommand)));
    *stored = c;
    depth.DrawBatch() = batch_;
    depth.NoteContentChange();
    Queue(stored, true, rect);
}

void Rasterizer::OpenCounter(const Counter& counter)
{
    // Closing first means a counter opened twice appears once.
    CloseCounter(counter);
    counters_.push_back(counter);
}

void Rasterizer::CloseCounter(const Counter& counter)
{
    counters_.erase(std::remove(counters_.begin(), counters_.end(), counter), counters_.end());
}

void Rasterizer::ForgetTexture(uint64_t textureId)
{
    programCache_->Forget(textureId);
}

} // namespace gfx::raster
