/*
 * Runs the collision broad phase over a quad tree whose geometries are kept in a map of entries
 * keyed by library geometry. Dirty queues an entry under a spin lock, and CleanGeoms re-places
 * every queued entry at the start of each Collide or Collide2. Collide gathers the non-static
 * bounds, builds one job per geometry that could meet something, then lets the workers and the
 * calling thread pull jobs from one atomic index. Each job tests the rest of its block's list and
 * the matching child subtrees, and PairTest passes every surviving pair to the stored near
 * callback.
 */
#include "engine/physics/space/krQuadTreeSpace.h"

#include "engine/physics/krPhysicsGlobals.h"
#include "platform/os/ProcessorCount.h"

#include <algorithm>
#include <cfloat>

namespace
{

// Zero means Create asks os::ProcessorCount.
int32_t s_processorCountForTests = 0;

// A cap on threads, including the caller: 12 processors give min(12, 8) - 1 = 7 workers, and 1
// processor gives 0.
constexpr int32_t MaxPassThreads = 8;

} // namespace

// blocks_ holds the root's address, and IndexOf subtracts it to index dynamicBounds_, which has
// one slot per tree block; so the blocks must form one array starting at the root.
krQuadTreeSpace::krQuadTreeSpace(const krVertex& center, const krVertex& extents, int32_t depth,
                                 int32_t workerCount, bool multicore)
    : tree_(center, extents, depth), blocks_(&tree_.Root()), dynamicBounds_(tree_.BlockCount()),
      multicore_(multicore), workers_(workerCount)
{
}

krQuadTreeSpace::~krQuadTreeSpace() = default;

std::unique_ptr<krCollisionSpace> krQuadTreeSpace::Create(const krVertex& center, const krVertex& extents,
                                                          int32_t depth)
{
    const bool multicore = MulticorePhysicsFlag != 0;
    int32_t workers = 0;
    if (multicore)
    {
        const int32_t processors =
            s_processorCountForTests > 0 ? s_processorCountForTests : os::ProcessorCount();
        workers = std::min(processors, MaxPassThreads) - 1;
    }
    return std::make_unique<krQuadTreeSpace>(center, extents, depth, workers, multicore);
}

void krQuadTreeSpace::SetProcessorCountForTests(int32_t count)
{
    s_processorCountForTests = count;
}

void krQuadTreeSpace::Add(dGeomID geometry, bool isStatic)
{
    // Null and duplicate geometries are ignored, so the first static flag given is the one kept.
    if (!geometry || Contains(geometry)) return;
    auto entry = std::make_unique<krSpaceEntry>();
    entry->geometry = geometry;
    entry->isStatic = isStatic;
    // Placed by its box as it is now, whatever moves were noted before.
    ReadSpaceBox(geometry, entry->box);
    tree_.Insert(*entry, tree_.FindBlock(entry->box, tree_.Root()));
    krQuadTree::NotePlacement(*entry);
    entries_.emplace(geometry, std::move(entry));
}

void krQuadTreeSpace::Remove(dGeomID geometry)
{
    auto found = entries_.find(geometry);
    if (found == entries_.end()) return;
    krSpaceEntry* entry = found->second.get();
    // Unlinked before the entry is freed, so no block list keeps a pointer to it.
    tree_.Unlink(*entry);
    // The flag is set only while the entry waits in dirty_, so it is dropped from that list too,
    // and CleanGeoms never reads a freed entry.
    if (entry->dirty.load(std::memory_order_relaxed))
    {
        os::SpinLockGuard guard(dirtyLock_);
        std::erase(dirty_, entry);
    }
    entries_.erase(found);
}

bool krQuadTreeSpace::Contains(dGeomID geometry) const
{
    return entries_.count(geometry) != 0;
}

void krQuadTreeSpace::Dirty(dGeomID geometry)
{
    auto found = entries_.find(geometry);
    if (found == entries_.end()) return;
    krSpaceEntry* entry = found->second.get();
    // The atomic test-and-set queues an entry once however many threads report it; the lock guards
    // only the vector.
    if (entry->dirty.exchange(true, std::memory_order_relaxed)) return;
    os::SpinLockGuard guard(dirtyLock_);
    dirty_.push_back(entry);
}

int krQuadTreeSpace::GetBlockDepth(dGeomID geometry) const
{
    auto found = entries_.find(geometry);
    // Unknown geometries read as depth 0.
    return found == entries_.end() ? 0 : found->second->block->depth;
}

void krQuadTreeSpace::CleanGeoms()
{
    {
        os::SpinLockGuard guard(dirtyLock_);
        // The swap holds the lock only briefly; Dirty calls made during the loop fill the fresh
        // dirty_ for the next clean.
        cleaning_.swap(dirty_);
    }
    for (krSpaceEntry* entry : cleaning_)
    {
        // Cleared before the box is read, so a move reported after this point queues the entry
        // again.
        entry->dirty.store(false, std::memory_order_relaxed);
        ReadSpaceBox(entry->geometry, entry->box);
        krQuadTreeBlock& block = tree_.FindBlock(entry->box, *entry->block);
        if (!dGeomIsEnabled(entry->geometry))
        {
            // Probes that fly disabled stay out of every other walk.
            tree_.Unlink(*entry);
            // The block is kept even while unlinked, so GetBlockDepth and Collide2 see where it
            // now lies; the listed test below inserts it again once it is cleaned while enabled.
            entry->block = &block;
            continue;
        }
        if (&block != entry->block || !entry->listed)
        {
            tree_.Unlink(*entry);
            tree_.Insert(*entry, block);
        }
        // Its bits may have changed too.
        krQuadTree::NotePlacement(*entry);
    }
    // Clearing keeps the capacity for the next swap.
    cleaning_.clear();
}

void krQuadTreeSpace::Collide(void* data, dNearCallback* callback)
{
    // Boxes and blocks must be current before bounds and jobs are built from them.
    CleanGeoms();
    data_ = data;
    callback_ = callback;
    jobs_.clear();
    emptyJobs_ = 0;
    // With no non-static geometry anywhere, no bounds are gathered; BuildJobs then stops at the
    // first static of each list without reading them.
    if (tree_.Root().dynamicCount > 0) GatherDynamicBounds(tree_.Root());
    BuildJobs(tree_.Root());
    // Skipped static jobs are counted too.
    CollisionCallCount = int32_t(jobs_.size()) + emptyJobs_;
    // Reset before Run, as every thread that runs RunJobs takes indices from it.
    jobIndex_.store(0, std::memory_order_relaxed);
    workers_.Run(&RunJobs, this);
}

void krQuadTreeSpace::BuildJobs(const krQuadTreeBlock& block)
{
    // Each job's candidates start after its entry, so each pair within one list is tested once, by
    // the earlier entry.
    for (const krSpaceEntry* entry = block.head; entry; entry = entry->next)
    {
        if (!dGeomIsEnabled(entry->geometry)) continue;
        // Statics stand last: with nothing non-static below, none of them meets anything.
        if (entry->isStatic && block.dynamicCount == 0) break;
        // A static whose box misses every child's non-static bounds is only counted.
        if (entry->isStatic && !MeetsDynamicsBelow(block, entry->box))
        {
            ++emptyJobs_;
            continue;
        }
        jobs_.push_back({entry->isStatic, entry, entry->next, &block});
    }
    if (!block.children) return;
    // A subtree without non-static geometry gives no job: its statics meet only
    // non-statics below them. A level's thousands of blocks are mostly such.
    for (int k = 0; k < 4; ++k)
        if (block.children[k].totalCount > 1 && block.children[k].dynamicCount > 0)
            BuildJobs(block.children[k]);
}

void krQuadTreeSpace::GatherDynamicBounds(const krQuadTreeBlock& block)
{
    std::array<float, 6>& bounds = dynamicBounds_[IndexOf(block)];
    // Min and max start inverted, so the first grown box replaces them.
    bounds = {FLT_MAX, -FLT_MAX, FLT_MAX, -FLT_MAX, FLT_MAX, -FLT_MAX};
    const auto grow = [&bounds](const float* box) { GrowBounds(bounds.data(), box); };
    // The statics stand last, so the walk stops at the first of them.
    for (const krSpaceEntry* entry = block.head; entry && !entry->isStatic; entry = entry->next)
        grow(entry->box);
    if (!block.children) return;
    for (int k = 0; k < 4; ++k)
    {
        const krQuadTreeBlock& child = block.children[k];
        if (child.dynamicCount == 0) continue;
        GatherDynamicBounds(child);
        // A child's box is merged only after its own recursion has filled it.
        grow(dynamicBounds_[IndexOf(child)].data());
    }
}

bool krQuadTreeSpace::MeetsDynamicsBelow(const krQuadTreeBlock& block, const float* box) const
{
    if (!block.children) return false;
    for (int k = 0; k < 4; ++k)
    {
        const krQuadTreeBlock& child = block.children[k];
        if (child.dynamicCount > 0 && BoxesMeet(box, dynamicBounds_[IndexOf(child)].data())) return true;
    }
    return false;
}

void krQuadTreeSpace::RunJobs(void* space)
{
    auto& self = *static_cast<krQuadTreeSpace*>(space);
    const int32_t count = int32_t(self.jobs_.size());
    for (;;)
    {
        // Each index is handed to exactly one thread; a thread returns once the indices pass the
        // end.
        const int32_t k = self.jobIndex_.fetch_add(1, std::memory_order_relaxed);
        if (k >= count) return;
        self.RunJob(self.jobs_[size_t(k)]);
    }
}

krQuadTreeSpace::Walker krQuadTreeSpace::WalkerOf(const krSpaceEntry& entry)
{
    return {entry, {dGeomGetCategoryBits(entry.geometry), dGeomGetCollideBits(entry.geometry)}};
}

void krQuadTreeSpace::RunJob(const Job& job) const
{
    const Walker walker = WalkerOf(*job.geometry);
    // The ancestors' lists are not walked: the jobs of those entries walk down and meet this one.
    TestList(walker, job.firstCandidate, job.isStatic);
    VisitChildren(walker, *job.block, job.isStatic);
}

void krQuadTreeSpace::TestList(const Walker& walker, const krSpaceEntry* candidate, bool staticWalker) const
{
    for (; candidate && !candidate->isStatic; candidate = candidate->next)
        if (candidate->bits.MayPair(walker.bits)) PairTest(walker.entry, *candidate);
    // The statics stand last, within their block's static bounds.
    if (!candidate || staticWalker) return;
    // Here candidate is the first static of the list, and its block is the list's block.
    const krQuadTreeBlock& block = *candidate->block;
    if (!block.staticBits.MayPair(walker.bits) || !BoxesMeet(walker.entry.box, block.staticBounds)) return;
    // The statics from the block's slots, in list order: the same pairs, read
    // from one array. By index, as a handler may change the slots.
    const std::vector<krStaticSlot>& statics = block.statics;
    for (size_t i = 0; i < statics.size(); ++i)
    {
        // A run whose bounds the walker misses holds no slot it meets.
        if (i % krStaticRunLength == 0 &&
            !BoxesMeet(walker.entry.box, block.staticRunBounds[i / krStaticRunLength].data()))
        {
            // With a run length of 8, a miss at i = 0 sets i to 7, and the loop's increment moves
            // to 8, the next run's start.
            i += krStaticRunLength - 1;
            continue;
        }
        const krStaticSlot& slot = statics[i];
        if (slot.bits.MayPair(walker.bits) && BoxesMeet(walker.entry.box, slot.box))
            PairTest(walker.entry, *slot.entry);
    }
}

void krQuadTreeSpace::VisitChildren(const Walker& walker, const krQuadTreeBlock& block,
                                    bool staticWalker) const
{
    if (!block.children) return;
    for (int k = 0; k < 4; ++k)
    {
        const krQuadTreeBlock& child = block.children[k];
        // A static walker counts only non-statics, the only ones it can pair with.
        const uint32_t count = staticWalker ? child.dynamicCount : child.totalCount;
        if (count == 0 || !child.subtreeBits.MayPair(walker.bits)) continue;
        // A lone geometry is met without testing its block first.
        if (count > 1 && !child.Meets(walker.entry.box)) continue;
        // The child's own list is skipped when its bits cannot pair, but its subtree is still
        // visited.
        if (child.listBits.MayPair(walker.bits)) TestList(walker, child.head, staticWalker);
        VisitChildren(walker, child, staticWalker);
    }
}

void krQuadTreeSpace::PairTest(const krSpaceEntry& geometry, const krSpaceEntry& candidate) const
{
    // The cheap box test first; the result is the same in any order.
    if (!BoxesMeet(geometry.box, candidate.box)) return;
    const dGeomID g = geometry.geometry;
    const dGeomID h = candidate.geometry;
    // Only the candidate's enabled state is read here; BuildJobs skips disabled walkers.
    if (!dGeomIsEnabled(h)) return;
    const dBodyID body = dGeomGetBody(g);
    // Geometries on the same body never pair; two geometries without a body may.
    if (body && body == dGeomGetBody(h)) return;
    // The pair passes when either side's category meets the other's collide bits.
    if ((dGeomGetCategoryBits(g) & dGeomGetCollideBits(h)) == 0 &&
        (dGeomGetCategoryBits(h) & dGeomGetCollideBits(g)) == 0)
        return;
    callback_(data_, g, h);
}

void krQuadTreeSpace::Collide2(void* data, dGeomID geometry, dNearCallback* callback)
{
    if (!geometry) return;
    CleanGeoms();
    data_ = data;
    callback_ = callback;
    // A geometry not in the space is walked as a probe placed from the root by its current box.
    krSpaceEntry probe;
    const krSpaceEntry* self = &probe;
    const krQuadTreeBlock* block = nullptr;
    auto found = entries_.find(geometry);
    if (found != entries_.end())
    {
        self = found->second.get();
        block = self->block;
    }
    else
    {
        probe.geometry = geometry;
        ReadSpaceBox(geometry, probe.box);
        block = &tree_.FindBlock(probe.box, tree_.Root());
    }
    // The block's whole list (the geometry meets itself when it is in it), the
    // subtree, then the lists above.
    const Walker walker = WalkerOf(*self);
    // Passing false lets the walk reach the statics as well.
    if (block->listBits.MayPair(walker.bits)) TestList(walker, block->head, false);
    if (block->subtreeBits.MayPair(walker.bits)) VisitChildren(walker, *block, false);
    // Only the ancestors' own lists are read, not their other children.
    for (const krQuadTreeBlock* above = block->parent; above; above = above->parent)
        if (above->listBits.MayPair(walker.bits)) TestList(walker, above->head, false);
}
