#pragma once
// A small generated scene for the real-time reflection on the OpenGL backend
// (llvmpipe without a GPU): a room of six walls, each coloured by the normal
// of its inner face, a sphere whose shader samples "RealtimeReflectionTex"
// and a ground quad coloured by "ShadowMapMatrix", all drawn after the lights
// straight into the deferred renderer's frame; the world with its lighting,
// render utilities and reflection, and a camera inside the room. Meshes are
// written with the project's mesh writer. Header-only, for the pixel check
// and the benchmark.
#include "engine/core/config/krVariables.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "game/fx/environment/krNewReflection.h"
#include "game/fx/environment/krRenderUtils.h"
#include "game/fx/lighting/krNewLighting.h"
#include "game/world/objects/krReflectionPass.h"
#include "platform/gfxcpu/CpuFactory.h"
#include "tests/game/fx/environment/krEnvironmentTestRig.h"
#include "tests/game/fx/lighting/krNewLightingRig.h"
#include "tests/support/krNormalMeshWriter.h"
#include "tests/support/krTestFileSystem.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace reflectionroom
{

inline std::string Shader(const char* programs)
{
    return std::string(
               "<Shader><Style Name='RenderWorldPostAlpha'/><Technique/><Pass Index='0'/><Fragment ") +
           programs + " Culling='None' ZWrite='1' ZTest='LessEqual' AlphaBlend='0'/></Shader>";
}

inline constexpr const char* kVertexProgram = R"(
float4x3 World;
float4x4 ViewProj;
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

// The walls: the inner faces' normals differ, so each wall has its colour.
inline constexpr const char* kWallProgram = R"(
float4 main(float3 world : TEXCOORD0, float3 normal : TEXCOORD1) : COLOR
{
    return float4(normalize(normal) * 0.4 + 0.5, 1.0);
}
)";

// The sphere: the cube seen along the view reflected about the normal.
inline constexpr const char* kSphereProgram = R"(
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
inline constexpr const char* kGroundProgram = R"(
float4x3 ShadowMapMatrix;
float4 main(float3 world : TEXCOORD0, float3 normal : TEXCOORD1) : COLOR
{
    float3 s = mul(float4(world, 1.0), ShadowMapMatrix);
    return float4(saturate(s.x), saturate(-s.y), 0.25, 1.0);
}
)";

// A model handed every render message; the sphere stays out of its own cube.
class Body : public krMessageReceiver
{
    KR_CLASS(Body, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<Body>& messages)
    {
        messages.Handle<krRender, &Body::OnRender>();
    }
    Body(const krString& file, krShaderParams& world, const krWorldRender* render, bool reflected)
        : render_(render), reflected_(reflected)
    {
        model.LoadMesh(nullptr, file, krString(), 1);
        if (model.GetMesh()) model.GetMesh()->SetParent(&world);
        const krMatrix34 place = krMatrix34::Identity;
        model.SetOrientation(&place, 1, {}, {});
    }
    void OnRender(const krRenderContext& render)
    {
        if (reflected_ || !DrawsReflection(render_)) model.OnRender(render, nullptr);
    }

    krAdvancedMesh model;

private:
    const krWorldRender* render_;
    bool reflected_;
};

inline void PutMesh(MemoryFileSystem& files, const std::u16string& name, const normalmesh::Shape& shape,
                    const std::string& shader)
{
    const std::vector<uint8_t> bytes = normalmesh::Write(shape, shader);
    files.Put(name, std::string(bytes.begin(), bytes.end()));
}

class Room
{
public:
    // "ReflectionQuality" 1 (quality not 0) draws the cube at every frame, 0 once.
    Room(int32_t width, int32_t height, int32_t quality)
    {
        for (const char* name : kDeferredShaderFiles)
        {
            std::u16string path = u"Shaders\\";
            for (const char* c = name; *c; ++c)
                path += *c == '/' ? u'\\' : char16_t(*c);
            mount.files.Put(path, ReadRepositoryShaderFile(name));
        }
        mount.files.Put(u"Shaders\\krRoomWall.KRS",
                        Shader("VShader='krRoom_V.vsh' PShader='krRoomWall_P.psh'"));
        mount.files.Put(u"Shaders\\krRoomSphere.KRS",
                        Shader("VShader='krRoom_V.vsh' PShader='krRoomSphere_P.psh'"));
        mount.files.Put(u"Shaders\\krRoomGround.KRS",
                        Shader("VShader='krRoom_V.vsh' PShader='krRoomGround_P.psh'"));
        mount.files.Put(u"Shaders\\krRoom_V.vsh", kVertexProgram);
        mount.files.Put(u"Shaders\\krRoomWall_P.psh", kWallProgram);
        mount.files.Put(u"Shaders\\krRoomSphere_P.psh", kSphereProgram);
        mount.files.Put(u"Shaders\\krRoomGround_P.psh", kGroundProgram);
        normalmesh::Shape walls, sphere, ground;
        normalmesh::AddBoxes(walls, {{{0, -10, 0}, {10, 0.5f, 10}},
                                     {{0, 10, 0}, {10, 0.5f, 10}},
                                     {{-10, 0, 0}, {0.5f, 10, 10}},
                                     {{10, 0, 0}, {0.5f, 10, 10}},
                                     {{0, 0, -10}, {10, 10, 0.5f}},
                                     {{0, 0, 10}, {10, 10, 0.5f}}});
        normalmesh::AddSphere(sphere, {0, 1, 0}, 2.5f, 16, 24);
        normalmesh::AddBoxes(ground, {{{0, -2.1f, 0}, {6, 0.1f, 6}}});
        PutMesh(files, u"RoomWalls.KRM", walls, "krRoomWall.KRS");
        PutMesh(files, u"RoomSphere.KRM", sphere, "krRoomSphere.KRS");
        PutMesh(files, u"RoomGround.KRM", ground, "krRoomGround.KRS");

        gfx::Ref<gfx::Factory> factory = gfx::raster::CreateFactory(gfx::CapsProfile::ShaderModel3);
        gfxgl::ChooseBackend(*factory, "gl");
        auto device = std::make_unique<D3D9Video>(factory);
        video = device.get();
        CreateTestRenderer(*device, window, width, height);
        krEngine::Global().Init(std::move(device), nullptr, nullptr);
        krEngine::Global().Start();
        krVariables.Set(krString(u"ReflectionQuality"), krString(quality != 0 ? u"1" : u"0"));

        world = std::make_unique<EnvironmentRig>();
        krShaderParams& params = world->world->params;
        // The camera's constants reach the meshes through the world's block, which must hold them.
        for (const char16_t* name : {u"View", u"Proj", u"ViewProj"})
            params.AddParam(krString(name), krShaderParamMatrix, false, true);
        params.AddParam(krString(u"CamPos"), krShaderParamVector, false, true);
        const float bounds[8] = {0, 0, 0, 0, 12, 12, 12, 0};
        std::copy(std::begin(bounds), std::end(bounds), world->world->worldBounds);
        lighting =
            world->Add(std::make_unique<krNewLighting>(world->game, world->world.get(), &world->scene));
        lighting->lightingSettingsApplied = true;
        lighting->lerpFogColor = {0.0f, 0.0f, 0.0f, 0.0f};
        world->Add(std::make_unique<krRenderUtils>(world->game, nullptr, &params));
        reflection = world->Add(std::make_unique<krNewReflection>(world->game, nullptr, &params));
        for (const auto& [file, reflected] :
             {std::pair{u"RoomWalls.KRM", true}, std::pair{u"RoomGround.KRM", true},
              std::pair{u"RoomSphere.KRM", false}})
            world->Add(std::make_unique<Body>(krString(file), params, world->world->worldRender, reflected));

        camera.position = {0, 3, 8, 0};
        camera.orientation = {0.1f, 0.0f, 0.0f, 0.995f};
        camera.SetFov(1.0471976f);
        camera.SetAspect(float(width) / float(height));
        camera.SetNearClip(0.5f);
        camera.SetFarClip(100.0f);
        camera.krCamera::Update();
    }
    ~Room()
    {
        world.reset();
        krEngine::Global().ReleaseDevices();
        krVariables.Set(krString(u"ReflectionQuality"), krString(), true);
    }
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    // The camera's groups as the world scene sends them: the cube at 0, the frame at 1.
    void Frame()
    {
        video->BeginScene();
        for (const int32_t pass : {0, 1, 30})
            world->View(camera, pass);
    }

    ShaderTestMount mount;
    MemoryFileSystem files;
    TestVideoWindow window;
    D3D9Video* video = nullptr;
    std::unique_ptr<EnvironmentRig> world;
    krNewLighting* lighting = nullptr;
    krNewReflection* reflection = nullptr;
    krCamera camera;
};

} // namespace reflectionroom
