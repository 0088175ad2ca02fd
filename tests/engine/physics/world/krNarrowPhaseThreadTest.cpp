/*
 * Checks that narrow-phase collisions between simple shapes and a triangle mesh give the same
 * contacts when two threads run them at once as when they run one after the other. A bumpy terrain
 * mesh is probed by a sphere and a box at three places, and the results are recorded on one thread
 * as references. Two threads then repeat their probes 200 times each and compare exactly, first
 * sharing one mesh and then each using its own.
 */
#include "engine/physics/world/krShapeGeometries.h"
#include "engine/physics/world/krTriMeshGeometry.h"
#include "engine/physics/world/krNarrowPhase.h"
#include "engine/physics/library/krPhysicsLibrary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace
{

// A bumpy grid of triangles (heights 0 to 0.2), so that contacts depend on where
// a shape lies.
krTriMeshData* MakeTerrain()
{
    // A 17 x 17 grid centred on the origin; for example, x = 1, z = 0 gives (7 % 5) * 0.05 = 0.1.
    auto* data = new krTriMeshData;
    constexpr int cells = 16;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            data->GetVertices().push_back(
                {float(x - cells / 2), float((x * 7 + z * 3) % 5) * 0.05f, float(z - cells / 2)});
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x)
        {
            // i is the cell's lower corner, and the row stride is cells + 1 = 17, so each cell
            // splits into two triangles.
            const int32_t i = z * (cells + 1) + x;
            data->GetIndices().push_back({{i, i + cells + 1, i + cells + 2}});
            data->GetIndices().push_back({{i, i + cells + 2, i + 1}});
        }
    data->Build();
    return data;
}

struct Contacts
{
    int count = 0;
    dContactGeom points[32];

    // Positions and normals are compared bytewise and depths exactly, over the first count points
    // only.
    bool operator==(const Contacts& other) const
    {
        if (count != other.count) return false;
        for (int i = 0; i < count; ++i)
            if (std::memcmp(points[i].pos, other.points[i].pos, sizeof(dVector3)) != 0 ||
                std::memcmp(points[i].normal, other.points[i].normal, sizeof(dVector3)) != 0 ||
                points[i].depth != other.points[i].depth)
                return false;
        return true;
    }
};

Contacts Test(krGeometry& shape, krGeometry& mesh)
{
    Contacts result;
    // At most 32 contacts, written with a stride of one dContactGeom each.
    result.count = CollideLibraryPair(shape.GetGeometryHandle(), mesh.GetGeometryHandle(), 32, result.points,
                                      sizeof(dContactGeom));
    return result;
}

// A sphere and a box of one thread, tested at a few places against its mesh.
struct Prober
{
    Prober(krGeometry& target, float shift) : mesh(target), shift(shift)
    {
        box.SetOffset(krVertex::Zero); // a transform around the box takes the lock as well
    }

    std::vector<Contacts> Run()
    {
        // At y = 0.6 the unit sphere reaches down to -0.4, below the highest terrain (0.2).
        static constexpr krVertex places[] = {{0.3f, 0.6f, 0.1f}, {-1.7f, 0.6f, 2.2f}, {2.5f, 0.6f, -1.4f}};
        std::vector<Contacts> results;
        for (const krVertex& place : places)
        {
            const krVertex shifted{place.x + shift, place.y, place.z, 0.0f};
            sphere.SetPosition(shifted);
            box.SetPosition(shifted);
            results.push_back(Test(sphere, mesh));
            results.push_back(Test(box, mesh));
        }
        return results;
    }

    krGeometry& mesh;
    const float shift;
    krSphereGeometry sphere{1.0f};
    static constexpr krVertex boxHalfExtents{1.0f, 0.8f, 1.2f};
    krBoxGeometry box{boxHalfExtents};
};

// Both threads test again and again, and each must get what it gets alone.
void ExpectSameResultsOnTwoThreads(krGeometry& firstMesh, krGeometry& secondMesh)
{
    // The second prober is shifted by 0.35 in x, so the two threads query different spots.
    Prober probers[2] = {Prober(firstMesh, 0.0f), Prober(secondMesh, 0.35f)};
    // The reference results are computed on this thread, one prober after the other.
    std::vector<Contacts> alone[2] = {probers[0].Run(), probers[1].Run()};
    for (const auto& results : alone)
        for (const Contacts& contacts : results)
            ASSERT_GT(contacts.count, 0);

    std::atomic<int> ready{0};
    std::atomic<int> mismatches{0};
    auto run = [&](int i)
    {
        // Each worker calls PreparePhysicsThread before its first collision call.
        PreparePhysicsThread();
        ++ready;
        // Spins until both threads are ready, so that their rounds overlap.
        while (ready < 2)
        {
        }
        for (int round = 0; round < 200; ++round)
            if (probers[i].Run() != alone[i]) ++mismatches;
    };
    std::thread first(run, 0);
    std::thread second(run, 1);
    first.join();
    second.join();
    EXPECT_EQ(mismatches, 0);
}

TEST(NarrowPhaseThreads, TwoThreadsAgainstOneMeshGetWhatTheyGetOneAfterTheOther)
{
    krTriMeshGeometry terrain(MakeTerrain());
    --terrain.GetData()->referenceCount;
    ExpectSameResultsOnTwoThreads(terrain, terrain);
}

TEST(NarrowPhaseThreads, TwoThreadsAgainstTwoMeshesGetWhatTheyGetOneAfterTheOther)
{
    krTriMeshGeometry first(MakeTerrain());
    krTriMeshGeometry second(MakeTerrain());
    --first.GetData()->referenceCount;
    --second.GetData()->referenceCount;
    ExpectSameResultsOnTwoThreads(first, second);
}

} // namespace
