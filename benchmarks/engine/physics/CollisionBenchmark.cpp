// The quad-tree space against the library's hash space on the same geometries,
// the quad-tree pass on more threads against one, and the world step against the
// library's bare quick step of the same world.
#include "benchmarks/support/PairedReporter.h"
#include "engine/physics/library/krPhysicsLibrary.h"
#include "engine/physics/space/krQuadTreeSpace.h"
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krJointKinds.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "engine/physics/world/krShapeGeometries.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

// Boxes and spheres spread over a square that keeps a few neighbours each; a
// third of them static level pieces.
struct Scene
{
    // Seed 5 makes the geometry set the same for a given count, so both spaces of a pair see
    // identical input. The side is 3 * sqrt(count): 10000 geometries give side 300 and half 150,
    // about nine square units each. Geometries are made in no space and placed at heights 0 to 2.
    explicit Scene(int count)
    {
        // The library has to be set up before the first dCreate call.
        EnsurePhysicsLibrary();
        std::mt19937 random(5);
        const float side = std::sqrt(float(count)) * 3.0f;
        half = side / 2;
        auto uniform = [&random](float lo, float hi)
        { return std::uniform_real_distribution<float>(lo, hi)(random); };
        for (int i = 0; i < count; ++i)
        {
            const dGeomID geometry =
                i % 2 ? dCreateBox(nullptr, uniform(0.5f, 3), uniform(0.5f, 2), uniform(0.5f, 3))
                      : dCreateSphere(nullptr, uniform(0.3f, 1.5f));
            dGeomSetPosition(geometry, uniform(-half, half), uniform(0, 2), uniform(-half, half));
            geometries.push_back(geometry);
            // Every third index is static, 334 of 1000, and statics mix spheres and boxes because
            // odd indices are boxes.
            isStatic.push_back(i % 3 == 0);
        }
    }
    // Destroys the geometries, so any space still holding them must be destroyed or emptied first.
    ~Scene()
    {
        for (dGeomID geometry : geometries)
            dGeomDestroy(geometry);
    }

    float half = 0;
    std::vector<dGeomID> geometries;
    std::vector<bool> isStatic;
};

// Atomic because the quad-tree pass may call CountPair from several threads. Relaxed order is
// enough since the total is read only after Collide returns, and exchange(0) reads and resets it
// in one step.
std::atomic<int64_t> s_pairs{0};

// The same cheap near callback for both spaces.
void CountPair(void*, dGeomID, dGeomID)
{
    s_pairs.fetch_add(1, std::memory_order_relaxed);
}

void QuadTreePass(benchmark::State& state, int count, int threads)
{
    // Declared before the space, so the space is destroyed before the geometries it holds.
    const Scene scene(count);
    krQuadTreeSpace space({0, 0, 0}, {scene.half, 0, scene.half}, 8, threads - 1, threads > 1);
    for (size_t i = 0; i < scene.geometries.size(); ++i)
        space.Add(scene.geometries[i], scene.isStatic[i]);
    // An untimed warm-up pass whose count the exchange clears, so the counter below covers timed
    // passes only.
    space.Collide(nullptr, &CountPair);
    if (s_pairs.exchange(0) == 0) return state.SkipWithError("the space found no pair");
    for (auto _ : state)
        space.Collide(nullptr, &CountPair);
    // The average number of pairs per timed pass.
    state.counters["pairs"] = double(s_pairs.exchange(0)) / double(state.iterations());
}

void HashSpacePass(benchmark::State& state, int count)
{
    const Scene scene(count);
    const dSpaceID space = dHashSpaceCreate(nullptr);
    // Cleanup 0 keeps dSpaceDestroy from destroying the Scene's geometries, which the Scene
    // destroys itself.
    dSpaceSetCleanup(space, 0);
    for (size_t i = 0; i < scene.geometries.size(); ++i)
    {
        // Statics kept apart by their bits: category 2 meets only category 1.
        dGeomSetCategoryBits(scene.geometries[i], scene.isStatic[i] ? 2 : 1);
        // Two statics (category 2, collide 1) give 2 & 1 = 0 both ways and are skipped. Two
        // dynamics give 1 & 3, which is non-zero. Static against dynamic gives 2 & 3, which is
        // also non-zero.
        dGeomSetCollideBits(scene.geometries[i], scene.isStatic[i] ? 1 : 3);
        dSpaceAdd(space, scene.geometries[i]);
    }
    dSpaceCollide(space, nullptr, &CountPair);
    const bool paired = s_pairs.exchange(0) > 0;
    for (auto _ : state)
    {
        // Breaking out rather than returning lets the geometries be removed and the space
        // destroyed below before the error is set.
        if (!paired) break;
        dSpaceCollide(space, nullptr, &CountPair);
    }
    // When no pair was found the loop may count no iteration, and the max keeps the division off
    // zero.
    state.counters["pairs"] = double(s_pairs.exchange(0)) / double(std::max<int64_t>(state.iterations(), 1));
    for (dGeomID geometry : scene.geometries)
        dSpaceRemove(space, geometry);
    dSpaceDestroy(space);
    if (!paired) state.SkipWithError("the hash space found no pair");
}

// 1000 boxes in 100 stacks of 10, each stack a chain of ball joints standing on
// the static world, every box in the world's space.
struct Stacks
{
    // Box k of stack s sits at x = (s % 10) * 6 - 30, z = (s / 10) * 6 - 30 and height 0.5 + k: s
    // = 23, k = 4 gives (-12, 4.5, -18). Each joint is made before its body is pushed, so
    // bodies.back() is still the box below, and k = 0 passes null. The anchor is the box's bottom
    // face.
    Stacks()
    {
        const krVertex bounds[2] = {{0, 0, 0}, {128, 0, 128}};
        world.CreateSpace(bounds, 8);
        world.SetGravity({0, -9.81f, 0});
        for (int s = 0; s < 100; ++s)
            for (int k = 0; k < 10; ++k)
            {
                const krVertex place{float(s % 10) * 6 - 30, 0.5f + float(k), float(s / 10) * 6 - 30};
                auto box = std::make_unique<krBoxGeometry>(krVertex{0.5f, 0.5f, 0.5f});
                auto body = std::make_unique<krBody>(&world);
                body->SetGeometry(box.get());
                body->SetBoxInertia({0.5f, 0.5f, 0.5f});
                body->SetPosition(place);
                // A small spin so the first step changes positions.
                body->SetAngularVelocity({0.01f, 0, 0.02f});
                body->Enable();
                world.AddGeometry(box.get());
                auto joint = std::make_unique<krBallJoint>(&world);
                joint->SetBodies(body.get(), k == 0 ? nullptr : bodies.back().get());
                joint->Attach();
                joint->SetAnchor({place.x, place.y - 0.5f, place.z});
                boxes.push_back(std::move(box));
                bodies.push_back(std::move(body));
                joints.push_back(std::move(joint));
            }
    }
    // Joints go before the bodies they join, and each box leaves the world before the boxes vector
    // frees it during member destruction.
    ~Stacks()
    {
        joints.clear();
        bodies.clear();
        for (auto& box : boxes)
            world.RemoveGeometry(box.get());
    }
    // Stacks that came to rest take part again.
    void Wake()
    {
        // Called on every timed step, so both paired runs step all 1000 bodies.
        for (auto& body : bodies)
            body->Enable();
    }

    krPhysicsWorld world;
    std::vector<std::unique_ptr<krBoxGeometry>> boxes;
    std::vector<std::unique_ptr<krBody>> bodies;
    std::vector<std::unique_ptr<krJoint>> joints;
};

// Every box has its body in the world: a step moves the stacks.
bool Stacked(Stacks& stacks)
{
    // Takes one step and compares the top box of the last stack; a change in any of x, y or z
    // counts. The world is left one step ahead.
    const krVertex before = stacks.bodies.back()->GetPosition();
    stacks.world.Step(1.0f / 60);
    const krVertex after = stacks.bodies.back()->GetPosition();
    return stacks.bodies.size() == 1000 &&
           (before.x != after.x || before.y != after.y || before.z != after.z);
}

void WorldStep(benchmark::State& state)
{
    Stacks stacks;
    if (!Stacked(stacks)) return state.SkipWithError("the stacks do not move");
    for (auto _ : state)
    {
        stacks.Wake();
        stacks.world.Step(1.0f / 60);
    }
}

void BareQuickStep(benchmark::State& state)
{
    Stacks stacks;
    if (!Stacked(stacks)) return state.SkipWithError("the stacks do not move");
    // Drives the world's ODE world straight through dWorldQuickStep with 30 iterations, bypassing
    // krPhysicsWorld::Step.
    dWorldSetQuickStepNumIterations(stacks.world.odeWorld, 30);
    for (auto _ : state)
    {
        stacks.Wake();
        dWorldQuickStep(stacks.world.odeWorld, 1.0f / 60);
    }
}

// Runs during static initialisation, before main.
const bool kRegistered = []
{
    for (int count : {1000, 10000, 50000})
    {
        const std::string name = "CollidePass/" + std::to_string(count) + "_geometries";
        // Uses real time because the benchmark's CPU time covers only the calling thread, which
        // would leave out the quad tree's worker threads.
        benchmark::RegisterBenchmark((name + "/ours").c_str(), QuadTreePass, count, 4)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((name + "/baseline").c_str(), HashSpacePass, count)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    for (int threads : {2, 3, 4})
    {
        const std::string name = "QuadTreeThreads/10000_geometries/" + std::to_string(threads) + "_threads";
        benchmark::RegisterBenchmark((name + "/ours").c_str(), QuadTreePass, 10000, threads)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        // Each thread count registers its own one-thread run, so every ours/baseline pair has both
        // halves.
        benchmark::RegisterBenchmark((name + "/baseline").c_str(), QuadTreePass, 10000, 1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("WorldStep/1000_bodies_in_100_stacks/ours", WorldStep)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WorldStep/1000_bodies_in_100_stacks/baseline", BareQuickStep)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace

RUVEX_BENCHMARK_MAIN();
