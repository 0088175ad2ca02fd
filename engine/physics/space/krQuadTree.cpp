/*
 * Lays out the tree's blocks in one vector and keeps each block's list, counts, bit masks and
 * static slots in step as entries come and go. Insert and Unlink keep the list order and the
 * counts up to the root. NotePlacement records an entry's current bits and, for a static entry,
 * refreshes its slot and the block's static bounds. ReadSpaceBox supplies boxes widened outwards
 * by Below and Above.
 */
#include "engine/physics/space/krQuadTree.h"

#include "engine/core/console/krConsoleHub.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{

int32_t UsableDepth(int32_t depth)
{
    // A depth below 0 becomes 0 and one above MaxDepth becomes MaxDepth, so -3 gives 0 and 12
    // gives 9.
    if (depth >= 0 && depth <= krQuadTree::MaxDepth) return depth;
    const int32_t usable = depth < 0 ? 0 : krQuadTree::MaxDepth;
    krConsoleHub::PrintfLevel1("^1Physics: a collision space of depth %d is made with depth %d^7", depth,
                               usable);
    return usable;
}

size_t BlocksOfDepth(int32_t depth)
{
    // Sums 4^i for i from 0 to depth: depth 2 gives 1 + 4 + 16 = 21, exactly the blocks Build
    // claims.
    size_t count = 0;
    size_t level = 1;
    for (int32_t i = 0; i <= depth; ++i, level *= 4)
        count += level;
    return count;
}

float Below(dReal value)
{
    // A value beyond float range becomes FLT_MAX or minus infinity, which is still at or below it;
    // NaN stays NaN, so the box holds and meets nothing.
    if (std::isnan(value)) return float(NAN);
    if (value > dReal(FLT_MAX)) return FLT_MAX;
    if (value < -dReal(FLT_MAX)) return -INFINITY;
    float result = float(value);
    // The conversion rounds to nearest and can land above value, so one step down gives the
    // largest float not above it.
    if (dReal(result) > value) result = std::nextafter(result, -INFINITY);
    return result;
}

float Above(dReal value)
{
    if (std::isnan(value)) return float(NAN);
    if (value > dReal(FLT_MAX)) return INFINITY;
    if (value < -dReal(FLT_MAX)) return -FLT_MAX;
    float result = float(value);
    // The mirror of Below: one step up when rounding landed under value.
    if (dReal(result) < value) result = std::nextafter(result, INFINITY);
    return result;
}

} // namespace

void ReadSpaceBox(dGeomID geometry, float box[6])
{
    dReal bounds[6];
    dGeomGetAABB(geometry, bounds);
    for (int axis = 0; axis < 3; ++axis)
    {
        // Even entries are minima and odd entries maxima, so each one is rounded away from the
        // box.
        box[2 * axis] = Below(bounds[2 * axis]);
        box[2 * axis + 1] = Above(bounds[2 * axis + 1]);
    }
}

krQuadTree::krQuadTree(const krVertex& center, const krVertex& extents, int32_t depth)
{
    depth = UsableDepth(depth);
    // The vector is sized only here, so the parent and children pointers into it never move.
    blocks_.resize(BlocksOfDepth(depth));
    size_t nextFree = 1;
    Build(blocks_.front(), {center.x, center.z, extents.x, extents.z}, depth, nextFree);
}

void krQuadTree::Build(krQuadTreeBlock& block, const Rectangle& rectangle, int32_t levelsBelow,
                       size_t& nextFree)
{
    block.lowX = rectangle.centerX - rectangle.extentX;
    block.highX = rectangle.centerX + rectangle.extentX;
    block.lowZ = rectangle.centerZ - rectangle.extentZ;
    block.highZ = rectangle.centerZ + rectangle.extentZ;
    if (levelsBelow == 0) return;
    block.children = &blocks_[nextFree];
    nextFree += 4;
    const float ex = rectangle.extentX;
    const float ez = rectangle.extentZ;
    for (int k = 0; k < 4; ++k)
    {
        // k gives i = k/2 along x and j = k%2 along z: k = 0 is the low-x, low-z quarter and k = 3
        // the high-x, high-z one.
        const float i = float(k / 2);
        const float j = float(k % 2);
        krQuadTreeBlock& child = block.children[k];
        child.parent = &block;
        child.depth = block.depth + 1;
        // With centre 0 and extent 8, a child's centre is -4 or 4 and its extent 4.
        Build(child,
              {rectangle.centerX - ex + ex / 2 + i * ex, rectangle.centerZ - ez + ez / 2 + j * ez, ex / 2,
               ez / 2},
              levelsBelow - 1, nextFree);
    }
}

krQuadTreeBlock& krQuadTree::FindBlock(const float* box, krQuadTreeBlock& start)
{
    krQuadTreeBlock* block = &start;
    // The climb stops at the root when no block holds the box, as for one with a NaN.
    while (!block->Holds(box))
    {
        if (!block->parent) return *block;
        block = block->parent;
    }
    while (block->children)
    {
        krQuadTreeBlock* inner = nullptr;
        for (int k = 0; k < 4 && !inner; ++k)
            if (block->children[k].Holds(box)) inner = &block->children[k];
        // A box that fits no child, such as one straddling a child edge, stays in this block.
        if (!inner) break;
        block = inner;
    }
    return *block;
}

void krQuadTree::Insert(krSpaceEntry& entry, krQuadTreeBlock& block)
{
    entry.block = &block;
    entry.listed = true;
    if (entry.isStatic)
    {
        entry.next = nullptr;
        entry.previous = block.tail;
        (block.tail ? block.tail->next : block.head) = &entry;
        block.tail = &entry;
        block.statics.push_back({{}, entry.bits, &entry});
        std::copy_n(entry.box, 6, block.statics.back().box);
        // Only the run with the new last slot changes: with 16 slots per run, slot 16 is the first
        // of run 1.
        const size_t run = (block.statics.size() - 1) / krStaticRunLength;
        BoundStaticRuns(block, run, run);
    }
    else
    {
        entry.previous = nullptr;
        entry.next = block.head;
        (block.head ? block.head->previous : block.tail) = &entry;
        block.head = &entry;
    }
    // Counts rise on this block and on each ancestor, so the root counts every listed entry.
    for (krQuadTreeBlock* b = &block; b; b = b->parent)
    {
        ++b->totalCount;
        if (!entry.isStatic) ++b->dynamicCount;
    }
}

void krQuadTree::NotePlacement(krSpaceEntry& entry)
{
    const krBitMasks now{dGeomGetCategoryBits(entry.geometry), dGeomGetCollideBits(entry.geometry)};
    entry.bits = now;
    entry.block->listBits.Add(now);
    // A block's bits hold its children's: the walk up ends at the first that has them.
    for (krQuadTreeBlock* b = entry.block; b && !b->subtreeBits.Covers(now); b = b->parent)
        b->subtreeBits.Add(now);
    if (!entry.isStatic) return;
    entry.block->staticBits.Add(now);
    // An unlisted static has no slot, yet its block's static bits and bounds still widen below.
    if (krStaticSlot* slot = StaticSlotOf(entry))
    {
        std::copy_n(entry.box, 6, slot->box);
        slot->bits = now;
        const size_t run = size_t(slot - entry.block->statics.data()) / krStaticRunLength;
        BoundStaticRuns(*entry.block, run, run);
    }
    GrowBounds(entry.block->staticBounds, entry.box);
}

krStaticSlot* krQuadTree::StaticSlotOf(const krSpaceEntry& entry)
{
    if (!entry.listed || !entry.block) return nullptr;
    std::vector<krStaticSlot>& statics = entry.block->statics;
    // Newest last: a static just inserted is found at once.
    for (size_t i = statics.size(); i-- > 0;)
        if (statics[i].entry == &entry) return &statics[i];
    return nullptr;
}

void krQuadTree::BoundStaticRuns(krQuadTreeBlock& block, size_t first, size_t last)
{
    const std::vector<krStaticSlot>& statics = block.statics;
    // Rounds up: 17 slots make 2 runs, 16 make 1 and none make 0.
    const size_t runs = (statics.size() + krStaticRunLength - 1) / krStaticRunLength;
    block.staticRunBounds.resize(runs);
    for (size_t run = first; run < runs && run <= last; ++run)
    {
        std::array<float, 6>& bounds = block.staticRunBounds[run];
        bounds = {FLT_MAX, -FLT_MAX, FLT_MAX, -FLT_MAX, FLT_MAX, -FLT_MAX};
        const size_t end = std::min(statics.size(), (run + 1) * krStaticRunLength);
        for (size_t i = run * krStaticRunLength; i < end; ++i)
            GrowBounds(bounds.data(), statics[i].box);
    }
}

void krQuadTree::Unlink(krSpaceEntry& entry)
{
    krQuadTreeBlock* block = entry.block;
    // An entry that is already unlisted is out of its list and counts, so a repeated Unlink does
    // nothing.
    if (!entry.listed) return;
    (entry.previous ? entry.previous->next : block->head) = entry.next;
    (entry.next ? entry.next->previous : block->tail) = entry.previous;
    if (entry.isStatic)
        if (krStaticSlot* slot = StaticSlotOf(entry))
        {
            const size_t index = size_t(slot - block->statics.data());
            block->statics.erase(block->statics.begin() + ptrdiff_t(index));
            // Every slot after it moved up by one.
            BoundStaticRuns(*block, index / krStaticRunLength, SIZE_MAX);
        }
    for (krQuadTreeBlock* b = block; b; b = b->parent)
    {
        --b->totalCount;
        if (!entry.isStatic) --b->dynamicCount;
    }
    entry.next = entry.previous = nullptr;
    entry.listed = false;
}
