/*
 * Tests the skeleton file reader against bytes made by the skeleton writer tool. Valid files of
 * versions 1 to 4 must give a bone tree carrying the fields that each version holds. Version 1
 * numbers bones in reading order and prints update requests. Each malformed or truncated case
 * listed must fail with one console line and an empty bone list, and a chain of 100 bones is read
 * while 101 is refused.
 */
#include "engine/mesh/krSkeletonFile.h"
#include "tests/engine/mesh/MeshTestSupport.h"
#include "tools/skeleton/SkeletonWriter.h"

#include <gtest/gtest.h>

namespace
{

using skeleton::Bone;
using skeleton::SkeletonLayout;

// Head, tail and up point sit at x equal to the index, so a value read back shows which bone it
// came from.
Bone BoxedBone(const char* name, int32_t index, std::vector<Bone> children = {})
{
    Bone bone = NamedBone(name, index, std::move(children));
    bone.head = {float(index), 0.0f, 0.0f, 0.0f};
    bone.tail = {float(index), 1.0f, 0.0f, 0.0f};
    bone.upPoint = {float(index), 0.0f, 1.0f, 0.0f};
    bone.boxHalfSize = {0.5f, 0.25f, 0.125f, 0.0f};
    return bone;
}

// A(B, C(D)) with indices in pre-order.
SkeletonLayout FourBones(int32_t version)
{
    SkeletonLayout layout;
    layout.version = version;
    layout.bones.push_back(BoxedBone("A", 0, {BoxedBone("B", 1), BoxedBone("C", 2, {BoxedBone("D", 3)})}));
    return layout;
}

// The name Test.KRSK is what the console lines quote.
bool ReadBones(const std::vector<uint8_t>& bytes, std::vector<krBone>& bones)
{
    krMemoryReadStream stream = StreamOf(bytes);
    return ReadSkeletonFile(stream, krString(u"Test.KRSK"), bones);
}

TEST(krSkeletonFile, VersionOneNumbersBonesInReadingOrderAndAsksForAnUpdate)
{
    ConsoleCapture console(3);
    SkeletonLayout layout = FourBones(1);
    // Version 1 has no indices; what the writer holds must not matter.
    layout.bones[0].children[1].index = 7;
    // Two reads check that the requests print on every read: eight lines in all, four per read of
    // four bones.
    for (int pass = 0; pass < 2; ++pass)
    {
        std::vector<krBone> bones;
        ASSERT_TRUE(ReadBones(skeleton::WriteSkeleton(layout), bones));
        const krBone& a = bones.at(0);
        EXPECT_EQ(a.index, 0);
        EXPECT_EQ(a.children.at(0).index, 1);
        EXPECT_EQ(a.children.at(1).index, 2);
        EXPECT_EQ(a.children.at(1).children.at(0).index, 3);
        EXPECT_EQ(a.children.at(1).children.at(0).name.View(), u"D");
        EXPECT_EQ(CountBones(bones), 4);
    }
    EXPECT_EQ(console.Count(u"Update your AM exporter3"), 8);
}

TEST(krSkeletonFile, VersionsReadTheirFields)
{
    std::vector<krBone> bones;
    {
        ConsoleCapture console(3);
        ASSERT_TRUE(ReadBones(skeleton::WriteSkeleton(FourBones(2)), bones));
        // Version 2 prints its own request, four times for four bones.
        EXPECT_EQ(console.Count(u"Update your AM exporter1"), 4);
    }
    const krBone& c = bones[0].children[1];
    // C has index 2, so its head x is 2.
    EXPECT_EQ(c.head.x, 2.0f);
    EXPECT_EQ(c.tail.y, 1.0f);
    // Version 2 keeps no up point: z reads 0 though the writer gave 1.
    EXPECT_EQ(c.upPoint.z, 0.0f);
    // No box before version 4.
    EXPECT_FALSE(c.HasBox());
    // Offset from parent: head minus the parent's tail; top-level bones keep zero.
    EXPECT_EQ(c.offsetFromParent.x, 2.0f);
    // C's head (2, 0, 0) minus A's tail (0, 1, 0) gives x 2 and y -1.
    EXPECT_EQ(c.offsetFromParent.y, -1.0f);
    EXPECT_EQ(bones[0].offsetFromParent.y, 0.0f);

    ConsoleCapture console(3);
    ASSERT_TRUE(ReadBones(skeleton::WriteSkeleton(FourBones(3)), bones));
    EXPECT_EQ(bones[0].children[1].upPoint.z, 1.0f);
    EXPECT_FALSE(bones[0].children[1].HasBox());
    ASSERT_TRUE(ReadBones(skeleton::WriteSkeleton(FourBones(4)), bones));
    EXPECT_EQ(bones[0].children[1].boxHalfSize.y, 0.25f);
    // Versions 3 and 4 print nothing.
    EXPECT_TRUE(console.Lines().empty());
}

TEST(krSkeletonFile, HostileFilesGiveTheirLineAndNoBones)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char16_t* line;
    };
    std::vector<Case> cases;
    const auto add = [&](const char* name, const SkeletonLayout& layout,
                         const char16_t* line = u"Test.KRSK is not a valid skeleton") {
        cases.push_back({name, skeleton::WriteSkeleton(layout), line});
    };
    SkeletonLayout layout = FourBones(4);
    // Index cases: far out of range, equal to the count, negative, and 3 given to B while D also
    // holds 3.
    layout.bones[0].children[0].index = 100;
    add("index 100", layout);
    layout.bones[0].children[0].index = 4;
    add("index equal to the bone count", layout);
    layout.bones[0].children[0].index = -1;
    add("index -1", layout);
    layout.bones[0].children[0].index = 3;
    add("index used twice", layout);
    layout = FourBones(4);
    // Negative and very large child and bone counts must all fail.
    layout.bones[0].childCount = -1;
    add("child count -1", layout);
    layout.bones[0].childCount = 0x7FFFFFFF;
    add("child count 0x7FFFFFFF", layout);
    layout = FourBones(4);
    layout.boneCount = -1;
    add("bone count -1", layout);
    layout.boneCount = 0x7FFFFFFF;
    add("bone count 0x7FFFFFFF", layout);
    layout = FourBones(4);
    // An unknown kind gets its own line.
    layout.kind = 3;
    add("kind 3", layout, u"Test.KRSK is not a skeleton");
    // 101 bones fail, while the last test reads a chain of 100.
    cases.push_back({"101 bones", skeleton::WriteChainSkeleton(101), u"Test.KRSK is not a valid skeleton"});
    cases.push_back({"10 000 bones in one chain", skeleton::WriteChainSkeleton(10000),
                     u"Test.KRSK is not a valid skeleton"});
    cases.push_back({"9 bytes", {'K', 'R', '2', 0, 0, 0, 0, 4, 0}, u"Test.KRSK is not a valid skeleton"});
    cases.push_back({"wrong magic",
                     {'K', 'R', '3', 0, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 0},
                     u"Test.KRSK is not a valid skeleton"});

    const std::vector<uint8_t> valid = skeleton::WriteSkeleton(FourBones(4));
    // Every prefix of a valid file, from zero bytes up to one byte short, must fail.
    for (size_t length = 0; length < valid.size(); ++length)
        cases.push_back({"truncated",
                         std::vector<uint8_t>(valid.begin(), valid.begin() + std::ptrdiff_t(length)),
                         u"Test.KRSK is not a valid skeleton"});

    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.name << " (" << c.bytes.size() << " bytes)");
        ConsoleCapture console(3);
        std::vector<krBone> bones;
        EXPECT_FALSE(ReadBones(c.bytes, bones));
        // A failed read leaves the output list empty.
        EXPECT_TRUE(bones.empty());
        EXPECT_EQ(console.Count(c.line), 1);
    }
}

TEST(krSkeletonFile, OneHundredBonesInOneChainAreRead)
{
    std::vector<krBone> bones;
    ASSERT_TRUE(ReadBones(skeleton::WriteChainSkeleton(100), bones));
    EXPECT_EQ(CountBones(bones), 100);
}

} // namespace
