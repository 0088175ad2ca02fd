#pragma once
// The broad phase of a level's physics world: a quad tree over x and z in front
// of the physics library (its geometries stay in no library space).
//
// A pass is cut into jobs, one per enabled geometry that can meet anything,
// which the worker threads and the calling thread take from one shared index.
// Static geometries never meet each other, and subtrees without any non-static
// geometry are skipped whole. A geometry is placed by its box when added, and
// again at the start of the next pass or probe after it is reported moved; one
// found disabled then leaves the lists until it is reported again enabled.
#include "engine/physics/space/krCollisionWorkers.h"
#include "engine/physics/space/krQuadTree.h"
#include "engine/physics/space/krCollisionSpace.h"
#include "platform/os/SpinLock.h"

#include <array>
#include <atomic>
#include <memory>
#include <unordered_map>
#include <vector>

class krQuadTreeSpace final : public krCollisionSpace
{
public:
    // workerCount threads join the calling thread in every pass; multicore marks
    // the space as made in threaded mode (even when no worker could be started).
    krQuadTreeSpace(const krVertex& center, const krVertex& extents, int32_t depth, int32_t workerCount,
                    bool multicore);
    ~krQuadTreeSpace() override;

    // The space of a level: with MulticorePhysicsFlag set, min(processors, 8) - 1
    // workers.
    static std::unique_ptr<krCollisionSpace> Create(const krVertex& center, const krVertex& extents,
                                                    int32_t depth);
    // For tests: the processor count Create uses; 0 returns to the system's.
    static void SetProcessorCountForTests(int32_t count);

    void Add(dGeomID geometry, bool isStatic) override;
    void Remove(dGeomID geometry) override;
    bool Contains(dGeomID geometry) const override;
    void Dirty(dGeomID geometry) override;
    void Collide(void* data, dNearCallback* callback) override;
    void Collide2(void* data, dGeomID geometry, dNearCallback* callback) override;
    int GetBlockDepth(dGeomID geometry) const override;
    bool IsMulticore() const override { return multicore_; }

    int32_t WorkerCount() const { return workers_.Count(); }

private:
    struct Job
    {
        bool isStatic; // the job's geometry is static: it meets non-static ones only
        const krSpaceEntry* geometry;
        const krSpaceEntry* firstCandidate;
        const krQuadTreeBlock* block;
    };

    // A geometry walking the tree with its bits, read once per walk.
    struct Walker
    {
        const krSpaceEntry& entry;
        krBitMasks bits;
    };
    static Walker WalkerOf(const krSpaceEntry& entry);

    void CleanGeoms();
    void BuildJobs(const krQuadTreeBlock& block);
    // The box around the non-static geometries of the block's subtree, for
    // every block that has some; read by BuildJobs only.
    void GatherDynamicBounds(const krQuadTreeBlock& block);
    // Whether the static's box meets the non-static geometries of some child's
    // subtree: the only ones its job could pair it with.
    bool MeetsDynamicsBelow(const krQuadTreeBlock& block, const float* box) const;
    size_t IndexOf(const krQuadTreeBlock& block) const { return size_t(&block - blocks_); }
    static void RunJobs(void* space);
    void RunJob(const Job& job) const;
    // Pairs the geometry with the enabled ones of the list from candidate on; a
    // static walker stops at the first static candidate, any walker when its box
    // misses the statics' bounds.
    void TestList(const Walker& walker, const krSpaceEntry* candidate, bool staticWalker) const;
    // The children of block that the walker may meet, and their subtrees.
    void VisitChildren(const Walker& walker, const krQuadTreeBlock& block, bool staticWalker) const;
    void PairTest(const krSpaceEntry& geometry, const krSpaceEntry& candidate) const;

    krQuadTree tree_;
    std::unordered_map<dGeomID, std::unique_ptr<krSpaceEntry>> entries_;
    os::SpinLock dirtyLock_{os::LockRank::SpaceDirtyList};
    std::vector<krSpaceEntry*> dirty_;
    std::vector<krSpaceEntry*> cleaning_; // the dirty list being worked through
    std::vector<Job> jobs_;
    const krQuadTreeBlock* blocks_; // the tree's first block
    std::vector<std::array<float, 6>> dynamicBounds_;
    // Jobs of statics that could pair with nothing; counted as made.
    int32_t emptyJobs_ = 0;
    std::atomic<int32_t> jobIndex_{0};
    void* data_ = nullptr;
    dNearCallback* callback_ = nullptr;
    const bool multicore_;
    krCollisionWorkers workers_;
};
