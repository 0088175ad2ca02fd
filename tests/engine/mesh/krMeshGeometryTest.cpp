/*
 * Tests how a loaded mesh hands out its triangles through GetGeometry. The call adds vertices and
 * indices to the caller's vectors and welds points that coincide, including points already in the
 * vertex vector. An empty name selects every sub-mesh, and a name selects the matching sub-meshes,
 * each moved by its position and rotation before welding. A batch whose triangles reach outside
 * its vertex range gives no indices.
 */
#include "tests/engine/mesh/MeshTestVideo.h"

namespace
{

using krMeshGeometry = MeshTestBase;

TEST_F(krMeshGeometry, SharedCornersAreWeldedNewestFirst)
{
    auto mesh = Load(u"Square.KRM", SquareMesh());
    std::vector<krVertex> vertices;
    std::vector<int32_t> indices;
    // An empty krString selects everything: the two triangles share two corners, so six indices
    // reach only four vertices.
    mesh->GetGeometry(vertices, indices, krString());
    EXPECT_EQ(vertices.size(), 4u);
    EXPECT_EQ(indices, (std::vector<int32_t>{0, 1, 2, 2, 1, 3}));

    // Points already there take part in the weld.
    std::vector<krVertex> more{{1, 0, 1, 0}};
    std::vector<int32_t> moreIndices;
    // The vertex already in the list is index 0, and the square's last corner welds onto it, so
    // only three vertices are added and the first run's 3 becomes 0 here.
    mesh->GetGeometry(more, moreIndices, krString(u"SQUARE"));
    EXPECT_EQ(more.size(), 4u);
    EXPECT_EQ(moreIndices, (std::vector<int32_t>{1, 2, 3, 3, 2, 0}));
}

TEST_F(krMeshGeometry, SubMeshesArePlacedAndSelectedByName)
{
    meshfile::MeshLayout layout = SquareMesh({"Left", "Right"});
    layout.subMeshes[1].position = {1, 0, 0};
    layout.subMeshes[1].rotation = {0.0f, 0.0f, 0.0f, 1.0f};
    auto mesh = Load(u"Two.KRM", layout);

    std::vector<krVertex> all;
    std::vector<int32_t> allIndices;
    mesh->GetGeometry(all, allIndices, krString());
    EXPECT_EQ(all.size(), 6u); // the shared edge x = 1 welds
    EXPECT_EQ(allIndices.size(), 12u);

    std::vector<krVertex> right;
    std::vector<int32_t> rightIndices;
    // Only Right, moved by its position (1, 0, 0): its first corner lands at x 1 and its last at
    // (2, 0, 1).
    mesh->GetGeometry(right, rightIndices, krString(u"Right"));
    ASSERT_EQ(right.size(), 4u);
    EXPECT_TRUE(NearlyEqual(right[0], {1, 0, 0}));
    EXPECT_TRUE(NearlyEqual(right[3], {2, 0, 1}));

    std::vector<krVertex> none{{9, 9, 9, 0}};
    std::vector<int32_t> noIndices;
    // A name that no sub-mesh has leaves both vectors as they were, including the vertex already
    // present.
    mesh->GetGeometry(none, noIndices, krString(u"Roof"));
    EXPECT_EQ(none.size(), 1u);
    EXPECT_TRUE(noIndices.empty());
}

TEST_F(krMeshGeometry, RepeatedAndOutOfRangeIndices)
{
    meshfile::MeshLayout layout = SquareMesh();
    layout.bufferSets[0].indices = {0, 1, 1, 0, 1, 3};
    // Only vertices 1 to 3 belong to the batch: the first triangle reaches outside.
    layout.geometries[0].groups[0] = {0, 0, 1, 3, 0, 6};
    auto mesh = Load(u"Odd.KRM", layout);
    std::vector<krVertex> vertices;
    std::vector<int32_t> indices;
    mesh->GetGeometry(vertices, indices, krString());
    // The out-of-range triangle empties the whole result, not just that triangle.
    EXPECT_TRUE(indices.empty());

    layout.bufferSets[0].indices = {1, 2, 2, 3, 2, 1};
    auto repeated = Load(u"Repeated.KRM", layout);
    // Vertices 1, 2 and 3 are renumbered 0, 1 and 2 in the order they first appear, and a repeated
    // index stays repeated without adding a vertex.
    repeated->GetGeometry(vertices, indices, krString());
    EXPECT_EQ(vertices.size(), 3u);
    EXPECT_EQ(indices, (std::vector<int32_t>{0, 1, 1, 2, 1, 0}));
}

} // namespace
