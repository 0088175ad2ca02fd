// The real-time reflection drawn on the OpenGL backend (llvmpipe without a
// GPU): a room of six differently coloured walls, a sphere in it whose
// shader samples "RealtimeReflectionTex" and a ground quad coloured by
// "ShadowMapMatrix", matching its golden image.
#include "engine/core/config/krVariables.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "game/fx/environment/krNewReflection.h"
#include "game/fx/environment/krRenderUtils.h"
#include "game/fx/lighting/krNewLighting.h"
#include "game/world/objects/krReflectionPass.h"
#include "tests/game/fx/environment/krEnvironmentTestRig.h"
#include "tests/game/fx/lighting/krNewLightingRig.h"
#include "tests/support/krGoldenImage.h"
#include "tests/support/krMeshPixelCanvas.h"
#include "tests/support/krNormalMeshWriter.h"
#include "tests/support/krTestFileSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kReflectionPixelsSize[2] = {160, 120};

// Drawn after the lights straight into the frame, so that no light is needed.
std::string ReflectionPixelsShader(const char* program)
{
    return std::string(
               "<Shader><Style Name='RenderWorldPostAlpha'/><Technique/><Pass Index='0'/><Fragment ") +
           program + " Culling='None' ZWrite='1' ZTest='LessEqual' AlphaBlend='0'/></Shader>";
}

constexpr const char* kReflectionPixelsVertex = R"(
float4x3 World;
float4x4 ViewProj;
float4 CamPos;
struct Out { float4 position : POSITION; float3 world : TEXCOORD0; float3 normal : TEXCOORD1; };
Out main(float3 p : POSITION, float3 n : NORMAL)
{
    Out o;
    o.world = mul(float4(p, 1.0), World);
    o.position = mul(float4(o.world, 1.0), ViewProj);
    o.normal = mul(float4(n, 0.0), World);
    return o;
}
)";

// The sphere: the cube seen along the view reflected about the normal.
constexpr const char* kReflectionPixelsSphere = R"(
samplerCUBE RealtimeReflectionTex;
float4 CamPos;
float4 main(float3 world : TEXCOORD0, float3 normal : TEXCOORD1) : COLOR
{
    float3 r = reflect(normalize(world - CamPos.xyz), normalize(normal));
    return float4(texCUBE(RealtimeReflectionTex, r).rgb, 1.0);
}
)";

// The ground: where the level's shadow map would be read, across as red and
// along as green (the map's v runs against z, from below -0.5).
constexpr const char* kReflectionPixelsGround = R"(
float4x3 ShadowMapMatrix;
float4 main(float3 world : TEXCOORD0, float3 normal : TEXCOORD1) : COLOR
{
    float3 s = mul(float4(world, 1.0), ShadowMapMatrix);
    return float4(saturate(s.x), saturate(-s.y), 0.25, 1.0);
}
)";

// A model handed every render message; the sphere stays out of its own cube.
class ReflectionPixelsBody : public krMessageReceiver
{
    KR_CLASS(ReflectionPixelsBody, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<ReflectionPixelsBody>& messages)
    {
        messages.Handle<krRender, &ReflectionPixelsBody::OnRender>();
    }
    ReflectionPixelsBody(const krString& file, krShaderParams& world, bool reflected) : reflected_(reflected)
    {
        model.LoadMesh(nullptr, file, krString(), 1);
        if (model.GetMesh()) model.GetMesh()->SetParent(&world);
        const krMatrix34 place = krMatrix34::Identity;
        model.SetOrientation(&place, 1, {}, {});
    }
    void OnRender(krRenderContext* render)
    {
        if (reflected_ || !ReflectionPassActive) model.OnRender(*render, nullptr);
    }

    krAdvancedMesh model;

private:
    bool reflected_;
};
} // namespace

TEST(krNewReflectionPixels, ASphereReflectsTheColouredWallsOverAShadowMappedGround)
{
    ShaderTestMount mount;
    for (const char* name : kDeferredShaderFiles)
    {
        std::u16string path = u"Shaders\\";
        for (const char* c = name; *c; ++c)
            path += *c == '/' ? u'\\' : char16_t(*c);
        mount.files.Put(path, ReadRepositoryShaderFile(name));
    }
    mount.files.Put(u"Shaders\\krSolid.KRS",
                    ReflectionPixelsShader("VShader='Utils\\krLine_V.KRLS' PShader='Utils\\krLine_P.KRLS'"));
    mount.files.Put(
        u"Shaders\\krReflectPixels.KRS",
        ReflectionPixelsShader("VShader='krReflectPixels_V.vsh' PShader='krReflectPixels_P.psh'"));
    mount.files.Put(u"Shaders\\krGroundPixels.KRS",
                    ReflectionPixelsShader("VShader='krReflectPixels_V.vsh' PShader='krGroundPixels_P.psh'"));
    mount.files.Put(u"Shaders\\krReflectPixels_V.vsh", kReflectionPixelsVertex);
    mount.files.Put(u"Shaders\\krReflectPixels_P.psh", kReflectionPixelsSphere);
    mount.files.Put(u"Shaders\\krGroundPixels_P.psh", kReflectionPixelsGround);
    MemoryFileSystem files;
    const std::vector<meshfile::Piece> walls = {
        {"Floor", {0, -10, 0}, {10, 0.5f, 10}}, {"Ceiling", {0, 10, 0}, {10, 0.5f, 10}},
        {"West", {-10, 0, 0}, {0.5f, 10, 10}},  {"East", {10, 0, 0}, {0.5f, 10, 10}},
        {"North", {0, 0, -10}, {10, 10, 0.5f}}, {"South", {0, 0, 10}, {10, 10, 0.5f}}};
    const std::vector<uint8_t> room = meshpixels::ShadedPiecesMesh(
        walls, {0xFFE03020u, 0xFF20C040u, 0xFF2050E0u, 0xFFE0D020u, 0xFFC030C0u, 0xFF30D0D0u});
    files.Put(u"ReflectionRoom.KRM", std::string(room.begin(), room.end()));
    normalmesh::Shape sphere, ground;
    normalmesh::AddSphere(sphere, {0, 1, 0}, 2.5f, 16, 24);
    normalmesh::AddBoxes(ground, {{{0, -2.1f, 0}, {6, 0.1f, 6}}});
    const std::vector<uint8_t> sphereFile = normalmesh::Write(sphere, "krReflectPixels.KRS");
    const std::vector<uint8_t> groundFile = normalmesh::Write(ground, "krGroundPixels.KRS");
    files.Put(u"ReflectionSphere.KRM", std::string(sphereFile.begin(), sphereFile.end()));
    files.Put(u"ReflectionGround.KRM", std::string(groundFile.begin(), groundFile.end()));

    TestVideoWindow window;
    gfx::Ref<gfx::Factory> factory = gfx::Factory::Create(gfx::CapsProfile::ShaderModel3);
    gfxgl::ChooseBackend(*factory, "gl");
    auto device = std::make_unique<D3D9Video>(factory);
    D3D9Video* video = device.get();
    CreateTestRenderer(*device, window, kReflectionPixelsSize[0], kReflectionPixelsSize[1]);
    krEngine::Global().Init(std::move(device), nullptr, nullptr);
    krEngine::Global().Start();
    krVariables.Set(krString(u"ReflectionQuality"), krString(u"1"));
    {
        EnvironmentRig rig;
        krShaderParams& params = rig.world->params;
        // The camera's constants reach the meshes through the world's block, which must hold them.
        for (const char16_t* name : {u"View", u"Proj", u"ViewProj"})
            params.AddParam(krString(name), krShaderParamMatrix, false, true);
        params.AddParam(krString(u"CamPos"), krShaderParamVector, false, true);
        const float bounds[8] = {0, 0, 0, 0, 12, 12, 12, 0};
        std::copy(std::begin(bounds), std::end(bounds), rig.world->worldBounds);
        auto* lighting = rig.Add(new krNewLighting(rig.world.get(), &rig.scene));
        lighting->lightingSettingsApplied = true;
        lighting->lerpFogColor = {0.0f, 0.0f, 0.0f, 0.0f};
        rig.Add(new krRenderUtils(nullptr, &params));
        auto* reflection = rig.Add(new krNewReflection(nullptr, &params));
        ASSERT_NE(reflection->GetCube(), nullptr);
        for (const auto& [file, reflected] :
             {std::pair{u"ReflectionRoom.KRM", true}, std::pair{u"ReflectionGround.KRM", true},
              std::pair{u"ReflectionSphere.KRM", false}})
            rig.Add(new ReflectionPixelsBody(krString(file), params, reflected));

        krCamera camera;
        meshpixels::AimCamera(camera, {0, 3, 8}, {0.1f, 0.0f, 0.0f, 0.995f},
                              float(kReflectionPixelsSize[0]) / float(kReflectionPixelsSize[1]));
        camera.SetNearClip(0.5f);
        camera.SetFarClip(100.0f);
        camera.krCamera::Update();
        video->BeginScene();
        for (const int32_t pass : {0, 1, 30})
            rig.View(camera, pass);
        const gfx::Surface& frame = FinishedBackBuffer(*video);
        // The sphere shows the walls behind the camera; the ground its place in the level's box.
        const std::vector<uint32_t> shown = SurfacePixels(frame);
        EXPECT_NE(shown[size_t(60 * kReflectionPixelsSize[0] + 80)],
                  shown[size_t(60 * kReflectionPixelsSize[0] + 5)]);
        EXPECT_EQ(shown[size_t(110 * kReflectionPixelsSize[0] + 80)] & 0xFFu, 0x40u);
        EXPECT_EQ(CompareWithGolden(frame, "tests/game/fx/environment/golden/ReflectingSphere.png", 3), "");
    }
    krVariables.Set(krString(u"ReflectionQuality"), krString(), true);
    krEngine::Global().ReleaseDevices();
}
