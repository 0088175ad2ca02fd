// The deferred renderer's frame drawn on the OpenGL backend (llvmpipe without
// a GPU): a ground and a box of the world material, written with the
// project's mesh writer, lit by one directional light through the geometry
// targets; the picture matches its golden image.
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "engine/video/textures/krTextureLoader.h"
#include "game/fx/lighting/krFastLight.h"
#include "tests/game/fx/lighting/krNewLightingRig.h"
#include "tests/support/krGoldenImage.h"
#include "tests/support/krNormalMeshWriter.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/krt/KrtWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kLitPixelsSize[2] = {160, 120};

// What a game object does with its model: hands every render message to it.
class LitPixelsBody : public krMessageReceiver
{
    KR_CLASS(LitPixelsBody, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<LitPixelsBody>& messages)
    {
        messages.Handle<krRender, &LitPixelsBody::OnRender>();
    }
    void OnRender(krRenderContext* render) { model.OnRender(*render, nullptr); }

    krAdvancedMesh model;
};

std::string LitPixelsWhiteTexture()
{
    krt::File file;
    file.frames.push_back(krt::MakeFrame(krt::DrawPattern(8, 8, 8, 0xFFFFFFFFu, 0xFFFFFFFFu), 0, 1));
    const std::vector<uint8_t> bytes = krt::Write(file);
    return {bytes.begin(), bytes.end()};
}
} // namespace

TEST(krNewLightingPixels, AGroundAndABoxOfTheWorldMaterialUnderADirectionalLight)
{
    LightingRig rig(true, kLitPixelsSize[0], kLitPixelsSize[1]);
    RegisterTextureLoaders();
    MemoryFileSystem files;
    files.Put(u"LitPixelsWhite.KRT", LitPixelsWhiteTexture());
    normalmesh::Shape shape;
    normalmesh::AddBoxes(shape, {{{0, -1, 0}, {60, 1, 60}}, {{0, 4, -10}, {4, 4, 4}}});
    const std::vector<uint8_t> mesh =
        normalmesh::Write(shape, "krDeferredWorld.KRS", {{"Tex0", "LitPixelsWhite.KRT"}});
    files.Put(u"LitPixels.KRM", std::string(mesh.begin(), mesh.end()));
    // The camera's constants reach the meshes through the world's block, which must hold them.
    krShaderParams& world = rig.owner.world->params;
    for (const char16_t* name : {u"View", u"ViewProj"})
        world.AddParam(krString(name), krShaderParamMatrix, false, true);
    // Both leave the scene before the device goes.
    auto body = std::make_unique<LitPixelsBody>();
    ASSERT_NE(body->model.LoadMesh(nullptr, krString(u"LitPixels.KRM"), krString(), 1), nullptr);
    body->model.GetMesh()->SetParent(&world);
    const krMatrix34 place = krMatrix34::Identity;
    body->model.SetOrientation(&place, 1, {}, {});
    rig.owner.scene.AddEntity(body.get());

    auto sun = std::make_unique<krFastLight>();
    sun->SetType(krFastLight::Directional);
    // Down and towards -z, a little from the side: its beam is about (-0.12, -0.94, -0.3).
    sun->rotation = {-0.8f, 0.1f, 0.0f, 0.59f};
    sun->diffuse = {1.0f, 0.9f, 0.7f, 1.0f};
    sun->Enable();
    rig.owner.scene.AddEntity(sun.get());

    rig.MakeLighting();
    rig.lighting->ambientColor = {0.15f, 0.17f, 0.25f, 1.0f};
    rig.lighting->lerpFogColor = {0.0f, 0.0f, 0.0f, 0.0f};
    rig.camera.position = {0.0f, 8.0f, 20.0f, 0.0f};
    rig.camera.orientation = {0.17f, 0.0f, 0.0f, 0.985f};
    rig.camera.SetAspect(float(kLitPixelsSize[0]) / float(kLitPixelsSize[1]));
    rig.camera.SetFarClip(500.0f);
    rig.camera.Update();
    rig.video->BeginScene();
    rig.Frame();
    const gfx::Surface& frame = FinishedBackBuffer(*rig.video);
    // The light reaches the ground far above the ambient; the empty sky stays black.
    const std::vector<uint32_t> shown = SurfacePixels(frame);
    EXPECT_GT((shown[size_t(100 * kLitPixelsSize[0] + 80)] >> 16) & 0xFFu, 0xC0u);
    EXPECT_EQ(shown[size_t(5 * kLitPixelsSize[0] + 80)] & 0xFFFFFFu, 0u);
    EXPECT_EQ(CompareWithGolden(frame, "tests/game/fx/lighting/golden/LitGroundAndBox.png", 3), "");
}
