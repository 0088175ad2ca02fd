/*
 * Tests krTriMeshGeometry: krTriMeshData shared between geometries by a reference count, triangle
 * vertices read in world space, and box contacts against a two-triangle ground through
 * CollideLibraryPair. It also covers refusing single triangles through a receiver on either
 * geometry, and meshes that cannot collide. Each test built on MakeGround drops the creator's
 * reference, so the mesh holds the last one.
 */
#include "engine/physics/world/krTriMeshGeometry.h"
#include "engine/physics/world/krNarrowPhase.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "tests/engine/physics/krPhysicsTestSupport.h"

#include <gtest/gtest.h>

namespace
{

// Two triangles making the square -10..10 in x and z at y = 0, facing up.
krTriMeshData* MakeGround()
{
    // The caller holds the data's first reference.
    auto* data = new krTriMeshData;
    data->GetVertices() = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    data->GetIndices() = {{{0, 3, 2}}, {{0, 2, 1}}};
    data->Build();
    return data;
}

// Collides the two library geometries into at most 16 contacts laid out at dContactGeom stride; g1
// of each contact is first's handle.
int CollideGeometries(krGeometry& first, krGeometry& second, dContactGeom (&contacts)[16])
{
    return CollideLibraryPair(first.GetGeometryHandle(), second.GetGeometryHandle(), 16, contacts,
                              sizeof(dContactGeom));
}

TEST(krTriMeshGeometry, SharesItsDataByReferenceCount)
{
    {
        // A null data pointer makes the geometry create data of its own, with one reference.
        krTriMeshGeometry own(nullptr);
        ASSERT_NE(own.GetData(), nullptr);
        EXPECT_EQ(own.GetData()->referenceCount, 1);
    }
    krTriMeshData* data = MakeGround();
    {
        krTriMeshGeometry first(data);
        EXPECT_EQ(data->referenceCount, 2);
        {
            // A default-constructed geometry has no library geometry and no vertices until
            // SetData, which adds a reference.
            krTriMeshGeometry second;
            EXPECT_EQ(second.GetGeometryHandle(), nullptr);
            EXPECT_TRUE(second.GetVertices().empty());
            second.SetData(data);
            EXPECT_EQ(data->referenceCount, 3);
            EXPECT_EQ(second.GetVertices().size(), 4u);
            EXPECT_EQ(second.GetIndices().size(), 2u);
        }
        EXPECT_EQ(data->referenceCount, 2);
    }
    EXPECT_EQ(data->referenceCount, 1);
    delete data;
}

TEST(krTriMeshGeometry, TrianglesInWorldSpace)
{
    krTriMeshGeometry mesh(MakeGround());
    --mesh.GetData()->referenceCount;
    mesh.SetPosition({0, 10, 0});
    krVertex a, b, c;
    // Triangle 1 has indices 0, 2, 1, so with the lift of 10 in y, a is (-10,10,-10), b is
    // (10,10,10) and c is (10,10,-10).
    mesh.GetTriangle(1, a, b, c);
    EXPECT_EQ(a.x, -10.0f);
    EXPECT_EQ(a.y, 10.0f);
    EXPECT_EQ(b.x, 10.0f);
    EXPECT_EQ(b.z, 10.0f);
    EXPECT_EQ(c.y, 10.0f);
    EXPECT_EQ(c.z, -10.0f);
}

TEST(krTriMeshGeometry, BoxRestingOnTwoTrianglesThroughThePairEntry)
{
    krTriMeshGeometry ground(MakeGround());
    --ground.GetData()->referenceCount;
    krBoxGeometry box({1, 1, 1});
    // The box reaches 1 below its centre. At y 0.9 its bottom is at -0.1, 0.1 deep in the ground;
    // at 1.5 it is 0.5 clear.
    box.SetPosition({2, 0.9f, 3});
    dContactGeom contacts[16];
    const int count = CollideGeometries(box, ground, contacts);
    ASSERT_GE(count, 1);
    for (int i = 0; i < count; ++i)
    {
        EXPECT_NEAR(contacts[i].depth, 0.1, 1e-4);
        EXPECT_NEAR(contacts[i].normal[1], 1.0, 1e-9); // towards the box
        EXPECT_NEAR(contacts[i].pos[1], -0.1, 1e-4);   // at the sunk corners of the box
        EXPECT_EQ(contacts[i].g1, box.GetGeometryHandle());
        EXPECT_EQ(contacts[i].g2, ground.GetGeometryHandle());
    }
    // Lifted clear of the ground: nothing.
    box.SetPosition({2, 1.5f, 3});
    EXPECT_EQ(CollideGeometries(box, ground, contacts), 0);
}

TEST(krTriMeshGeometry, AReceiverThatRefusesATriangleKeepsItOutForBoth)
{
    krTriMeshGeometry ground(MakeGround());
    --ground.GetData()->referenceCount;
    krBoxGeometry box({1, 1, 1});
    box.SetPosition({0, 0.9f, 0}); // over both triangles
    TriangleReceiver groundReceiver;
    TriangleReceiver boxReceiver;
    ground.receiver = &groundReceiver;
    box.receiver = &boxReceiver;
    // Both receivers record their offers, and each offer names its own geometry and receiver first
    // and the other pair second.
    groundReceiver.record = boxReceiver.record = true;
    dContactGeom contacts[16];
    const int both = CollideGeometries(box, ground, contacts);
    ASSERT_GE(both, 2);
    EXPECT_GE(groundReceiver.offers, 2);
    ASSERT_FALSE(boxReceiver.received.empty());
    const krTriangleContactData& offer = boxReceiver.received.front();
    EXPECT_EQ(offer.geometry, &box);
    EXPECT_EQ(offer.otherGeometry, &ground);
    EXPECT_EQ(offer.receiver, &boxReceiver);
    EXPECT_EQ(offer.otherReceiver, &groundReceiver);
    EXPECT_TRUE(offer.collide);
    EXPECT_EQ(groundReceiver.received.front().geometry, &ground);

    // The ground refuses triangle 0; the box still hears of it.
    groundReceiver.answer = [](krTriangleContactData& o) { o.collide = o.triangle != 0; };
    boxReceiver.received.clear();
    const int one = CollideGeometries(box, ground, contacts);
    // Refusing one triangle lowers the contact count but leaves some contacts, and the refusal
    // does not hide the offer from the box's receiver.
    EXPECT_GT(one, 0);
    EXPECT_LT(one, both);
    bool boxHeardOfZero = false;
    for (const krTriangleContactData& o : boxReceiver.received)
        boxHeardOfZero |= o.triangle == 0;
    EXPECT_TRUE(boxHeardOfZero);

    // Refusing every triangle leaves no contacts.
    groundReceiver.answer = [](krTriangleContactData& o) { o.collide = false; };
    EXPECT_EQ(CollideGeometries(box, ground, contacts), 0);
}

TEST(krTriMeshGeometry, UnbuiltMeshesGiveNoContacts)
{
    krTriMeshGeometry empty(nullptr);
    krBoxGeometry box({1, 1, 1});
    dContactGeom contacts[16];
    // A mesh made from null data is not built, so the pair collides in neither order. A null
    // handle, or a limit of 0 contacts, also gives 0.
    EXPECT_FALSE(empty.IsCollidable());
    EXPECT_EQ(CollideGeometries(box, empty, contacts), 0);
    EXPECT_EQ(CollideGeometries(empty, box, contacts), 0);
    EXPECT_EQ(CollideLibraryPair(box.GetGeometryHandle(), nullptr, 16, contacts, sizeof(dContactGeom)), 0);
    EXPECT_EQ(CollideLibraryPair(box.GetGeometryHandle(), box.GetGeometryHandle(), 0, contacts,
                                 sizeof(dContactGeom)),
              0);
}

} // namespace
