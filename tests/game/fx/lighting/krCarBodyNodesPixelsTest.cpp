// The demo car body's material drawn on the OpenGL backend (llvmpipe without
// a GPU) through the deferred renderer: a chassis is drawn by nodes, each
// sub-mesh's node as "World" and its own place as "Model", so a box off its
// node's origin shows where the model put it, the same as drawn placed.
#include "engine/mesh/krMesh.h"
#include "game/fx/lighting/krFastLight.h"
#include "tests/game/fx/lighting/krLitPixelsScene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The scene's ground and a body box beside the origin, drawn by nodes or placed.
std::vector<uint32_t> CarBodyNodesPixels(bool byNodes, const char* golden)
{
    LitPixelsScene scene({{{0, -1, 0}, {60, 1, 60}}});
    EXPECT_TRUE(scene.loaded);
    for (const char* name : {"krDemoCarBody.KRS", "krDemoCarBody_V.vsh", "krDemoCarBody_P.psh"})
        scene.rig.mount.files.Put(u"Shaders\\" + std::u16string(name, name + std::strlen(name)),
                                  ReadRepositoryShaderFile(name));
    const std::vector<uint8_t> bytes = meshfile::WriteMesh(meshfile::PiecesMesh(
        {{"CAR_Body", {6, 3, -5, 0}, {2, 3, 2, 0}}}, "krDemoCarBody.KRS", "LitPixelsWhite.KRT"));
    scene.files.Put(u"CarBodyNodes.KRM", std::string(bytes.begin(), bytes.end()));
    auto body = std::make_unique<LitPixelsBody>();
    auto* mesh =
        static_cast<krMesh*>(body->model.LoadMesh(nullptr, krString(u"CarBodyNodes.KRM"), krString(), 1));
    EXPECT_NE(mesh, nullptr);
    if (!mesh) return {};
    mesh->SetParent(&scene.rig.owner.world->params);
    mesh->nodeMode = byNodes;
    const krMatrix34 place = krMatrix34::Identity;
    body->model.SetOrientation(&place, 1, {}, {});
    scene.rig.owner.scene.AddBorrowedEntity(*body);
    const std::unique_ptr<krFastLight> sun = scene.rig.AddSun();
    const gfx::Surface& frame = scene.Draw({0.15f, 0.17f, 0.25f, 1.0f});
    if (golden)
    {
        EXPECT_EQ(CompareWithGolden(frame, golden, 3), "");
    }
    std::vector<uint32_t> pixels = SurfacePixels(frame);
    scene.rig.owner.scene.RemoveEntity(body.get(), 0);
    return pixels;
}
} // namespace

TEST(krCarBodyNodesPixels, APieceOffItsNodeShowsWhereTheModelPutIt)
{
    const std::vector<uint32_t> byNodes =
        CarBodyNodesPixels(true, "tests/game/fx/lighting/golden/CarBodyByNodes.png");
    const std::vector<uint32_t> placed = CarBodyNodesPixels(false, nullptr);
    ASSERT_EQ(byNodes.size(), placed.size());
    size_t differing = 0;
    for (size_t i = 0; i < placed.size(); ++i)
        differing += byNodes[i] != placed[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u) << "drawn by nodes as drawn placed";
}
