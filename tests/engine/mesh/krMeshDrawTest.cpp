/*
 * Checks what krMesh sends to the recording video device when it draws. Each test loads a square
 * mesh through the MeshTestBase fixture and clears the calls recorded while loading. It then calls
 * DrawInFrame or DrawOne and reads back the recorded binds and draws, which carry the world, model
 * and previous-frame matrices. Between draws the tests change sub-mesh flags, placement, style
 * masks, overrides, pass numbers and frame numbers, and check which draws come out and with which
 * matrices.
 */
#include "tests/engine/mesh/MeshTestVideo.h"

namespace
{

// Column 3 of the 3x4 matrix holds the translation, so this is the identity moved by (x, y, z).
krMatrix34 Shifted(float x, float y, float z)
{
    krMatrix34 m = krMatrix34::Identity;
    m.m[0][3] = x;
    m.m[1][3] = y;
    m.m[2][3] = z;
    return m;
}

// Compares with a 1e-5 tolerance because products with the quarter turn's 0.70710677 components
// round and never give exact zeros and ones.
bool SameDrawMatrix(const krMatrix34& a, const krMatrix34& b)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(a.m[r][c] - b.m[r][c]) > 1e-5f) return false;
    return true;
}

// A quarter turn about z.
const krQuaternion kDrawTurnZ{0.0f, 0.0f, 0.70710677f, 0.70710677f};

class krMeshDraw : public MeshTestBase
{
protected:
    // Clears the calls made while loading, so each test sees only the calls its own draws make.
    std::unique_ptr<krMesh> Square(std::vector<std::string> names = {"Square"})
    {
        auto mesh = Load(u"Square.KRM", SquareMesh(std::move(names)));
        video.calls.clear();
        return mesh;
    }
};

// Vertex stream 0 gets the set's buffer and stream 1 is bound to null; then come the indices, the
// format and the material block. The draw starts at index 0 with 6 indices over the square's 4
// vertices. The model matrix stays the identity because the sub-mesh has no transform of its own,
// and the sub-mesh's deform reaches the draw unchanged.
TEST_F(krMeshDraw, OneBatchBindsItsSetThenDrawsOneTriangleList)
{
    auto mesh = Square();
    mesh->GetSubMesh(0)->deform = 0.5f;
    const krMatrix34 world = Shifted(1, 2, 3);
    mesh->DrawInFrame(&world, 1, 0, 0, nullptr, 1);

    const krMeshBufferSet& set = mesh->GetData()->bufferSets[0];
    krShader* block = mesh->GetMaterialBlocks()[0][0];
    const std::vector<std::string> kinds{"stream", "stream", "indices", "format", "shader", "draw"};
    ASSERT_EQ(video.calls.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(video.calls[i].kind, kinds[i]) << i;
    EXPECT_EQ(video.calls[0].object, set.vertexBuffers[0].get());
    EXPECT_EQ(video.calls[1].a, 1);
    EXPECT_EQ(video.calls[1].object, nullptr);
    EXPECT_EQ(video.calls[2].object, set.indexBuffer.get());
    EXPECT_EQ(video.calls[3].object, set.format.get());
    EXPECT_EQ(video.calls[4].object, block);
    const MeshTestVideo::Call& draw = video.calls[5];
    EXPECT_EQ(draw.a, 0);
    EXPECT_EQ(draw.b, 6); // a triangle list of six indices
    EXPECT_EQ(draw.vertices.first, 0);
    EXPECT_EQ(draw.vertices.count, 4);
    EXPECT_TRUE(SameDrawMatrix(draw.world, world));
    EXPECT_TRUE(SameDrawMatrix(draw.model, krMatrix34::Identity));
    EXPECT_EQ(draw.deform, 0.5f);
    EXPECT_EQ(block->GetParent(), mesh.get());
}

TEST_F(krMeshDraw, MasksAreCachedByStyleAlone)
{
    // As the reads below show, style 0 gets mask 0x1 and style 1 gets 0x6; a style past the list,
    // such as 9, gets 0.
    video.passMasks = {0x1, 0x6};
    auto mesh = Load(u"Square.KRM", SquareMesh(), krString(), 2);
    EXPECT_EQ(mesh->GetStyleMask(1), 0x6u);
    EXPECT_EQ(mesh->GetStyleMask(0), 0x1u);
    EXPECT_EQ(mesh->GetStyleMask(9), 0u);
    // A style id 0 means each block's own default style.
    for (krShader* block : mesh->GetMaterialBlocks()[0])
        block->DefaultStyleId = 1;
    EXPECT_EQ(mesh->GetStyleMask(9), 0u);
    // Style 0 now resolves through the blocks' default style 1, so it gives 0x6 rather than the
    // 0x1 read before.
    EXPECT_EQ(mesh->GetStyleMask(0), 0x6u);

    // A new level draws at once; the cached mask stays until the style changes.
    mesh->GetSubMesh(0)->ForceLod(1);
    const krMatrix34 world = krMatrix34::Identity;
    video.calls.clear();
    // Pass 1 is bit 0x2, which is set in 0x6, so the draw happens. The block drawn is the one for
    // level 1, [0][1], in the same frame the level was forced.
    mesh->DrawInFrame(&world, 1, 1, 0, nullptr, 1);
    ASSERT_EQ(video.Draws().size(), 1u);
    EXPECT_EQ(video.Draws()[0].object, mesh->GetMaterialBlocks()[0][1]);
}

// A mesh whose file is missing, a style with no material, or a pass outside the mask all return
// before any matrix is stored or any call reaches the device.
TEST_F(krMeshDraw, NothingToDrawLeavesTheHistoryAlone)
{
    auto empty = std::make_unique<krMesh>(&video, krString(u"Missing.KRM"), krString(), 1);
    const krMatrix34 world = krMatrix34::Identity;
    EXPECT_EQ(empty->GetStyleMask(0), 0u);
    empty->DrawInFrame(&world, 1, 0, 0, nullptr, 1);
    EXPECT_TRUE(empty->GetCurrentMatrices().empty());

    auto mesh = Square();
    mesh->DrawInFrame(&world, 1, 0, 7, nullptr, 1); // a style no material has
    mesh->DrawInFrame(&world, 1, 3, 0, nullptr, 1); // a pass it does not draw in
    EXPECT_TRUE(mesh->GetCurrentMatrices().empty());
    EXPECT_TRUE(video.calls.empty());
}

TEST_F(krMeshDraw, AnOverrideRelaxesTheEarlyTestAndReplacesMarkedSubMeshes)
{
    // Only entry 7 is set, so the override draws style 7 in pass 0. The square's own material has
    // no style 7, so nothing would draw without the override.
    const std::vector<uint32_t> overrideMasks{0, 0, 0, 0, 0, 0, 0, 0x1};
    MeshTestShader override(krString(u"Override.KRS"), &overrideMasks, nullptr);
    auto mesh = Square({"Plain", "Marked"});
    mesh->GetSubMesh(1)->useOverride = true;
    const krMatrix34 world = Shifted(5, 0, 0);
    // Only the sub-mesh marked useOverride draws, and it draws with the override. "Plain" draws
    // nothing because its own material has no style 7. One instance matrix is still stored.
    mesh->DrawInFrame(&world, 1, 0, 7, &override, 1);

    EXPECT_EQ(mesh->GetCurrentMatrices().size(), 1u);
    const auto draws = video.Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].object, &override);
    EXPECT_EQ(override.GetParent(), mesh->GetMaterialBlocks()[0][0]);
    EXPECT_TRUE(SameDrawMatrix(draws[0].world, world)); // through the material to the mesh
}

// The history moves only when the frame number changes. Frame 1 has no history, so its previous
// matrix is the current one. Both draws in frame 2 see frame 1's matrix, even the one given
// `third`.
TEST_F(krMeshDraw, PrevWorldHoldsTheLastFramesMatricesInEveryPass)
{
    auto mesh = Square();
    const krMatrix34 first = Shifted(1, 0, 0);
    const krMatrix34 second = Shifted(2, 0, 0);
    const krMatrix34 third = Shifted(3, 0, 0);
    mesh->DrawInFrame(&first, 1, 0, 0, nullptr, 1);
    mesh->DrawInFrame(&second, 1, 0, 0, nullptr, 2);
    mesh->DrawInFrame(&third, 1, 0, 0, nullptr, 2);
    const auto draws = video.Draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_TRUE(SameDrawMatrix(draws[0].prevWorld, first));
    EXPECT_TRUE(SameDrawMatrix(draws[1].prevWorld, first));
    EXPECT_TRUE(SameDrawMatrix(draws[1].world, second));
    EXPECT_TRUE(SameDrawMatrix(draws[2].prevWorld, first));
    EXPECT_TRUE(SameDrawMatrix(draws[2].world, third));

    // With the history off, prevWorld is the current world (`first`), not the `third` drawn
    // before.
    mesh->usePreviousMatrices = false;
    mesh->DrawInFrame(&first, 1, 0, 0, nullptr, 3);
    EXPECT_TRUE(SameDrawMatrix(video.Draws().back().prevWorld, first));
}

// Both rotations are the quarter turn about z; the sub-mesh is offset (1,0,0) and the instance
// (0,0,5).
TEST_F(krMeshDraw, PlacementDecidesHowInstanceAndLocalTransformCombine)
{
    struct Case
    {
        int32_t placement;
        bool nodeMode;
        krMatrix34 world;
        krMatrix34 model;
    };
    krMatrix34 turn = krMatrix34::FromRotation(kDrawTurnZ.ToMatrix(), {1, 0, 0, 0});
    krMatrix34 instance = krMatrix34::FromRotation(kDrawTurnZ.ToMatrix(), {0, 0, 5, 0});
    const Case cases[] = {
        {1, false, instance * turn, krMatrix34::Identity},
        {-1, false, turn * instance, krMatrix34::Identity},
        {0, false, turn, krMatrix34::Identity},
        {0, true, instance, turn},
    };
    // Placement 1 turns the local offset by the instance, -1 the instance's
    // offset by the local turn.
    EXPECT_TRUE(
        SameDrawMatrix(cases[0].world, krMatrix34::FromRotation(cases[0].world.GetRotation(), {0, 1, 5, 0})));
    EXPECT_TRUE(
        SameDrawMatrix(cases[1].world, krMatrix34::FromRotation(cases[1].world.GetRotation(), {1, 0, 5, 0})));
    for (const Case& c : cases)
    {
        auto mesh = Square();
        krSubMesh& sub = *mesh->GetSubMesh(0);
        sub.rotation = kDrawTurnZ;
        sub.position = {1, 0, 0, 0};
        sub.placement = c.placement;
        mesh->nodeMode = c.nodeMode;
        mesh->DrawInFrame(&instance, 1, 0, 0, nullptr, 1);
        const auto draws = video.Draws();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_TRUE(SameDrawMatrix(draws[0].world, c.world)) << c.placement << c.nodeMode;
        EXPECT_TRUE(SameDrawMatrix(draws[0].model, c.model)) << c.placement << c.nodeMode;
    }
}

// Instance 5 is past the single matrix given, so "Far" is skipped like the hidden and disabled
// ones. The deform shows that the one draw left is "Shown".
TEST_F(krMeshDraw, HiddenDisabledAndUninstancedSubMeshesAreSkipped)
{
    auto mesh = Square({"Hidden", "Off", "Far", "Shown"});
    mesh->GetSubMesh(0)->hidden = true;
    mesh->GetSubMesh(1)->enabled = false;
    mesh->GetSubMesh(2)->instanceIndex = 5;
    mesh->GetSubMesh(3)->deform = 0.25f;
    const krMatrix34 world = krMatrix34::Identity;
    mesh->DrawInFrame(&world, 1, 0, 0, nullptr, 1);
    ASSERT_EQ(video.Draws().size(), 1u);
    EXPECT_EQ(video.Draws()[0].deform, 0.25f);
}

// In frame 1, "B" wants instance 2 and only one matrix is given, so only "A" draws. In frame 2
// there are three matrices, and "A" and "B" both draw.
TEST_F(krMeshDraw, MoreInstancesThanAtTheFirstDrawGrowTheHistory)
{
    auto mesh = Square({"A", "B"});
    mesh->GetSubMesh(1)->instanceIndex = 2;
    const krMatrix34 one = Shifted(1, 0, 0);
    mesh->DrawInFrame(&one, 1, 0, 0, nullptr, 1);
    EXPECT_EQ(video.Draws().size(), 1u);
    const krMatrix34 three[3] = {Shifted(1, 0, 0), Shifted(2, 0, 0), Shifted(3, 0, 0)};
    mesh->DrawInFrame(three, 3, 0, 0, nullptr, 2);
    EXPECT_EQ(mesh->GetPreviousMatrices().size(), 3u);
    const auto draws = video.Draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_TRUE(SameDrawMatrix(draws[2].world, three[2]));
    // Instance 2 had no matrix in the last frame, so the grown history starts it at its current
    // matrix.
    EXPECT_TRUE(SameDrawMatrix(draws[2].prevWorld, three[2]));
}

TEST_F(krMeshDraw, PassNumbersWrapIntoTheMask)
{
    // Bits 0 and 31 are set. Pass -1 wraps to 31 and pass 32 wraps to 0, so all three draws go
    // ahead.
    video.passMasks = {0x80000001u};
    auto mesh = Square();
    const krMatrix34 world = krMatrix34::Identity;
    mesh->DrawInFrame(&world, 1, -1, 0, nullptr, 1);
    mesh->DrawInFrame(&world, 1, 32, 0, nullptr, 1);
    mesh->DrawOne(world, 31, 0, nullptr);
    EXPECT_EQ(video.Draws().size(), 3u);
}

} // namespace
