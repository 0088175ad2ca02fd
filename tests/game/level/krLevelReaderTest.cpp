/*
 * Checks the level reader against files written by levelfile::WriteLevel. Each test builds a
 * krLevelData fixture, writes it to bytes, reads the bytes back through ReadLevelBytes, and then
 * compares fields, whole byte images or the failure record. A ground-level image assembled by hand
 * with the Bytes helper fixes the writer's layout without using the writer itself. The round-trip
 * test then holds reader and writer to each other. The failure test shares the console capture and
 * in-memory file system with krReadLevelFile, and counts the one line each missing or broken file
 * prints.
 */
#include "engine/core/base/krClassId.h"
#include "game/level/krLevelRules.h"
#include "tests/game/level/krLevelTestSupport.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/level/LevelFixtures.h"
#include "tools/level/LevelWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{

// Level files built byte by byte, field by field, without the project's writer.
struct Bytes
{
    // The image only grows by appending in call order, so the order of the chained calls is the
    // file's field order.
    std::vector<uint8_t> data;
    // Appends v as four bytes, lowest first. I32(1) gives 01 00 00 00, and I32(-1) gives FF FF FF
    // FF because the cast to uint32_t keeps the two's-complement bits before shifting.
    Bytes& I32(int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            data.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        return *this;
    }
    // Writes each float's IEEE bit pattern through I32, so 1.0f becomes 00 00 80 3F. memcpy copies
    // the bits without reading the float through an integer pointer.
    Bytes& F(std::initializer_list<float> values)
    {
        for (float v : values)
        {
            uint32_t bits = 0;
            std::memcpy(&bits, &v, 4);
            I32(int32_t(bits));
        }
        return *this;
    }
};

// The expected image of GroundLevel(h), in the writer's field order. Its parts add up to 280
// bytes: 4 magic bytes, then 48, 44, 68, 4, 64, 24 and 24.
std::vector<uint8_t> GroundBytes(float h)
{
    Bytes b;
    b.data = {'K', 'R', '2', 'X'};
    b.F({0, 0, 0, 0, h, h, h, 0}).I32(0).I32(0).I32(0).I32(1);
    b.I32(4).I32(6).F({0, 0, 0, 0, h, 0, h, 0}).I32(0);
    // One node: its -1 word is read back as the node's parent, and the twelve floats form an
    // identity 3×4 matrix, the level's single matrix.
    b.I32(1).I32(0).I32(202149978).I32(-1).F({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}).I32(0);
    b.I32(0);
    // Four corners at (±h, 0, ±h) with a zero fourth component. The third, (h, 0, h), is the
    // vertex whose x the test reads as 1000.
    b.F({-h, 0, -h, 0, h, 0, -h, 0, h, 0, h, 0, -h, 0, h, 0});
    // Two triangles, {0, 2, 1} and {0, 3, 2}, which split the square along the diagonal from
    // corner 0 to corner 2.
    b.I32(0).I32(2).I32(1).I32(0).I32(3).I32(2);
    for (int i = 0; i < 6; ++i)
        b.I32(0);
    return b.data;
}

TEST(krLevelReader, EmptyAndGroundLevelsAreWrittenAsBuiltByHand)
{
    std::vector<uint8_t> minimal = levelfile::WriteLevel(levelfile::MinimalLevel()).bytes;
    // 84 bytes is the empty level's whole image. The failure test cuts it to 83 and expects the
    // header to be reported at that offset.
    ASSERT_EQ(minimal.size(), 84u);
    const auto empty = ReadLevelBytes(minimal);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->textures.empty() && empty->nodes.empty() && empty->aiNet.empty() &&
                empty->routes.empty());

    const std::vector<uint8_t> ground = levelfile::WriteLevel(levelfile::GroundLevel(1000.0f)).bytes;
    ASSERT_EQ(ground.size(), 280u);
    // Compares against the hand-built image, so a change in the writer's field order or widths
    // shows here even when reader and writer still agree with each other.
    EXPECT_EQ(ground, GroundBytes(1000.0f));
    const auto level = ReadLevelBytes(ground);
    ASSERT_TRUE(level);
    ASSERT_EQ(level->meshes.size(), 1u);
    EXPECT_EQ(level->meshes[0].vertices.size(), 4u);
    ASSERT_EQ(level->meshes[0].triangles.size(), 2u);
    EXPECT_EQ(level->meshes[0].triangles[1], (std::array<int32_t, 3>{0, 3, 2}));
    EXPECT_EQ(level->meshes[0].vertices[2].x, 1000.0f);
    ASSERT_EQ(level->nodes.size(), 1u);
    EXPECT_EQ(level->nodes[0].classId, ComputeClassId("krWorldObject"));
    EXPECT_EQ(level->nodes[0].parent, -1);
    EXPECT_EQ(level->worldBox.halfExtents.y, 1000.0f);
    EXPECT_EQ(level->matrices.size(), 1u);
}

TEST(krLevelReader, WrittenLevelsReadBackToTheSameBytes)
{
    // Write, read and write again. Equal bytes mean the reader kept every field the writer stores,
    // and the node count catches whole nodes being dropped.
    for (const krLevelData& source :
         {levelfile::DemoLevel(), levelfile::AllSectionsLevel(), levelfile::CityLevel(64)})
    {
        const std::vector<uint8_t> bytes = levelfile::WriteLevel(source).bytes;
        const auto level = ReadLevelBytes(bytes);
        ASSERT_TRUE(level);
        EXPECT_EQ(levelfile::WriteLevel(*level).bytes, bytes);
        EXPECT_EQ(level->nodes.size(), source.nodes.size());
    }
}

// A region added with its index count left unset, or set short or long, is
// written with the count its triangles give: the regions after it and the car
// nets keep their data.
TEST(krLevelReader, ARegionsIndexCountFollowsItsTriangles)
{
    // Covers an unset count (0), a short one (6), a long one (100) and a negative one (-3). Each
    // must come back as 36, the count the copied region's triangles give.
    for (const int32_t indexCount : {0, 6, 100, -3})
    {
        krLevelData source = levelfile::DemoLevel();
        krLevelWorldMesh added = source.meshes[1];
        added.indexCount = indexCount;
        // Inserting at position 1 moves every later mesh up one, so node mesh indices of 1 or more
        // are shifted to keep naming the same meshes. Index 0 stays as it is, and no node names
        // the copy.
        source.meshes.insert(source.meshes.begin() + 1, added);
        for (krLevelNode& node : source.nodes)
            node.mesh += node.mesh >= 1 ? 1 : 0;
        const auto level = ReadLevelBytes(levelfile::WriteLevel(source).bytes);
        ASSERT_TRUE(level) << indexCount;
        EXPECT_EQ(level->meshes[1].indexCount, 36) << indexCount;
        EXPECT_EQ(level->meshes[1].triangles, added.triangles) << indexCount;
        // These reads lie after the inserted region, so they fail if its written count throws the
        // reader off for what follows.
        EXPECT_EQ(level->meshes.back().vertices[1].x, source.meshes.back().vertices[1].x) << indexCount;
        ASSERT_EQ(level->aiNet.size(), source.aiNet.size()) << indexCount;
        EXPECT_EQ(level->aiNet[5].position.z, source.aiNet[5].position.z) << indexCount;
    }
}

TEST(krLevelReader, AllSectionsLevelKeepsWhatTheBuildNeeds)
{
    const auto level = ReadLevelBytes(levelfile::WriteLevel(levelfile::AllSectionsLevel()).bytes);
    ASSERT_TRUE(level);
    // Pixel data only for the one-description two-dimensional texture.
    ASSERT_EQ(level->textures.size(), 4u);
    EXPECT_EQ(level->textures[0].levels.size(), 4u);
    EXPECT_EQ(level->textures[0].levels[0].size(), 256u);
    EXPECT_EQ(level->textures[0].levels[3].size(), 4u);
    EXPECT_TRUE(level->textures[1].levels.empty() && level->textures[2].levels.empty() &&
                level->textures[3].levels.empty());
    // An index count of 37 keeps 12 triangles.
    EXPECT_EQ(level->meshes[1].indexCount, 37);
    EXPECT_EQ(level->meshes[1].triangles.size(), 12u);
    // Entries of one material are numbered across objects in file order: lists 0
    // and 1 of the first object, then list 1 and list 0 of the second.
    const krLevelMeshNode& first = level->meshes[1].variants[0].levels[0].nodes[0];
    const krLevelMeshNode& second = level->meshes[1].variants[1].levels[1].nodes[0];
    EXPECT_EQ(first.entries[0][0].position, 0);
    EXPECT_EQ(first.entries[1][0].position, 1);
    EXPECT_EQ(second.entries[1][0].position, 2);
    // This entry has material 1, so it is numbered in that material's own sequence and starts
    // again at 0.
    EXPECT_EQ(second.entries[0][0].material, 1);
    EXPECT_EQ(second.entries[0][0].position, 0);
    EXPECT_EQ(level->nodes[2].parent, 1);
    EXPECT_EQ(level->foliage[0].map.size(), 16u);
    EXPECT_EQ(level->routes[1].nodes.size(), 2u);
}

TEST(krLevelReader, EqualTransformsShareOneMatrixAndNaNNeverMatches)
{
    krLevelData source = levelfile::GroundLevel();
    krMatrix34 negativeZero = krMatrix34::Identity;
    negativeZero.m[0][1] = -0.0f;
    krMatrix34 withNaN = krMatrix34::Identity;
    withNaN.m[2][3] = std::numeric_limits<float>::quiet_NaN();
    krMatrix34 moved = krMatrix34::Identity;
    moved.m[1][3] = 1.0f;
    // The source starts with one identity node. Five are added: one with a -0.0 entry, NaN twice,
    // one moved by 1 along y, and identity again.
    for (const krMatrix34& m : {negativeZero, withNaN, moved, withNaN, krMatrix34::Identity})
    {
        krLevelNode node = source.nodes[0];
        node.transform = m;
        source.nodes.push_back(node);
    }
    const auto level = ReadLevelBytes(levelfile::WriteLevel(source).bytes);
    ASSERT_TRUE(level);
    std::vector<int32_t> indices;
    for (const krLevelNode& node : level->nodes)
        indices.push_back(node.matrixIndex);
    // Trace: identity gives 0. -0.0 equals 0.0 under float comparison, so 0. The first NaN gets 1
    // and the move gets 2. The second NaN equals no stored matrix, not even the first NaN, so it
    // gets 3. Identity again gives 0. That leaves 4 matrices.
    EXPECT_EQ(indices, (std::vector<int32_t>{0, 0, 1, 2, 3, 0}));
    EXPECT_EQ(level->matrices.size(), 4u);
}

TEST(krLevelReader, MissingShortAndWrongMagicFilesGiveOneLineAndNoData)
{
    MemoryFileSystem files;
    ConsoleCapture console;
    krLevelReadFailure failure;
    // No file of this name is put in the memory file system, so the reader reports it as not
    // found.
    EXPECT_FALSE(krReadLevelFile(krString(u"Maps\\Gone.KRW"), &failure));
    EXPECT_EQ(console.Count(u"Maps\\Gone.KRW: level file not found"), 1);

    std::vector<uint8_t> bytes = levelfile::WriteLevel(levelfile::MinimalLevel()).bytes;
    // Cut one byte short of the 84-byte image. The failure names the header section and the offset
    // 83 where reading stopped.
    EXPECT_FALSE(ReadLevelBytes(levelfile::Truncated(bytes, 83), &failure));
    EXPECT_STREQ(failure.section, "header");
    EXPECT_EQ(failure.offset, 83);
    for (size_t i = 0; i < 4; ++i)
    {
        std::vector<uint8_t> wrong = bytes;
        // Toggling bit 0x20 changes each of the four magic bytes in turn, and every one alone must
        // fail the magic check.
        wrong[i] ^= 0x20;
        EXPECT_FALSE(ReadLevelBytes(wrong, &failure));
        EXPECT_STREQ(failure.section, "magic");
    }
    // One line for the cut file and one for each of the four magic changes, all under the name
    // ReadLevelBytes gives. The sixth line is the not-found one.
    EXPECT_EQ(console.Count(u"Maps\\Test.KRW: broken level file, section "), 5);
    EXPECT_EQ(console.Lines().size(), 6u);

    // Once the image is put under this name, the same kind of call succeeds, so the earlier
    // failure came from the missing file alone.
    files.Put(u"Maps\\Empty.KRW", std::string(bytes.begin(), bytes.end()));
    EXPECT_TRUE(krReadLevelFile(krString(u"Maps\\Empty.KRW")));
}

TEST(krLevelReader, TextureLevelsFollowTheGraphicsLayersSizes)
{
    krTextureDesc dxt1{};
    dxt1.Format = 4;
    dxt1.AllocWidth = 16;
    dxt1.AllocHeight = 8;
    // 16×8 halves to 8×4, 4×2, 2×1 and 1×1, which makes five levels.
    EXPECT_EQ(krLevelTextureLevelCount(dxt1), 5);
    EXPECT_EQ(krLevelTextureLevelBytes(dxt1, 0), 64);
    EXPECT_EQ(krLevelTextureLevelBytes(dxt1, 2), 8);
    dxt1.Levels = 6;
    // Six levels is one more than halving 16×8 reaches, so the description is refused with -1.
    EXPECT_EQ(krLevelTextureLevelCount(dxt1), -1);
    krTextureDesc unknown = dxt1;
    unknown.Levels = 1;
    unknown.Format = 16;
    // A format number the function does not know also gives -1.
    EXPECT_EQ(krLevelTextureLevelCount(unknown), -1);
    // So wide that a row's bytes would wrap around 32 bits.
    krTextureDesc huge = unknown;
    huge.Format = 0;
    huge.AllocWidth = 1 << 30;
    EXPECT_EQ(krLevelTextureLevelCount(huge), -1);
}

} // namespace
