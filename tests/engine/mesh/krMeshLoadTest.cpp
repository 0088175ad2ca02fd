/*
 * Tests how krMesh objects are built from mesh files through a shared cache. Meshes naming the
 * same file and suffix share one data record with a reference count, cache lookup ignores case,
 * and an entry goes when its last mesh is destroyed. Missing files give an empty, uncached mesh,
 * while rejected files are cached so they are read only once. The remaining cases, on meshes made
 * by the fixture's Load helper, cover cloned material levels, bounds, clones, case-blind sub-mesh
 * lookup, level forcing, parent changes and the entity interface.
 */
#include "tests/engine/mesh/MeshTestVideo.h"

namespace
{

using krMeshLoad = MeshTestBase;

TEST_F(krMeshLoad, MeshesOfOneFileAndSuffixShareOneDataThatGoesWithTheLast)
{
    auto first = Load(u"A.KRM", SquareMesh());
    // A second mesh of the same file takes the cached data instead of reading the file again.
    auto second = std::make_unique<krMesh>(&video, krString(u"A.KRM"), krString(), 1);
    ASSERT_EQ(first->GetData(), second->GetData());
    EXPECT_EQ(first->GetData()->referenceCount, 2);
    EXPECT_EQ(video.shaderNames.size(), 2u); // the device's own, and one read of the file

    // A suffix gives a separate cache entry named by the file name followed by the suffix.
    auto blue = std::make_unique<krMesh>(&video, krString(u"A.KRM"), krString(u"_Blue"), 1);
    EXPECT_NE(blue->GetData(), first->GetData());
    EXPECT_TRUE(blue->GetData()->name.EqualsW(u"A.KRM_Blue"));
    // Lookup ignores case and returns the entry for the name without a suffix.
    EXPECT_EQ(krMeshCache::Find(krString(u"a.krm")), first->GetData());

    // Dropping one of two holders only lowers the count, and the cache empties only once every
    // mesh of both names is gone.
    first.reset();
    EXPECT_EQ(krMeshCache::Entries().size(), 2u);
    EXPECT_EQ(second->GetData()->referenceCount, 1);
    second.reset();
    blue.reset();
    EXPECT_TRUE(krMeshCache::Entries().empty());
}

TEST_F(krMeshLoad, AnUnresolvedNameGivesAnEmptyUncachedMeshWithTheNullMaterial)
{
    krMesh mesh(&video, krString(u"Missing.KRM"), krString(), 1);
    // One console line names the file and one says it was not found.
    EXPECT_EQ(console.Count(u"Missing.KRM"), 1);
    EXPECT_EQ(console.Count(u"not found!"), 1);
    EXPECT_EQ(mesh.GetSubMeshCount(), 0);
    EXPECT_EQ(mesh.FindSubMesh(krString(u"Body")), nullptr);
    EXPECT_TRUE(NearlyEqual(mesh.GetBounds().center, {0.0f, 0.0f, 0.0f}));
    // With no sub-mesh the bounds keep a zero centre and half extents of -1e8.
    EXPECT_TRUE(NearlyEqual(mesh.GetBounds().halfExtents, {-1e8f, -1e8f, -1e8f}));
    // Even this mesh has one material with one level, the krNull.KRS shader.
    ASSERT_EQ(mesh.GetMaterialBlocks().size(), 1u);
    ASSERT_EQ(mesh.GetMaterialBlocks()[0].size(), 1u);
    EXPECT_TRUE(mesh.GetMaterialBlocks()[0][0]->GetName().EqualsW(u"krNull.KRS"));
    EXPECT_TRUE(krMeshCache::Entries().empty());
    EXPECT_EQ(mesh.GetStyleMask(0), 0u);
}

TEST_F(krMeshLoad, ARejectedFileIsCachedAndNotReadAgain)
{
    files.Put(u"Bad.KRM", "KR2");
    krMesh first(&video, krString(u"Bad.KRM"), krString(), 1);
    krMesh second(&video, krString(u"Bad.KRM"), krString(), 1);
    // Two meshes but one rejection line: the second takes the cached, empty data.
    EXPECT_EQ(console.Count(u"Bad.KRM is not a valid mesh"), 1);
    EXPECT_EQ(first.GetData(), second.GetData());
    EXPECT_EQ(first.GetSubMeshCount(), 0);
}

TEST_F(krMeshLoad, EveryMaterialGetsItsLevelsClonedWithTheMeshAsParent)
{
    meshfile::MeshLayout layout = SquareMesh({"A", "B"});
    layout.materials.push_back({"Glass.KRS", {}, {}});
    layout.geometries[0].groups.push_back({0, 1, 0, 4, 3, 3});
    // Three levels per material.
    auto mesh = Load(u"Two.KRM", layout, krString(), 3);

    const auto& blocks = mesh->GetMaterialBlocks();
    ASSERT_EQ(blocks.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        ASSERT_EQ(blocks[i].size(), 3u);
        for (size_t j = 0; j < 3; ++j)
        {
            EXPECT_EQ(blocks[i][j]->GetParent(), mesh.get());
            // Each level is a clone of the matching block in the shared data, with this mesh as
            // its parent.
            EXPECT_EQ(static_cast<MeshTestShader*>(blocks[i][j])->source,
                      mesh->GetData()->materials[i].blocks[j]);
        }
    }
    // Both sub-meshes are over one geometry, with batches of their own that
    // share the mesh's blocks.
    krSubMesh* a = mesh->GetSubMesh(0);
    krSubMesh* b = mesh->GetSubMesh(1);
    ASSERT_EQ(a->batches.size(), 2u);
    EXPECT_NE(&a->batches, &b->batches);
    EXPECT_EQ(a->batches[1].levels, blocks[1]);
    EXPECT_EQ(b->batches[1].levels, blocks[1]);
    // The second group's index range, start 3 and count 3, is copied into the batch.
    EXPECT_EQ(a->batches[1].indexStart, 3);
    EXPECT_EQ(a->batches[1].indexCount, 3);
    EXPECT_EQ(mesh->GetCachedStyle(), -3);
    EXPECT_TRUE(mesh->usePreviousMatrices);
    EXPECT_FALSE(mesh->nodeMode);
}

TEST_F(krMeshLoad, BoundsEncloseEverySubMeshBox)
{
    meshfile::MeshLayout layout = SquareMesh({"A", "B"});
    layout.geometries[0].centre = {0.0f, 0.0f, 0.0f};
    layout.geometries[0].halfExtents = {1.0f, 1.0f, 1.0f};
    layout.subMeshes[1].position = {4.0f, 0.0f, 0.0f};
    auto mesh = Load(u"Boxes.KRM", layout);
    // Boxes of half size 1 at x 0 and x 4 together span x -1 to 5, giving centre 2 and half width
    // 3, while y and z stay at 1.
    EXPECT_TRUE(NearlyEqual(mesh->GetBounds().center, {2.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(NearlyEqual(mesh->GetBounds().halfExtents, {3.0f, 1.0f, 1.0f}));
}

TEST_F(krMeshLoad, ClonesShareTheDataWithFreshState)
{
    auto mesh = Load(u"A.KRM", SquareMesh(), krString(), 3);
    krShaderParams parent;
    mesh->SetParent(&parent);
    // State set on the original that the clone must not inherit: a parent and level 2.
    mesh->GetSubMesh(0)->ForceLod(2);
    std::unique_ptr<krMesh> clone(mesh->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetData(), mesh->GetData());
    EXPECT_EQ(mesh->GetData()->referenceCount, 2);
    // The clone shares the data, which raises the count to 2, but starts at level 0 with no parent
    // and its own level clones.
    EXPECT_EQ(clone->GetSubMesh(0)->batches[0].currentLevel, 0);
    EXPECT_EQ(clone->GetParent(), nullptr);
    EXPECT_TRUE(clone->usePreviousMatrices);
    EXPECT_NE(clone->GetMaterialBlocks()[0][0], mesh->GetMaterialBlocks()[0][0]);
}

TEST_F(krMeshLoad, SubMeshesAreFoundApartFromCase)
{
    auto mesh = Load(u"A.KRM", SquareMesh({"Door", "Wheel", "door"}));
    // FindSubMesh ignores case and returns the first match, while FindSubMeshes returns every
    // match in sub-mesh order.
    EXPECT_EQ(mesh->FindSubMesh(krString(u"DOOR")), mesh->GetSubMesh(0));
    EXPECT_EQ(mesh->FindSubMeshes(krString(u"door")),
              (std::vector<krSubMesh*>{mesh->GetSubMesh(0), mesh->GetSubMesh(2)}));
    EXPECT_EQ(mesh->FindSubMesh(krString(u"Roof")), nullptr);
    EXPECT_TRUE(mesh->FindSubMeshes(krString(u"Roof")).empty());
}

TEST_F(krMeshLoad, ForceLodStopsAtTheLastLevel)
{
    auto mesh = Load(u"A.KRM", SquareMesh(), krString(), 3);
    krSubMesh& sub = *mesh->GetSubMesh(0);
    // With three levels, a level past the end is clamped to the last one, 2.
    sub.ForceLod(7);
    EXPECT_EQ(sub.batches[0].currentLevel, 2);
    sub.ForceLod(0);
    EXPECT_EQ(sub.batches[0].currentLevel, 0);
}

TEST_F(krMeshLoad, ANewParentClearsTheLookupsOfEveryLevel)
{
    auto mesh = Load(u"A.KRM", SquareMesh(), krString(), 2);
    const auto resets = [&]
    {
        int sum = 0;
        for (krShader* block : mesh->GetMaterialBlocks()[0])
            sum += static_cast<MeshTestShader*>(block)->resets;
        return sum;
    };
    krShaderParams parent;
    mesh->SetParent(&parent);
    // A first parent resets each of the two levels once, and setting the same parent again resets
    // nothing more.
    EXPECT_EQ(resets(), 2);
    mesh->SetParent(&parent);
    EXPECT_EQ(resets(), 2);
    EXPECT_EQ(mesh->GetParent(), &parent);
}

TEST_F(krMeshLoad, TheEntityInterfaceSeesRecordsAndPlacement)
{
    meshfile::MeshLayout layout = SquareMesh();
    layout.helpers.push_back({"Wheel_02", {}, {}});
    layout.lights.push_back({});
    layout.lights[0].name = "Lamp";
    layout.subMeshes[0].properties = "ENTITY Door\r";
    auto mesh = Load(u"A.KRM", layout);
    krMeshInterface& entityView = *mesh;
    krString name;
    ASSERT_EQ(entityView.GetHelperCount(), 1);
    entityView.GetHelper(0, name);
    // The helper's name comes back without its trailing _02.
    EXPECT_TRUE(name.EqualsW(u"Wheel"));
    ASSERT_EQ(entityView.GetLightCount(), 1);
    entityView.GetLight(0, name);
    EXPECT_TRUE(name.EqualsW(u"Lamp"));
    EXPECT_EQ(entityView.GetMarkerCount(), 0);
    const krSubMeshPlacement placement = entityView.DescribeSubMesh(entityView.GetSubMesh(0));
    EXPECT_EQ(placement.placement, 1);
    // The ENTITY line of the sub-mesh's property text is read as the key ENTITY with the value
    // Door.
    EXPECT_TRUE(placement.properties->Get(u"ENTITY").GetValue().EqualsW(u"Door"));
}

} // namespace
