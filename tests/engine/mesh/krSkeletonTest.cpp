/*
 * Tests krSkeleton's loading, bone lookup and drawing, using skeleton files written to a mounted
 * folder and a FakeMesh that records parameter names, values, its parent and each draw. The root
 * bone is the first child of the last top-level bone, and lookups ignore case and search only the
 * root's subtree. A missing file leaves no bones and no root motion, yet still draws the bare
 * mesh. Drawing sets per-slot WorldArray and PrevWorldArray parameters, moving current into
 * previous only on the first draw of a new frame number, and skips passes that the mesh's style
 * mask leaves out.
 */
#include "engine/mesh/krSkeleton.h"
#include "tests/engine/mesh/MeshTestSupport.h"
#include "tests/support/krFileTestMount.h"
#include "tests/support/krRecordingLines.h"
#include "tools/skeleton/SkeletonWriter.h"

#include <gtest/gtest.h>

namespace
{

using skeleton::Bone;
using skeleton::SkeletonLayout;

void WriteFile(MountedTestFolder& folder, const std::string& name, const std::vector<uint8_t>& bytes)
{
    folder.Write(name, std::string(bytes.begin(), bytes.end()));
}

class krSkeletonTest : public testing::Test
{
protected:
    // Scene(Root, Prop): the root bone is the first child of the last top-level bone.
    void WriteSceneSkeleton()
    {
        SkeletonLayout layout;
        layout.bones.push_back(NamedBone("Scene", 0, {NamedBone("Root", 1), NamedBone("Prop", 2)}));
        WriteFile(folder, "Body.KRSK", skeleton::WriteSkeleton(layout));
    }

    // Gives a new FakeMesh to the skeleton and, when asked, hands back a raw pointer to it for the
    // test to inspect.
    std::unique_ptr<krSkeleton> Make(FakeMesh** mesh = nullptr)
    {
        auto owned = std::make_unique<FakeMesh>();
        if (mesh) *mesh = owned.get();
        return std::make_unique<krSkeleton>(krString(u"Body.KRSK"), std::move(owned));
    }

    MountedTestFolder folder;
};

TEST_F(krSkeletonTest, RootBoneAndLookUpFromIt)
{
    WriteSceneSkeleton();
    const auto skeleton = Make();
    ASSERT_NE(skeleton->GetRootBone(), nullptr);
    EXPECT_EQ(skeleton->GetRootBone()->name.View(), u"Root");
    // Lookup ignores case.
    EXPECT_EQ(skeleton->FindBone(krString(u"Root")), skeleton->GetRootBone());
    EXPECT_EQ(skeleton->FindBone(krString(u"root")), skeleton->GetRootBone());
    // Only the root's subtree is searched.
    EXPECT_EQ(skeleton->FindBone(krString(u"Prop")), nullptr);
    EXPECT_EQ(skeleton->FindBone(krString(u"Scene")), nullptr);
    // One matrix per bone, three here.
    EXPECT_EQ(skeleton->GetMatrices().size(), 3u);
    // A loaded skeleton starts with root motion on.
    EXPECT_TRUE(skeleton->GetRootMotionFlag());
}

TEST_F(krSkeletonTest, TopLevelBoneWithoutChildrenLeavesNoRoot)
{
    SkeletonLayout layout;
    layout.bones.push_back(NamedBone("Scene", 0, {NamedBone("Root", 1)}));
    layout.bones.push_back(NamedBone("Alone", 2));
    WriteFile(folder, "Body.KRSK", skeleton::WriteSkeleton(layout));
    const auto skeleton = Make();
    // The last top-level bone, Alone, has no child, so there is no root even though Scene has one.
    EXPECT_EQ(skeleton->GetRootBone(), nullptr);
    EXPECT_EQ(skeleton->FindBone(krString(u"Root")), nullptr);
    // The matrices still cover all three bones.
    EXPECT_EQ(skeleton->GetMatrices().size(), 3u);
}

TEST_F(krSkeletonTest, MissingFileGivesNoBonesAndDrawsTheBareMesh)
{
    FakeMesh* mesh = nullptr;
    const auto skeleton = Make(&mesh);
    EXPECT_TRUE(skeleton->GetBones().empty());
    EXPECT_FALSE(skeleton->GetRootMotionFlag());
    EXPECT_EQ(skeleton->FindBone(krString(u"Root")), nullptr);
    // With no bones, a draw still reaches the mesh once but sets no array value.
    skeleton->DrawInFrame(Translation(1, 2, 3), 0, 0, 5);
    ASSERT_EQ(mesh->draws.size(), 1u);
    EXPECT_TRUE(mesh->values.empty());
}

TEST_F(krSkeletonTest, MissingFileIsReportedWithItsName)
{
    ConsoleCapture console(3);
    const auto skeleton = Make();
    EXPECT_EQ(console.Count(u"Body.KRSK is not a valid skeleton"), 1);
}

TEST_F(krSkeletonTest, ParametersAreNamedPerSlot)
{
    FakeMesh* mesh = nullptr;
    const auto skeleton = Make(&mesh);
    // Two names per slot for 100 slots: the plain names for slot 0, then [1] up to [99].
    ASSERT_EQ(mesh->names.size(), 200u);
    EXPECT_EQ(mesh->names[0], u"WorldArray");
    EXPECT_EQ(mesh->names[1], u"PrevWorldArray");
    EXPECT_EQ(mesh->names[2], u"WorldArray[1]");
    EXPECT_EQ(mesh->names[199], u"PrevWorldArray[99]");
    krShaderParams* block = reinterpret_cast<krShaderParams*>(mesh);
    skeleton->SetParent(block);
    // SetParent passes the block on to the mesh.
    EXPECT_EQ(mesh->parent, block);
}

TEST_F(krSkeletonTest, DrawingSwapsTheArraysOncePerFrame)
{
    WriteSceneSkeleton();
    FakeMesh* mesh = nullptr;
    const auto skeleton = Make(&mesh);
    // The x translation of a recorded matrix parameter.
    const auto world = [&](const char16_t* name) { return mesh->values.at(name).m[0][3]; };

    // The first draw ever gives the previous matrices this frame's values.
    skeleton->DrawInFrame(Translation(1, 0, 0), 0, 0, 7);
    EXPECT_EQ(world(u"WorldArray[2]"), 1.0f);
    EXPECT_EQ(world(u"PrevWorldArray[2]"), 1.0f);
    // Another draw in the same frame uses its own world and swaps nothing.
    skeleton->DrawInFrame(Translation(2, 0, 0), 0, 0, 7);
    EXPECT_EQ(world(u"WorldArray"), 2.0f);
    EXPECT_EQ(world(u"PrevWorldArray"), 1.0f);
    // The next frame's first draw keeps the last drawn matrices as the previous ones.
    skeleton->DrawInFrame(Translation(3, 0, 0), 0, 0, 8);
    EXPECT_EQ(world(u"WorldArray"), 3.0f);
    EXPECT_EQ(world(u"PrevWorldArray"), 2.0f);
    EXPECT_EQ(mesh->draws.size(), 3u);
    EXPECT_EQ(mesh->draws.back().world.m[0][3], 3.0f);

    // A pass the style does not use draws nothing and leaves the arrays alone.
    mesh->styleMask = 1u << 3;
    skeleton->DrawInFrame(Translation(4, 0, 0), 2, 0, 9);
    EXPECT_EQ(mesh->draws.size(), 3u);
    skeleton->DrawInFrame(Translation(5, 0, 0), 3, 0, 9);
    // Frame 9's first real draw moves frame 8's world of 3 into the previous arrays.
    EXPECT_EQ(world(u"WorldArray"), 5.0f);
    EXPECT_EQ(world(u"PrevWorldArray"), 3.0f);
    EXPECT_EQ(mesh->draws.back().pass, 3);
}

TEST_F(krSkeletonTest, WithoutMeshNothingIsDrawn)
{
    WriteSceneSkeleton();
    // With no mesh, drawing and setting a parent do nothing, and the matrices still cover all
    // three bones.
    krSkeleton skeleton(krString(u"Body.KRSK"), nullptr);
    skeleton.DrawInFrame(krMatrix34::Identity, 0, 0, 1);
    skeleton.SetParent(nullptr);
    EXPECT_EQ(skeleton.GetMatrices().size(), 3u);
}

TEST_F(krSkeletonTest, BoneDebugLinesForBonesWithBoxes)
{
    SkeletonLayout layout;
    Bone scene = NamedBone("Scene", 0, {NamedBone("Root", 1, {NamedBone("Leaf", 2)})});
    Bone& root = scene.children[0];
    root.head = {0, 0, 0, 0};
    root.tail = {0, 0, 2, 0};
    root.upPoint = {0, 1, 0, 0};
    root.boxHalfSize = {1, 1, 1, 0};
    layout.bones.push_back(scene);
    WriteFile(folder, "Body.KRSK", skeleton::WriteSkeleton(layout));
    const auto skeleton = Make();
    RecordingLines lines;
    // Every line is shifted by the world translation of 10 on x.
    skeleton->DrawBones(skeleton->GetRootBone(), Translation(10, 0, 0), 0, lines);
    // The leaf has no box: the root's axis, up line and twelve box edges.
    ASSERT_EQ(lines.lines.size(), 14u);
    // A red axis from head to tail, a green up line, then blue box edges.
    EXPECT_EQ(lines.lines[0].colour.r, 1.0f);
    EXPECT_EQ(lines.lines[0].from.x, 10.0f);
    EXPECT_EQ(lines.lines[0].to.z, 2.0f);
    EXPECT_EQ(lines.lines[1].colour.g, 1.0f);
    EXPECT_EQ(lines.lines[1].to.y, 1.0f);
    for (size_t i = 2; i < 14; ++i)
    {
        EXPECT_EQ(lines.lines[i].colour.b, 1.0f);
        // A unit box centred on the bone's middle: every corner is at z 0 or 2.
        EXPECT_NEAR(std::min(std::abs(lines.lines[i].from.z), std::abs(lines.lines[i].from.z - 2)), 0.0f,
                    1e-5f);
        // Each corner lies one unit from the bone's x, which is shifted to 10.
        EXPECT_NEAR(std::abs(lines.lines[i].from.x - 10.0f), 1.0f, 1e-5f);
    }
}

} // namespace
