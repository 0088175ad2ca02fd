#include "engine/physics/space/krQuadTreeSpace.h"

#include "engine/physics/krPhysicsGlobals.h"
#include "engine/physics/library/krPhysicsLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace
{

using Pair = std::pair<dGeomID, dGeomID>;

// Library boxes and bodies the tests place by hand; all go with the fixture.
class Boxes
{
public:
    Boxes() : world_((EnsurePhysicsLibrary(), dWorldCreate())) {}
    ~Boxes()
    {
        for (dGeomID geometry : geometries_)
            dGeomDestroy(geometry);
        dWorldDestroy(world_);
    }
    Boxes(const Boxes&) = delete;
    Boxes& operator=(const Boxes&) = delete;

    // A box with the given centre (x, z; y 0) and half sizes.
    dGeomID Make(double x, double z, double halfX, double halfZ, double halfY = 1.0)
    {
        const dGeomID geometry = dCreateBox(nullptr, 2 * halfX, 2 * halfY, 2 * halfZ);
        dGeomSetPosition(geometry, x, 0, z);
        geometries_.push_back(geometry);
        return geometry;
    }
    dBodyID Body() { return dBodyCreate(world_); }

private:
    dWorldID world_;
    std::vector<dGeomID> geometries_;
};

// Collects every pair a pass reports, from whichever thread.
struct PairLog
{
    std::vector<Pair> pairs;

    static void Callback(void* data, dGeomID first, dGeomID second)
    {
        static std::mutex mutex;
        auto* log = static_cast<PairLog*>(data);
        std::lock_guard<std::mutex> lock(mutex);
        log->pairs.emplace_back(first, second);
    }
    // Each pair in a fixed order, sorted; duplicates stay.
    std::vector<Pair> Unordered() const
    {
        std::vector<Pair> result;
        for (const Pair& p : pairs)
            result.push_back(p.first < p.second ? p : Pair{p.second, p.first});
        std::sort(result.begin(), result.end());
        return result;
    }
};

PairLog CollidePairs(krCollisionSpace& space)
{
    PairLog log;
    space.Collide(&log, &PairLog::Callback);
    return log;
}

const krVertex Centre{0, 0, 0};
const krVertex Extents{512, 0, 512};

krQuadTreeSpace MakeSpace(int32_t depth = 8, int32_t workers = 0)
{
    return krQuadTreeSpace(Centre, Extents, depth, workers, workers > 0);
}

TEST(krQuadTreeSpace, PlacesByTheFreshBoxInTheDeepestBlockThatHoldsIt)
{
    Boxes boxes;
    krQuadTreeSpace space = MakeSpace();
    // The deepest blocks of a depth-8 space over 1024 units are 4 units wide.
    const dGeomID small = boxes.Make(1, 1, 0.5, 0.5);
    const dGeomID straddling = boxes.Make(0, 100, 0.5, 0.5); // across the root's middle
    const dGeomID outside = boxes.Make(600, 0, 1, 1);
    const dGeomID huge = boxes.Make(0, 0, 600, 600);
    const dGeomID moved = boxes.Make(0, 0, 0.5, 0.5);
    dGeomSetPosition(moved, 3, 0, 3); // before it is added: the box is read then
    for (dGeomID g : {small, straddling, outside, huge, moved})
        space.Add(g, false);
    EXPECT_EQ(space.GetBlockDepth(small), 8);
    EXPECT_EQ(space.GetBlockDepth(moved), 8);
    EXPECT_EQ(space.GetBlockDepth(straddling), 0);
    EXPECT_EQ(space.GetBlockDepth(outside), 0);
    EXPECT_EQ(space.GetBlockDepth(huge), 0);
    EXPECT_EQ(space.GetBlockDepth(boxes.Make(1, 1, 1, 1)), 0); // not in the space

    // x in [250, 260] crosses the boundary at 256 of depth 2 but lies inside a depth-1 block.
    const dGeomID across = boxes.Make(255, 100, 5, 1);
    space.Add(across, false);
    EXPECT_EQ(space.GetBlockDepth(across), 1);

    // A move is placed at the next pass, not before.
    dGeomSetPosition(small, 0, 0, 1);
    space.Dirty(small);
    EXPECT_EQ(space.GetBlockDepth(small), 8);
    CollidePairs(space);
    EXPECT_EQ(space.GetBlockDepth(small), 0);

    space.Remove(small);
    EXPECT_FALSE(space.Contains(small));
    EXPECT_EQ(space.GetBlockDepth(small), 0);
}

TEST(krQuadTreeSpace, DepthsOutsideTheTreesRangeAreBroughtIntoIt)
{
    Boxes boxes;
    krQuadTreeSpace flat = MakeSpace(-1);
    const dGeomID g = boxes.Make(1, 1, 0.001, 0.001);
    flat.Add(g, false);
    EXPECT_EQ(flat.GetBlockDepth(g), 0);
    krQuadTreeSpace deep = MakeSpace(40);
    deep.Add(g, false);
    EXPECT_EQ(deep.GetBlockDepth(g), krQuadTree::MaxDepth);
}

TEST(krQuadTreeSpace, ReportsEachPairOnceAndKeepsStaticsApart)
{
    Boxes boxes;
    krQuadTreeSpace space = MakeSpace();
    // Overlapping statics of every size, in one block and across levels.
    const dGeomID levelA = boxes.Make(1, 1, 0.5, 0.5);
    const dGeomID levelB = boxes.Make(1.2, 1, 0.5, 0.5);
    const dGeomID levelC = boxes.Make(0, 0, 100, 100);
    for (dGeomID g : {levelA, levelB, levelC})
        space.Add(g, true);
    PairLog none = CollidePairs(space);
    EXPECT_TRUE(none.pairs.empty());
    EXPECT_EQ(CollisionCallCount, 0);

    // A moving geometry added after the statics of its block still meets them all.
    const dGeomID car = boxes.Make(1.1, 1, 0.5, 0.5);
    space.Add(car, false);
    PairLog log = CollidePairs(space);
    std::set<Pair> ordered(log.pairs.begin(), log.pairs.end());
    EXPECT_EQ(ordered, (std::set<Pair>{{car, levelA}, {car, levelB}, {levelC, car}}));
    EXPECT_EQ(log.pairs.size(), 3u);
    // Every geometry that can meet the car has a job, though only the car's and
    // the root static's find anything.
    EXPECT_EQ(CollisionCallCount, 4);
}

TEST(krQuadTreeSpace, LeavesOutDisabledGeometriesSameBodiesAndForeignBits)
{
    Boxes boxes;
    krQuadTreeSpace space = MakeSpace();
    const dGeomID a = boxes.Make(1, 1, 0.5, 0.5);
    const dGeomID b = boxes.Make(1.2, 1, 0.5, 0.5);
    const dGeomID disabled = boxes.Make(1.1, 1, 0.5, 0.5);
    const dGeomID foreign = boxes.Make(1.3, 1, 0.5, 0.5);
    for (dGeomID g : {a, b, disabled, foreign})
        space.Add(g, false);
    dGeomDisable(disabled);
    dGeomSetCategoryBits(foreign, 4);
    dGeomSetCollideBits(foreign, 4);
    dGeomSetCategoryBits(a, 1);
    dGeomSetCollideBits(a, 1);
    dGeomSetCategoryBits(b, 1);
    dGeomSetCollideBits(b, 5); // b wants foreign, foreign does not want b: still a pair
    PairLog log = CollidePairs(space);
    EXPECT_EQ(log.Unordered(), (std::vector<Pair>{std::minmax(a, b), std::minmax(b, foreign)}));
    EXPECT_EQ(CollisionCallCount, 3);
    EXPECT_EQ(space.GetBlockDepth(disabled), 8);

    const dBodyID body = boxes.Body();
    dBodySetPosition(body, 1.1, 0, 1);
    dGeomSetBody(a, body);
    dGeomSetBody(b, body);
    space.Dirty(a);
    space.Dirty(b);
    log = CollidePairs(space);
    EXPECT_EQ(log.Unordered(), (std::vector<Pair>{std::minmax(b, foreign)}));
}

// A probe flying disabled leaves the lists once reported, so no walk passes
// over it, yet it still probes from where it stands; enabled and reported, it
// is back.
TEST(krQuadTreeSpace, ADisabledProbeLeavesTheListsUntilEnabledAgain)
{
    Boxes boxes;
    krQuadTreeSpace space = MakeSpace();
    const dGeomID wall = boxes.Make(1, 1, 0.5, 0.5);
    const dGeomID probe = boxes.Make(1.2, 1, 0.5, 0.5);
    space.Add(wall, true);
    space.Add(probe, false);
    dGeomDisable(probe);
    space.Dirty(probe);
    EXPECT_TRUE(CollidePairs(space).pairs.empty());
    EXPECT_EQ(CollisionCallCount, 0);
    EXPECT_EQ(space.GetBlockDepth(probe), 8);

    PairLog probed;
    space.Collide2(&probed, probe, &PairLog::Callback);
    EXPECT_EQ(probed.pairs, (std::vector<Pair>{{probe, wall}}));

    dGeomEnable(probe);
    space.Dirty(probe);
    EXPECT_EQ(CollidePairs(space).Unordered(), (std::vector<Pair>{std::minmax(wall, probe)}));
    space.Remove(probe);
    EXPECT_FALSE(space.Contains(probe));
}

TEST(krQuadTreeSpace, AProbeMeetsItsBlockItsSubtreeAndTheListsAbove)
{
    Boxes boxes;
    krQuadTreeSpace space = MakeSpace();
    const dGeomID inBlock = boxes.Make(1, 1, 0.5, 0.5);
    const dGeomID above = boxes.Make(0, 0, 10, 10);
    const dGeomID elsewhere = boxes.Make(-300, -300, 0.5, 0.5);
    for (dGeomID g : {inBlock, above, elsewhere})
        space.Add(g, true);

    const dGeomID probe = boxes.Make(1, 1, 1.5, 1.5);
    PairLog outside;
    space.Collide2(&outside, probe, &PairLog::Callback);
    std::set<Pair> expected{{probe, inBlock}, {probe, above}};
    EXPECT_EQ(std::set<Pair>(outside.pairs.begin(), outside.pairs.end()), expected);

    // A body-less geometry of the space meets itself.
    PairLog member;
    space.Collide2(&member, inBlock, &PairLog::Callback);
    EXPECT_EQ(std::set<Pair>(member.pairs.begin(), member.pairs.end()),
              (std::set<Pair>{{inBlock, inBlock}, {inBlock, above}}));
}

// Subtrees and lists whose bits cannot pair are skipped; bits gained after a
// geometry was placed count from the pass after it is reported.
TEST(krQuadTreeSpace, BitsGainedAfterPlacingCountOnceReported)
{
    Boxes boxes;
    krQuadTreeSpace space = MakeSpace();
    const dGeomID level = boxes.Make(1, 1, 0.5, 0.5);
    const dGeomID crossing = boxes.Make(0, 0, 10, 10); // in a list high above
    const dGeomID mover = boxes.Make(1.2, 1, 0.5, 0.5);
    for (dGeomID g : {level, crossing})
    {
        dGeomSetCategoryBits(g, 1);
        dGeomSetCollideBits(g, 0);
    }
    dGeomSetCategoryBits(mover, 2);
    dGeomSetCollideBits(mover, 2);
    space.Add(level, true);
    space.Add(crossing, true);
    space.Add(mover, false);

    const dGeomID probe = boxes.Make(1, 1, 1.5, 1.5);
    dGeomSetCategoryBits(probe, 4);
    dGeomSetCollideBits(probe, 2);
    PairLog probed;
    space.Collide2(&probed, probe, &PairLog::Callback);
    EXPECT_EQ(probed.pairs, (std::vector<Pair>{{probe, mover}}));
    EXPECT_TRUE(CollidePairs(space).pairs.empty());

    dGeomSetCollideBits(mover, 3);
    space.Dirty(mover);
    dGeomSetCollideBits(probe, 1);
    EXPECT_EQ(CollidePairs(space).Unordered(),
              (std::vector<Pair>{std::minmax(level, mover), std::minmax(crossing, mover)}));
    probed.pairs.clear();
    space.Collide2(&probed, probe, &PairLog::Callback);
    EXPECT_EQ(std::set<Pair>(probed.pairs.begin(), probed.pairs.end()),
              (std::set<Pair>{{probe, level}, {probe, crossing}}));
    // A static moved within its block is still met where it went.
    dGeomSetPosition(level, 1.4, 5, 1.4);
    space.Dirty(level);
    dGeomSetPosition(probe, 1.4, 5, 1.4);
    probed.pairs.clear();
    space.Collide2(&probed, probe, &PairLog::Callback);
    EXPECT_EQ(probed.pairs, (std::vector<Pair>{{probe, level}}));
}
TEST(krQuadTreeSpace, WorkerCountFollowsTheFlagAndTheProcessors)
{
    struct Case
    {
        uint8_t flag;
        int32_t processors;
        int32_t workers;
    };
    for (const Case& c : {Case{0, 8, 0}, Case{1, 1, 0}, Case{1, 2, 1}, Case{1, 8, 7}, Case{1, 16, 7}})
    {
        MulticorePhysicsFlag = c.flag;
        krQuadTreeSpace::SetProcessorCountForTests(c.processors);
        auto space = krQuadTreeSpace::Create(Centre, Extents, 2);
        auto& quadTree = static_cast<krQuadTreeSpace&>(*space);
        EXPECT_EQ(quadTree.WorkerCount(), c.workers) << int(c.flag) << " " << c.processors;
        EXPECT_EQ(quadTree.IsMulticore(), c.flag != 0);
    }
    MulticorePhysicsFlag = 0;
    krQuadTreeSpace::SetProcessorCountForTests(0);
}

// Seeded random boxes, some static, some disabled, some sharing bodies, in a
// shallow and a deep tree; the space must give exactly the pairs of an O(n^2)
// reference and one job per enabled geometry that can meet anything.
struct RandomScene
{
    struct Item
    {
        dGeomID geometry;
        bool isStatic;
        bool enabled;
        dBodyID body;
    };

    RandomScene(Boxes& boxes, uint32_t seed, int count)
    {
        std::mt19937 random(seed);
        auto uniform = [&random](int lo, int hi)
        { return std::uniform_int_distribution<int>(lo, hi)(random); };
        std::vector<dBodyID> bodies;
        for (int i = 0; i < 8; ++i)
            bodies.push_back(boxes.Body());
        for (int i = 0; i < count; ++i)
        {
            // Eighths and quarters keep every bound exact in float.
            const double half = uniform(1, 40) / 4.0;
            const dGeomID g = boxes.Make(uniform(-4400, 4400) / 8.0, uniform(-4400, 4400) / 8.0, half,
                                         uniform(1, 40) / 4.0, uniform(1, 8) / 4.0);
            dGeomSetPosition(g, uniform(-4400, 4400) / 8.0, uniform(-16, 16) / 8.0,
                             uniform(-4400, 4400) / 8.0);
            Item item{g, uniform(0, 2) == 0, uniform(0, 9) != 0, nullptr};
            if (!item.isStatic && uniform(0, 4) == 0)
            {
                item.body = bodies[size_t(uniform(0, 7))];
                dGeomSetBody(g, item.body);
                dGeomSetPosition(g, uniform(-4400, 4400) / 8.0, 0, uniform(-4400, 4400) / 8.0);
            }
            dGeomSetCategoryBits(g, unsigned(uniform(1, 3)));
            dGeomSetCollideBits(g, uniform(0, 3) == 0 ? 0xFFFFFFFFu : unsigned(uniform(1, 3)));
            if (!item.enabled) dGeomDisable(g);
            items.push_back(item);
        }
    }

    void AddTo(krCollisionSpace& space) const
    {
        for (const Item& item : items)
            space.Add(item.geometry, item.isStatic);
    }

    std::vector<Pair> ReferencePairs() const
    {
        std::vector<Pair> pairs;
        for (size_t i = 0; i < items.size(); ++i)
            for (size_t j = i + 1; j < items.size(); ++j)
            {
                const Item& a = items[i];
                const Item& b = items[j];
                if (!a.enabled || !b.enabled || (a.isStatic && b.isStatic)) continue;
                if (a.body && a.body == dGeomGetBody(b.geometry)) continue;
                if ((dGeomGetCategoryBits(a.geometry) & dGeomGetCollideBits(b.geometry)) == 0 &&
                    (dGeomGetCategoryBits(b.geometry) & dGeomGetCollideBits(a.geometry)) == 0)
                    continue;
                dReal p[6];
                dReal q[6];
                dGeomGetAABB(a.geometry, p);
                dGeomGetAABB(b.geometry, q);
                bool meet = true;
                for (int axis = 0; axis < 3; ++axis)
                    meet = meet && p[2 * axis] <= q[2 * axis + 1] && q[2 * axis] <= p[2 * axis + 1];
                if (meet) pairs.push_back(std::minmax(a.geometry, b.geometry));
            }
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    }

    // Blocks named by (depth, column, row) of a tree over Extents, found from the
    // boxes alone; a geometry gets a job when it is enabled, its block is the root
    // or holds more than one geometry, and it is not static or its block has a
    // non-static geometry somewhere below. Disabled geometries reported moved
    // have left the counts.
    int32_t ReferenceJobs(int32_t depth, bool disabledReported = false) const
    {
        using Block = std::tuple<int, int, int>;
        std::map<Block, std::pair<int, int>> counts; // total, non-static
        std::vector<Block> home;
        for (const Item& item : items)
        {
            dReal box[6];
            dGeomGetAABB(item.geometry, box);
            Block found{0, 0, 0};
            for (int d = depth; d > 0; --d)
            {
                const double size = 2 * Extents.x / double(1 << d);
                const int column = int(std::floor((box[0] + Extents.x) / size));
                const int row = int(std::floor((box[4] + Extents.z) / size));
                const double low = -Extents.x + column * size;
                const double lowZ = -Extents.z + row * size;
                if (column >= 0 && row >= 0 && column < (1 << d) && row < (1 << d) && box[1] <= low + size &&
                    box[5] <= lowZ + size)
                {
                    found = {d, column, row};
                    break;
                }
            }
            home.push_back(found);
            if (disabledReported && !item.enabled) continue;
            for (auto [d, column, row] = found; d >= 0; --d, column /= 2, row /= 2)
            {
                ++counts[{d, column, row}].first;
                if (!item.isStatic) ++counts[{d, column, row}].second;
            }
        }
        int32_t jobs = 0;
        for (size_t i = 0; i < items.size(); ++i)
        {
            const auto& [total, dynamic] = counts[home[i]];
            const bool root = std::get<0>(home[i]) == 0;
            if (items[i].enabled && (root || total > 1) && (!items[i].isStatic || dynamic > 0)) ++jobs;
        }
        return jobs;
    }

    std::vector<Item> items;
};

// Forces the worker count through the processor count, as a machine would.
std::unique_ptr<krCollisionSpace> MakeThreadedSpace(int32_t workers, int32_t depth)
{
    MulticorePhysicsFlag = workers > 0 ? 1 : 0;
    krQuadTreeSpace::SetProcessorCountForTests(workers + 1);
    auto space = krQuadTreeSpace::Create(Centre, Extents, depth);
    MulticorePhysicsFlag = 0;
    krQuadTreeSpace::SetProcessorCountForTests(0);
    return space;
}

TEST(krQuadTreeSpaceThreads, GivesTheReferencePairsAndJobsWithAnyWorkerCount)
{
    Boxes boxes;
    const RandomScene scene(boxes, 2024, 1500);
    const std::vector<Pair> expected = scene.ReferencePairs();
    ASSERT_GT(expected.size(), 100u);
    for (int32_t depth : {3, 8})
    {
        const int32_t jobs = scene.ReferenceJobs(depth);
        for (int32_t workers : {0, 1, 3, 7})
        {
            auto space = MakeThreadedSpace(workers, depth);
            ASSERT_EQ(static_cast<krQuadTreeSpace&>(*space).WorkerCount(), workers);
            scene.AddTo(*space);
            for (int pass = 0; pass < 3; ++pass)
            {
                const PairLog log = CollidePairs(*space);
                EXPECT_EQ(log.Unordered(), expected) << "depth " << depth << ", " << workers << " workers";
                EXPECT_EQ(CollisionCallCount, jobs) << "depth " << depth << ", " << workers << " workers";
            }
        }
    }
}

TEST(krQuadTreeSpaceThreads, MovesReportedFromEveryThreadAreListedOnce)
{
    Boxes boxes;
    RandomScene scene(boxes, 7, 400);
    auto space = MakeThreadedSpace(3, 6);
    scene.AddTo(*space);
    // Every pair reports both geometries moved; a callback may move geometries.
    struct Mover
    {
        krCollisionSpace* space;
        std::atomic<int> calls{0};
        static void Callback(void* data, dGeomID first, dGeomID second)
        {
            auto* mover = static_cast<Mover*>(data);
            ++mover->calls;
            mover->space->Dirty(first);
            mover->space->Dirty(second);
        }
    } mover{space.get()};
    space->Collide(&mover, &Mover::Callback);
    ASSERT_GT(mover.calls.load(), 0);
    // Now move everything far along x and remove half: what stays is placed anew.
    for (size_t i = 0; i < scene.items.size(); ++i)
    {
        const dReal* p = dGeomGetPosition(scene.items[i].geometry);
        if (!scene.items[i].body) dGeomSetPosition(scene.items[i].geometry, p[0] + 3.0, p[1], p[2]);
        space->Dirty(scene.items[i].geometry);
        if (i % 2 == 0) space->Remove(scene.items[i].geometry);
    }
    RandomScene rest = scene;
    rest.items.clear();
    for (size_t i = 1; i < scene.items.size(); i += 2)
        rest.items.push_back(scene.items[i]);
    const PairLog log = CollidePairs(*space);
    EXPECT_EQ(log.Unordered(), rest.ReferencePairs());
    EXPECT_EQ(CollisionCallCount, rest.ReferenceJobs(6, true));
}

} // namespace

// A list's statics are met in list order after removals, moves within the
// block and a disabled one leaving, and only those whose boxes meet the probe.
TEST(krQuadTreeSpace, AListsStaticsAreMetInOrderAfterChanges)
{
    Boxes boxes;
    krQuadTreeSpace space = MakeSpace();
    // Each crosses the root's centre lines, so all share the root's list.
    std::vector<dGeomID> statics;
    for (int i = 0; i < 8; ++i)
    {
        statics.push_back(boxes.Make(double(i), 0, 2, 2));
        space.Add(statics.back(), true);
    }
    space.Remove(statics[2]);
    dGeomSetPosition(statics[5], 0, 40, 0); // still crossing, but out of the probe's reach
    space.Dirty(statics[5]);
    dGeomDisable(statics[6]);
    space.Dirty(statics[6]);
    const dGeomID late = boxes.Make(-1, 0, 2, 2);
    space.Add(late, true);

    const dGeomID probe = boxes.Make(3, 0, 8, 8);
    PairLog probed;
    space.Collide2(&probed, probe, &PairLog::Callback);
    std::vector<Pair> expected;
    for (int i : {0, 1, 3, 4, 7})
        expected.emplace_back(probe, statics[size_t(i)]);
    expected.emplace_back(probe, late);
    EXPECT_EQ(probed.pairs, expected);

    // Enabled again, the disabled one stands last.
    dGeomEnable(statics[6]);
    space.Dirty(statics[6]);
    probed.pairs.clear();
    space.Collide2(&probed, probe, &PairLog::Callback);
    expected.emplace_back(probe, statics[6]);
    EXPECT_EQ(probed.pairs, expected);
}

// A crowded list is walked by runs of slots: removals shift slots into other
// runs and a move changes a run's bounds, yet a probe at each static still
// meets exactly the statics its box meets, in list order.
TEST(krQuadTreeSpace, ACrowdedListsRunsFollowRemovalsAndMoves)
{
    Boxes boxes;
    krQuadTreeSpace space = MakeSpace();
    // Each crosses the root's centre line z = 0, so all share the root's list.
    std::vector<dGeomID> listed;
    for (int i = 0; i < 50; ++i)
    {
        listed.push_back(boxes.Make(-400.0 + 16.0 * i, 0, 2, 2));
        space.Add(listed.back(), true);
    }
    for (int i : {20, 3})
    {
        space.Remove(listed[size_t(i)]);
        listed.erase(listed.begin() + i);
    }
    dGeomSetPosition(listed[40], -320, 0, 0);
    space.Dirty(listed[40]);
    const auto meet = [](dGeomID a, dGeomID b)
    {
        dReal p[6], q[6];
        dGeomGetAABB(a, p);
        dGeomGetAABB(b, q);
        return p[0] <= q[1] && q[0] <= p[1] && p[2] <= q[3] && q[2] <= p[3] && p[4] <= q[5] && q[4] <= p[5];
    };
    for (dGeomID target : std::vector<dGeomID>(listed))
    {
        const dReal* at = dGeomGetPosition(target);
        const dGeomID probe = boxes.Make(at[0], 0, 3, 3);
        PairLog probed;
        space.Collide2(&probed, probe, &PairLog::Callback);
        std::vector<Pair> expected;
        for (dGeomID geometry : listed)
            if (meet(probe, geometry)) expected.emplace_back(probe, geometry);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(probed.pairs, expected) << "probe at x " << at[0];
    }
}
