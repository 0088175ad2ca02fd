#pragma once
// The fixed tree of a quad-tree collision space: blocks that halve their parent
// in x and in z, down to a given depth (y plays no part), each holding a list of
// geometries and the counts of its whole subtree.
//
// A geometry lives in the deepest block whose rectangle holds the x-z extent of
// its box, or in the root when none does. In every list the non-static
// geometries stand ahead of the static ones: a static geometry's walk of its own
// list stops at the next static geometry.
#include "engine/core/math/krVertex.h"

#include <array>
#include <atomic>
#include <cfloat>
#include <cstdint>
#include <ode/ode.h>
#include <vector>

struct krQuadTreeBlock;

// Category and collide bits gathered from geometries: every bit any of them has
// had since it was placed, so a set that cannot pair with a query's bits holds
// no geometry that could (bits change through the space's dirty list).
struct krBitMasks
{
    unsigned long category = 0;
    unsigned long collide = 0;

    bool MayPair(const krBitMasks& other) const
    {
        return (category & other.collide) != 0 || (other.category & collide) != 0;
    }
    bool Covers(const krBitMasks& other) const
    {
        return (category | other.category) == category && (collide | other.collide) == collide;
    }
    void Add(const krBitMasks& other)
    {
        category |= other.category;
        collide |= other.collide;
    }
};

// A geometry's record in the space. The box is the library's bounding box
// rounded outwards to floats: min x, max x, min y, max y, min z, max z.
struct krSpaceEntry
{
    dGeomID geometry = nullptr;
    krQuadTreeBlock* block = nullptr;
    krSpaceEntry* next = nullptr;
    krSpaceEntry* previous = nullptr;
    float box[6] = {};
    bool isStatic = false;
    // In its block's list and counts. A disabled geometry leaves them (block
    // still names where it would stand): nothing can pair with it.
    bool listed = false;
    // On the dirty list: a geometry is listed once, whichever threads move it.
    std::atomic<bool> dirty{false};
    krBitMasks bits;
};

// A static geometry of a block's list as walks read it: its box and bits copied
// side by side, so that a walk scans memory in a row rather than the entries.
struct krStaticSlot
{
    float box[6];
    krBitMasks bits;
    krSpaceEntry* entry;
};

// Slots per run: a walk tests a run's bounds before its slots.
constexpr size_t krStaticRunLength = 16;

struct krQuadTreeBlock
{
    float lowX = 0;
    float highX = 0;
    float lowZ = 0;
    float highZ = 0;
    krSpaceEntry* head = nullptr;
    krSpaceEntry* tail = nullptr;
    // Of this block and every block below it. 32-bit: no space is too full to count.
    uint32_t dynamicCount = 0;
    uint32_t totalCount = 0;
    krQuadTreeBlock* parent = nullptr;
    // The first of four neighbours; null in the deepest level.
    krQuadTreeBlock* children = nullptr;
    int32_t depth = 0;
    // Of the geometries placed in this block's list, and in it or below.
    krBitMasks listBits;
    krBitMasks subtreeBits;
    // The statics of the list, in list order, with their current boxes and bits,
    // and every bit they have had since placed.
    std::vector<krStaticSlot> statics;
    krBitMasks staticBits;
    // Holds the box of every static geometry placed in the list (empty at first).
    float staticBounds[6] = {FLT_MAX, -FLT_MAX, FLT_MAX, -FLT_MAX, FLT_MAX, -FLT_MAX};
    // The bounds of each run of krStaticRunLength slots, in order, kept with the
    // slots: a small probe skips most of a crowded block's statics by these.
    std::vector<std::array<float, 6>> staticRunBounds;

    // The box's x-z extent lies inside the rectangle (edges included). A box with
    // a NaN is inside nothing.
    bool Holds(const float* box) const
    {
        return box[0] >= lowX && box[1] <= highX && box[4] >= lowZ && box[5] <= highZ;
    }
    // The box's x-z extent meets the rectangle (touching counts).
    bool Meets(const float* box) const
    {
        return box[0] <= highX && lowX <= box[1] && box[4] <= highZ && lowZ <= box[5];
    }
};

class krQuadTree
{
public:
    // center and extents (half sizes) of the root in x and z; depth 0 is the root
    // alone. A depth outside 0 to MaxDepth is brought into it with a console line.
    krQuadTree(const krVertex& center, const krVertex& extents, int32_t depth);
    krQuadTree(const krQuadTree&) = delete;
    krQuadTree& operator=(const krQuadTree&) = delete;

    static constexpr int32_t MaxDepth = 9;

    krQuadTreeBlock& Root() { return blocks_.front(); }
    size_t BlockCount() const { return blocks_.size(); }

    // The block for the box, searched from start: up while start does not hold
    // it, then down to the first child (in index order) that does, repeatedly.
    krQuadTreeBlock& FindBlock(const float* box, krQuadTreeBlock& start);

    // Into the block's list (non-static at the front, static at the back) and its
    // counts up to the root.
    void Insert(krSpaceEntry& entry, krQuadTreeBlock& block);
    // Out of its block's list and counts; block is kept.
    void Unlink(krSpaceEntry& entry);
    // Takes the geometry's current bits as its own and adds them to its block's
    // and those above, and a static one's box to its block's static bounds and
    // its slot.
    static void NotePlacement(krSpaceEntry& entry);

private:
    // The slot of a listed static in its block; null for any other.
    static krStaticSlot* StaticSlotOf(const krSpaceEntry& entry);
    // Sizes the block's run bounds to its slots and bounds the runs first..last
    // (clamped to the runs there are) again from their slots.
    static void BoundStaticRuns(krQuadTreeBlock& block, size_t first, size_t last);

    struct Rectangle
    {
        float centerX;
        float centerZ;
        float extentX;
        float extentZ;
    };
    void Build(krQuadTreeBlock& block, const Rectangle& rectangle, int32_t levelsBelow, size_t& nextFree);

    std::vector<krQuadTreeBlock> blocks_;
};

// The library's box of a geometry as the space keeps it: every bound rounded
// outwards, so that no pair the library's box would admit is lost.
void ReadSpaceBox(dGeomID geometry, float box[6]);

// Boxes meet on every axis (touching counts); a NaN meets nothing.
// Widens bounds (six floats as a box's) to hold the box; a NaN bound is left
// out, as such a box meets nothing anyway.
inline void GrowBounds(float* bounds, const float* box)
{
    for (int k = 0; k < 6; k += 2)
    {
        if (box[k] < bounds[k]) bounds[k] = box[k];
        if (box[k + 1] > bounds[k + 1]) bounds[k + 1] = box[k + 1];
    }
}

inline bool BoxesMeet(const float* a, const float* b)
{
    return a[0] <= b[1] && b[0] <= a[1] && a[2] <= b[3] && b[2] <= a[3] && a[4] <= b[5] && b[4] <= a[5];
}
