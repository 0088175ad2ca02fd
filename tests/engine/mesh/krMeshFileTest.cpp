/*
 * Checks krMeshData and krMesh on mesh files built by meshfile::WriteMesh and served by
 * MeshTestFiles under the name Test.KRM. ConsoleCapture counts the console lines the reader
 * prints. The first tests read well-formed layouts back: buffers, materials and texture names per
 * level, layout changes by version, helper names, placed boxes, optional trailing sections and
 * index width. The hostile and truncation tests feed broken bytes through Exercise. Exercise loads
 * the bytes, draws them in three passes and reads the geometry back, checking only the console
 * line, the live shader count and the mesh cache.
 */
#include "engine/core/io/krMemoryStream.h"
#include "engine/mesh/krMeshData.h"
#include "engine/video/krVideoBuffers.h"
#include "tests/engine/mesh/MeshTestVideo.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using meshfile::MeshLayout;

class krMeshFile : public ::testing::Test
{
protected:
    // The suffix is appended to the mesh's name, as the "Test.KRM_Red" check below shows, and
    // levels sets how many material blocks each material gets.
    std::unique_ptr<krMeshData> Read(const std::vector<uint8_t>& bytes, int32_t levels = 1,
                                     const krString& suffix = krString())
    {
        files.PutMesh(u"Test.KRM", bytes);
        return std::make_unique<krMeshData>(&video, krString(u"Test.KRM"), suffix, levels);
    }

    MeshTestVideo video;
    MeshTestFiles files;
    ConsoleCapture console{3};
};

TEST_F(krMeshFile, TheExampleIsWrittenInThreeHundredThirtySixBytesAndReadBack)
{
    const std::vector<uint8_t> bytes = meshfile::WriteMesh(meshfile::ExampleMesh());
    // The example has 3 position-only vertices (stride 12) and 3 indices, so 16-bit indices are
    // used.
    ASSERT_EQ(bytes.size(), 336u);
    const auto data = Read(bytes);

    EXPECT_TRUE(data->name.EqualsW(u"Test.KRM"));
    ASSERT_EQ(data->bufferSets.size(), 1u);
    const krMeshBufferSet& set = data->bufferSets[0];
    ASSERT_EQ(set.vertexBuffers.size(), 1u);
    EXPECT_EQ(set.vertexBuffers[0]->Stride, 12);
    EXPECT_EQ(set.vertexBuffers[0]->VertexCount, 3);
    EXPECT_TRUE(set.vertexBuffers[0]->Name.EqualsW(u"Test.KRM"));
    ASSERT_TRUE(set.indexBuffer);
    EXPECT_TRUE(set.indexBuffer->Is16Bit());
    EXPECT_NE(set.format, nullptr);

    ASSERT_EQ(data->materials.size(), 1u);
    EXPECT_TRUE(data->materials[0].name.EqualsW(u"Default.KRS"));
    ASSERT_EQ(data->materials[0].textures.size(), 1u);
    EXPECT_EQ(data->materials[0].blocks.size(), 1u);
    EXPECT_EQ(video.textureNames, std::vector<std::u16string>{u"Body.tga"});

    ASSERT_EQ(data->geometries.size(), 1u);
    ASSERT_EQ(data->geometries[0].groups.size(), 1u);
    const krMeshPrimitiveGroup& group = data->geometries[0].groups[0];
    EXPECT_EQ(group.vertexCount, 3);
    EXPECT_EQ(group.indexCount, 3);

    ASSERT_EQ(data->subMeshDescs.size(), 1u);
    EXPECT_TRUE(NearlyEqual(data->subMeshDescs[0].boxCentre, {1.5f, 2.0f, 3.5f}));
    EXPECT_TRUE(NearlyEqual(data->subMeshDescs[0].boxHalfExtents, {0.5f, 0.0f, 0.5f}));
    ASSERT_EQ(data->helpers.size(), 1u);
    EXPECT_TRUE(data->helpers[0].name.EqualsW(u"Light"));
    EXPECT_TRUE(data->lights.empty());
    EXPECT_TRUE(data->markers.empty());
    EXPECT_EQ(console.Count(u"Test.KRM"), 0);

    // The vertices and indices are in the buffers.
    krVertexBuffer& vertices = *set.vertexBuffers[0];
    // Vertex 1's x is 1.0 and index 2 is 2; the buffers must be locked for reading and unlocked
    // after.
    ASSERT_NE(vertices.Lock({0, 3}, krLockRead), nullptr);
    float x = 0.0f;
    std::memcpy(&x, vertices.Vertex(1), 4);
    vertices.Unlock();
    EXPECT_EQ(x, 1.0f);
    ASSERT_NE(set.indexBuffer->Lock({0, 3}, krLockRead), nullptr);
    EXPECT_EQ(*set.indexBuffer->Index(2), 2u);
    set.indexBuffer->Unlock();
}

TEST_F(krMeshFile, LevelsOfDetailLoadTheirOwnTextureCandidates)
{
    files.Put(u"Body_D2_Red.KRT", "");
    files.Put(u"Body_Red.KRT", "");
    // With no file for the third level, that level falls back to "Body_Red.KRT". Without any .KRT
    // candidates, as in the first test, the file's own "Body.tga" is loaded.
    const auto data = Read(meshfile::WriteMesh(meshfile::ExampleMesh()), 3, krString(u"_Red"));
    EXPECT_TRUE(data->name.EqualsW(u"Test.KRM_Red"));
    EXPECT_EQ(data->materials[0].blocks.size(), 3u);
    EXPECT_EQ(video.textureNames,
              (std::vector<std::u16string>{u"Body_Red.KRT", u"Body_D2_Red.KRT", u"Body_Red.KRT"}));
}

TEST_F(krMeshFile, VersionsDecideTheGeometryLayout)
{
    for (int32_t version : {2, 3, 4})
    {
        MeshLayout layout = meshfile::ExampleMesh();
        layout.version = version;
        layout.geometries.push_back(layout.geometries[0]);
        ConsoleCapture lines(3);
        const auto data = Read(meshfile::WriteMesh(layout));
        ASSERT_EQ(data->geometries.size(), 2u) << version;
        EXPECT_EQ(data->geometries[1].groups.size(), 1u) << version;
        // Version 2 asks for a re-export once for each of the two geometries. The geometry centre
        // is read only from version 4 on, so earlier versions leave it at 0.
        EXPECT_EQ(lines.Count(u"Please re-export Test.KRM"), version == 2 ? 2 : 0);
        const float centre = version >= 4 ? 0.5f : 0.0f;
        EXPECT_EQ(data->geometries[0].boundsCentre.x, centre) << version;
        EXPECT_EQ(data->helpers.size(), 1u) << version;
    }
}

TEST_F(krMeshFile, HelpersLightsMarkersAndPlacedBounds)
{
    MeshLayout layout = meshfile::ExampleMesh();
    layout.helpers = {{"Wheel_12", {}, {}}, {"Exhaust", {}, {}}, {"A1_B2", {}, {}}, {"_07", {}, {}}};
    layout.geometries[0].centre = {1.0f, 0.0f, 0.0f};
    layout.geometries[0].halfExtents = {1.0f, 2.0f, 3.0f};
    layout.subMeshes.push_back(layout.subMeshes[0]);
    layout.subMeshes[1].rotation = {0.0f, 0.0f, 0.7071068f, 0.7071068f};
    meshfile::Light light;
    light.name = "Lamp";
    light.flag = 7;
    layout.lights.push_back(light);
    meshfile::Marker marker;
    marker.name = "Spot";
    marker.flag = 1;
    marker.params[2] = 4.0f;
    marker.params[0] = 9.0f;
    layout.markers.push_back(marker);
    const auto data = Read(meshfile::WriteMesh(layout));

    // Trailing digits are cut from helper names, together with an underscore just before them. So
    // "Wheel_12" becomes "Wheel" and "A1_B2" becomes "A1_B", and "_07" leaves nothing.
    ASSERT_EQ(data->helpers.size(), 4u);
    EXPECT_TRUE(data->helpers[0].name.EqualsW(u"Wheel"));
    EXPECT_TRUE(data->helpers[1].name.EqualsW(u"Exhaust"));
    EXPECT_TRUE(data->helpers[2].name.EqualsW(u"A1_B"));
    EXPECT_TRUE(data->helpers[3].name.IsEmpty());
    ASSERT_EQ(data->subMeshDescs.size(), 2u);
    // Sub-mesh 0 is unturned, so its box is the geometry box (1,0,0) placed at (2,2,3). Sub-mesh
    // 1's quarter turn about z turns that (1,0,0) into (0,1,0), giving (1,3,3), and swaps the x
    // and y half extents to (2,1,3).
    EXPECT_TRUE(NearlyEqual(data->subMeshDescs[0].boxCentre, {2.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(NearlyEqual(data->subMeshDescs[0].boxHalfExtents, {1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(NearlyEqual(data->subMeshDescs[1].boxCentre, {1.0f, 3.0f, 3.0f}));
    EXPECT_TRUE(NearlyEqual(data->subMeshDescs[1].boxHalfExtents, {2.0f, 1.0f, 3.0f}));
    ASSERT_EQ(data->lights.size(), 1u);
    EXPECT_TRUE(data->lights[0].name.EqualsW(u"Lamp"));
    // The written flag 7 reads back as 1. The marker's third parameter 4 reads back as 0.25, while
    // the first keeps 9.
    EXPECT_EQ(data->lights[0].flag, 1);
    EXPECT_EQ(data->lights[0].colour1[3], 1.0f);
    ASSERT_EQ(data->markers.size(), 1u);
    EXPECT_EQ(data->markers[0].params[2], 0.25f);
    EXPECT_EQ(data->markers[0].params[0], 9.0f);
}

TEST_F(krMeshFile, OptionalSectionsFollowTheEndOfTheFile)
{
    MeshLayout layout = meshfile::ExampleMesh();
    layout.lights.resize(1);
    layout.markers.resize(1);
    layout.writeMarkers = false;
    // A file may end after its lights or before them. Either way the rest still loads and no
    // console line is printed.
    EXPECT_EQ(Read(meshfile::WriteMesh(layout))->lights.size(), 1u);
    layout.writeLights = false;
    const auto bare = Read(meshfile::WriteMesh(layout));
    EXPECT_TRUE(bare->lights.empty());
    EXPECT_EQ(bare->helpers.size(), 1u);
    EXPECT_EQ(console.Count(u"Test.KRM"), 0);
}

TEST_F(krMeshFile, ManyVerticesTakeThirtyTwoBitIndices)
{
    for (int32_t side : {256, 257})
    {
        const auto data = Read(meshfile::WriteMesh(meshfile::GridMesh(side)));
        ASSERT_EQ(data->bufferSets.size(), 1u);
        // A side of 256 gives 65536 vertices, which 16-bit indices still cover. A side of 257
        // gives 66049 vertices and needs 32-bit indices.
        EXPECT_EQ(data->bufferSets[0].indexBuffer->Is16Bit(), side * side <= 65536) << side;
    }
}

TEST_F(krMeshFile, ThirtyTwoBitIndicesAreCheckedToo)
{
    int errors = 0;
    for (int32_t bad : {-1, 257 * 257})
    {
        meshfile::MeshLayout layout = meshfile::GridMesh(257);
        // A side of 257 forces 32-bit indices. -1 and 257*257, one past the last vertex, are both
        // out of range.
        layout.bufferSets[0].indices.back() = bad;
        const auto data = Read(meshfile::WriteMesh(layout));
        EXPECT_TRUE(data->bufferSets.empty()) << bad;
        // The console capture belongs to the fixture, so the count grows by one with each bad
        // file.
        EXPECT_EQ(console.Count(u"Reading error in Test.KRM"), ++errors) << bad;
    }
}

// Bad input of every kind: the reader's line, never a crash or a huge
// allocation, and what was read can be bound, drawn and read back.
struct HostileCase
{
    const char* name;
    // Changes a fresh copy of the example layout and returns the bytes to load.
    std::function<std::vector<uint8_t>(MeshLayout&)> make;
    const char16_t* line; // null: any outcome without a crash
};

std::vector<uint8_t> Written(const MeshLayout& layout)
{
    return meshfile::WriteMesh(layout);
}

std::vector<HostileCase> HostileCases()
{
    std::vector<HostileCase> cases = {
        {"nine bytes", [](MeshLayout& s) { return meshfile::Truncated(Written(s), 9); },
         u"is not a valid mesh"},
        {"wrong magic",
         [](MeshLayout& s)
         {
             auto b = Written(s);
             // Overwrites a byte of the file's magic.
             b[2] = 'X';
             return b;
         },
         u"is not a valid mesh"},
        {"kind 4",
         [](MeshLayout& s)
         {
             s.kind = 4;
             return Written(s);
         },
         u"Test.KRM is not a mesh"},
        {"vertex bytes above 2^31",
         [](MeshLayout& s)
         {
             // 0x10000000 vertices of 16 bytes come to 2^32 bytes, which the reader must refuse
             // before allocating anything.
             s.bufferSets[0].vertexCount = 0x10000000;
             s.bufferSets[0].streams[0].stride = 16;
             return Written(s);
         },
         u"Reading error in Test.KRM"},
        {"group buffer set 3 of 1",
         [](MeshLayout& s)
         {
             s.geometries[0].groups[0].bufferSet = 3;
             return Written(s);
         },
         u"Reading error in Test.KRM"},
        {"group buffer set 1 of 1",
         [](MeshLayout& s)
         {
             // Set 1 is one past the single set, the smallest index that is out of range.
             s.geometries[0].groups[0].bufferSet = 1;
             return Written(s);
         },
         u"Reading error in Test.KRM"},
        {"group material 1 of 1",
         [](MeshLayout& s)
         {
             s.geometries[0].groups[0].material = 1;
             return Written(s);
         },
         u"Reading error in Test.KRM"},
        {"group vertices one past the set",
         [](MeshLayout& s)
         {
             // A group of 3 vertices that starts at 1 ends at 4, one past the set's 3 vertices.
             s.geometries[0].groups[0].firstVertex = 1;
             return Written(s);
         },
         u"Reading error in Test.KRM"},
        {"group indices one past the set",
         [](MeshLayout& s)
         {
             s.geometries[0].groups[0].indexStart = 1;
             return Written(s);
         },
         u"Reading error in Test.KRM"},
        {"geometry index 1 of 1",
         [](MeshLayout& s)
         {
             s.subMeshes[0].geometry = 1;
             return Written(s);
         },
         u"Reading error in Test.KRM"},
        {"property text of 0x7FFFFFFF bytes",
         [](MeshLayout& s) { return meshfile::PatchInt32(Written(s), 19, 0x7FFFFFFF); },
         u"Reading error in Test.KRM"},
        {"group material 5 of 1",
         [](MeshLayout& s)
         {
             s.geometries[0].groups[0].material = 5;
             return Written(s);
         },
         u"Reading error in Test.KRM"},
        {"group past the indices",
         [](MeshLayout& s)
         {
             // Six indices run past the example's three.
             s.geometries[0].groups[0].indexCount = 6;
             return Written(s);
         },
         u"Reading error in Test.KRM"},
        {"geometry index 9",
         [](MeshLayout& s)
         {
             s.subMeshes[0].geometry = 9;
             return Written(s);
         },
         u"Reading error in Test.KRM"},
        {"index value not below V",
         [](MeshLayout& s)
         {
             // The set has 3 vertices, so index 3 is the first value that is not below V.
             s.bufferSets[0].indices[2] = 3;
             return Written(s);
         },
         u"Reading error in Test.KRM"},
        {"negative index value",
         [](MeshLayout& s)
         {
             s.bufferSets[0].indices[2] = -1;
             return Written(s);
         },
         u"Reading error in Test.KRM"},
        {"helper group count 2",
         [](MeshLayout& s)
         {
             s.helperGroups = 2;
             return Written(s);
         },
         u"Test.KRM has 2 helper groups. Aborting"},
        {"two-character texture name",
         [](MeshLayout& s)
         {
             s.materials[0].slots[0].value = "ab";
             return Written(s);
         },
         nullptr},
        {"material -1 is material 0",
         [](MeshLayout& s)
         {
             s.geometries[0].groups[0].material = -1;
             return Written(s);
         },
         nullptr},
    };
    using Setter = void (*)(MeshLayout&, int32_t);
    // Each count in the file gets -1 and 0x7FFFFFFF. The largest value must give the reading
    // error, while -1 may end any way that does not crash.
    const std::pair<const char*, Setter> counts[] = {
        {"E", [](MeshLayout& s, int32_t v) { s.bufferSets[0].elementCount = v; }},
        {"V", [](MeshLayout& s, int32_t v) { s.bufferSets[0].vertexCount = v; }},
        {"S", [](MeshLayout& s, int32_t v) { s.bufferSets[0].streamCount = v; }},
        {"stride", [](MeshLayout& s, int32_t v) { s.bufferSets[0].streams[0].stride = v; }},
        {"I", [](MeshLayout& s, int32_t v) { s.bufferSets[0].indexCount = v; }},
        {"P", [](MeshLayout& s, int32_t v) { s.materials[0].slotCount = v; }},
        {"n", [](MeshLayout& s, int32_t v) { s.materials[0].slots[0].length = v; }},
        {"C", [](MeshLayout& s, int32_t v) { s.geometries[0].groupCount = v; }},
        {"buffer sets", [](MeshLayout& s, int32_t v) { s.bufferSetCount = v; }},
        {"materials", [](MeshLayout& s, int32_t v) { s.materialCount = v; }},
        {"geometries", [](MeshLayout& s, int32_t v) { s.geometryCount = v; }},
        {"sub-meshes", [](MeshLayout& s, int32_t v) { s.subMeshCount = v; }},
        {"helpers", [](MeshLayout& s, int32_t v) { s.helperCount = v; }},
        {"lights", [](MeshLayout& s, int32_t v) { s.lightCount = v; }},
        {"markers", [](MeshLayout& s, int32_t v) { s.markerCount = v; }},
    };
    for (const auto& count : counts)
        for (int32_t value : {-1, 0x7FFFFFFF})
            cases.push_back({count.first,
                             [set = count.second, value](MeshLayout& s)
                             {
                                 set(s, value);
                                 return Written(s);
                             },
                             value == 0x7FFFFFFF ? u"Reading error in Test.KRM" : nullptr});
    return cases;
}

// Loads, binds, draws and reads back whatever the bytes give.
void Exercise(MeshTestVideo& video, MeshTestFiles& files, const std::vector<uint8_t>& bytes)
{
    files.PutMesh(u"Test.KRM", bytes);
    // Two levels of detail, so the per-level paths are exercised too.
    krMesh mesh(&video, krString(u"Test.KRM"), krString(), 2);
    const krMatrix34 instance = krMatrix34::Identity;
    // Each pass number is also used as the frame number. -1 and 40 fall outside 0..31, so they
    // test the wrapping shown in the draw tests.
    for (int32_t pass : {0, -1, 40})
        mesh.DrawInFrame(&instance, 1, pass, 0, nullptr, pass);
    std::vector<krVertex> vertices;
    std::vector<int32_t> indices;
    // Whatever was read must come out as whole triangles whose indices all lie within the returned
    // vertices.
    mesh.GetGeometry(vertices, indices, krString());
    EXPECT_EQ(indices.size() % 3, 0u);
    for (int32_t index : indices)
        EXPECT_LT(size_t(index), vertices.size());
}

TEST_F(krMeshFile, HostileFilesGiveTheirLineAndNeverACrash)
{
    // After each case, the count must be back to this value once the mesh is gone, so the case
    // must leave no shader alive.
    const int shaders = video.liveShaders; // the device's own
    for (const HostileCase& hostile : HostileCases())
    {
        MeshLayout layout = meshfile::ExampleMesh();
        const std::vector<uint8_t> bytes = hostile.make(layout);
        ConsoleCapture lines(3);
        Exercise(video, files, bytes);
        // A null line accepts any console output; the shader count is still checked.
        if (hostile.line)
        {
            EXPECT_EQ(lines.Count(hostile.line), 1) << hostile.name;
        }
        EXPECT_EQ(video.liveShaders, shaders) << hostile.name;
    }
}

// Every cut says so, once, except the cuts at the end of a section the file may
// leave out.
TEST_F(krMeshFile, EveryTruncationLoadsSafelyAndSaysSoOnce)
{
    MeshLayout layout = meshfile::ExampleMesh();
    meshfile::Light light;
    light.name = "Lamp";
    layout.lights.push_back(light);
    meshfile::Marker marker;
    marker.name = "Spot";
    layout.markers.push_back(marker);
    const std::vector<uint8_t> bytes = meshfile::WriteMesh(layout);
    layout.writeMarkers = false;
    // These two sizes end exactly where a section the file may leave out begins. A cut there is a
    // whole file and prints nothing.
    const size_t withoutMarkers = meshfile::WriteMesh(layout).size();
    layout.writeLights = false;
    const size_t withoutLights = meshfile::WriteMesh(layout).size();
    for (size_t size = 0; size < bytes.size(); ++size)
    {
        ConsoleCapture lines(3);
        Exercise(video, files, meshfile::Truncated(bytes, size));
        const int expected = size == withoutLights || size == withoutMarkers ? 0 : 1;
        // Under 10 bytes the file is not recognised as a mesh. Longer cuts may print any line
        // naming the file, but only one.
        EXPECT_EQ(lines.Count(size < 10 ? u"Test.KRM is not a valid mesh" : u"Test.KRM"), expected) << size;
    }
    // Once every mesh is destroyed, the shared cache must hold nothing from the broken loads.
    EXPECT_TRUE(krMeshCache::Entries().empty());
}

} // namespace
