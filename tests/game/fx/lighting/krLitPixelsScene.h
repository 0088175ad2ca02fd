#pragma once
// A lit scene for pixel checks of the deferred renderer on the OpenGL backend
// (llvmpipe without a GPU): faced boxes of the world material, white, written
// with the test mesh writer and drawn through the world's block, and a camera
// at (0, 8, 20) looking a little down along -z; each check adds its lights and
// whatever else it draws to the rig's scene before Draw.
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/video/textures/krTextureLoader.h"
#include "game/world/krCameraConstants.h"
#include "tests/game/fx/lighting/krNewLightingRig.h"
#include "tests/support/krGoldenImage.h"
#include "tests/support/krNormalMeshWriter.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/krt/KrtWriter.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

inline constexpr int32_t kLitPixelsSize[2] = {160, 120};

// What a game object does with its model: hands every render message to it.
class LitPixelsBody : public krMessageReceiver
{
    KR_CLASS(LitPixelsBody, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<LitPixelsBody>& messages)
    {
        messages.Handle<krRender, &LitPixelsBody::OnRender>();
    }
    void OnRender(const krRenderContext& render) { model.OnRender(render, nullptr); }

    krAdvancedMesh model;
};

inline std::string LitPixelsWhiteTexture()
{
    krt::File file;
    file.frames.push_back(krt::MakeFrame(krt::DrawPattern(8, 8, 8, 0xFFFFFFFFu, 0xFFFFFFFFu), 0, 1));
    const std::vector<uint8_t> bytes = krt::Write(file);
    return {bytes.begin(), bytes.end()};
}

// A ground 120 wide whose top is y 0 and a box of 8 standing on it behind the origin.
inline const std::vector<std::pair<krVertex, krVertex>> kLitPixelsGroundAndBox = {{{0, -1, 0}, {60, 1, 60}},
                                                                                  {{0, 4, -10}, {4, 4, 4}}};

// The boxes in the rig's scene, drawn through the world's block, and the
// camera that looks at them.
struct LitPixelsScene
{
    explicit LitPixelsScene(const std::vector<std::pair<krVertex, krVertex>>& boxes = kLitPixelsGroundAndBox)
        : rig(true, kLitPixelsSize[0], kLitPixelsSize[1])
    {
        RegisterTextureLoaders();
        files.Put(u"LitPixelsWhite.KRT", LitPixelsWhiteTexture());
        normalmesh::Shape shape;
        normalmesh::AddBoxes(shape, boxes);
        const std::vector<uint8_t> mesh =
            normalmesh::Write(shape, "krDeferredWorld.KRS", {{"Tex0", "LitPixelsWhite.KRT"}});
        files.Put(u"LitPixels.KRM", std::string(mesh.begin(), mesh.end()));
        // The camera's constants reach the meshes through the world's block, which must hold them.
        krShaderParams& world = rig.owner.world->params;
        for (const char16_t* name : {u"View", u"ViewProj"})
            world.AddParam(krString(name), krShaderParamMatrix, false, true);
        body = std::make_unique<LitPixelsBody>();
        loaded = body->model.LoadMesh(nullptr, krString(u"LitPixels.KRM"), krString(), 1) != nullptr;
        if (!loaded) return;
        body->model.GetMesh()->SetParent(&world);
        const krMatrix34 place = krMatrix34::Identity;
        body->model.SetOrientation(&place, 1, {}, {});
        rig.owner.scene.AddBorrowedEntity(*body);
    }
    // The frame under ambient, with the light added before.
    const gfx::Surface& Draw(const krColor& ambient)
    {
        rig.LookAtTestScene(kLitPixelsSize[0], kLitPixelsSize[1], ambient);
        rig.video->BeginScene();
        // As the game layer does around a camera's whole frame: the light
        // volumes are placed through "ViewProj" after the world's passes.
        krShaderParams& world = rig.owner.world->params;
        PushCameraConstants(world, krCameraConstants::From(rig.camera));
        rig.Frame();
        PopCameraConstants(world);
        return FinishedBackBuffer(*rig.video);
    }

    LightingRig rig;
    MemoryFileSystem files;
    // Both the model and the light leave the scene before the device goes.
    std::unique_ptr<LitPixelsBody> body;
    bool loaded = false;
};
