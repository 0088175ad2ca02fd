#pragma once
// The deferred renderer on the recording device: the repository's shader set
// mounted, a world without rendering over a scene of its own whose racing
// scene hands every render message to a recorder, and a camera.
#include "engine/runtime/krEngine.h"
#include "engine/video/shaders/krShaderParams.h"
#include "game/fx/lighting/krFastLight.h"
#include "game/fx/lighting/krNewLighting.h"
#include "platform/gfxcpu/CpuFactory.h"
#include "platform/gfxgl/GlInstall.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"
#include "tests/game/fx/lighting/krShadowTestGame.h"
#include "tests/support/krVideoTestRig.h"

#include <memory>
#include <string>
#include <vector>

// The deferred renderer's shader files, by folder below "Shaders".
inline constexpr const char* kDeferredShaderFiles[] = {"krDeferredLight_V.vsh",
                                                       "krDeferredLight_P.psh",
                                                       "krDirectionalLight.KRS",
                                                       "krDirectionalLight_Shadow.KRS",
                                                       "krDirectionalLight_DynamicShadow.KRS",
                                                       "krOmniLight.KRS",
                                                       "krSpotLight.KRS",
                                                       "krDef2MotionBlur.KRS",
                                                       "krDef2MotionBlur_P.psh",
                                                       "krSpriteProgram_V.vsh",
                                                       "krDownScale4x.KRS",
                                                       "krDownScale4x_P.psh",
                                                       "Sprite/krSprite_PSOverlay.KRS",
                                                       "Sprite/krSprite_PSOverlay_P.psh",
                                                       "krDeferredWorld.KRS",
                                                       "krDeferredWorld_V.vsh",
                                                       "krDeferredWorld_P.psh",
                                                       "krGaussianBlur_H.KRS",
                                                       "krGaussianBlur_H_P.psh",
                                                       "krGaussianBlur_V.KRS",
                                                       "krGaussianBlur_V_P.psh",
                                                       "Sprite/krSprite_Add.KRS",
                                                       "Sprite/krSprite_V.KRLS",
                                                       "Sprite/krSprite_P.KRLS",
                                                       "krMotionBlur.KRS",
                                                       "krMotionBlur_P.psh",
                                                       "krRadialBlur.KRS",
                                                       "krRadialBlur_P.psh",
                                                       "krDOF.KRS",
                                                       "krDOF_P.psh"};

// What one render message carried, and "InvRes" when it came.
struct LightingMessage
{
    int32_t pass;
    uint32_t passBit;
    int32_t style;
    int32_t viewOwnerId;
    float invRes[2];
};

class LightingMessageRecorder : public krMessageReceiver
{
    KR_CLASS(LightingMessageRecorder, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<LightingMessageRecorder>& messages)
    {
        messages.Handle<krRender, &LightingMessageRecorder::OnRender>();
    }
    void OnRender(const krRenderContext& render)
    {
        LightingMessage m{render.pass, render.passBit, render.style, render.viewOwnerId, {0.0f, 0.0f}};
        krShaderParamEntry* entry = nullptr;
        if (params && params->FindById(krShaderParams::IdOf(krString(u"InvRes")), &entry) &&
            entry->HasValue())
            std::memcpy(m.invRes, entry->GetData(), 8);
        messages.push_back(m);
        // Counted as a mesh's pass would count its draw.
        if (render.style == drawnStyle)
            if (krVideo* video = krEngine::Global().GetVideo()) ++video->Stats.DrawCalls;
    }

    krShaderParams* params = nullptr;
    std::vector<LightingMessage> messages;
    // Messages of this style count one draw each (0: none).
    int32_t drawnStyle = 0;
};

class LightingRig
{
public:
    // onGl: the OpenGL backend (llvmpipe without a GPU) draws the pixels.
    explicit LightingRig(bool onGl = false, int32_t width = 64, int32_t height = 48)
    {
        for (const char* name : kDeferredShaderFiles)
        {
            std::u16string path = u"Shaders\\";
            for (const char* c = name; *c; ++c)
                path += *c == '/' ? u'\\' : char16_t(*c);
            mount.files.Put(path, ReadRepositoryShaderFile(name));
        }
        auto device = MakeTestVideo();
        if (onGl)
        {
            gfx::Ref<gfx::Factory> factory = gfx::raster::CreateFactory(gfx::CapsProfile::ShaderModel3);
            gfxgl::ChooseBackend(*factory, "gl");
            device = std::make_unique<D3D9Video>(factory);
        }
        video = device.get();
        CreateTestRenderer(*device, window, width, height);
        krEngine::Global().Init(std::move(device), nullptr, nullptr);
        krEngine::Global().Start();
        auto recorderOwned = std::make_unique<LightingMessageRecorder>();
        recorder = recorderOwned.get();
        recorder->params = &owner.world->params;
        owner.scene.AddEntity(std::move(recorderOwned));
        camera.SetNearClip(1.0f);
        camera.SetAspect(1.0f);
        camera.Update();
    }
    ~LightingRig()
    {
        lighting.reset();
        owner.world.reset();
        krEngine::Global().ReleaseDevices();
    }
    void MakeLighting()
    {
        lighting = std::make_unique<krNewLighting>(game, owner.world.get(), &owner.scene);
        lighting->lightingSettingsApplied = true;
    }
    // The pixel checks' sunny view: a directional light down and towards -z,
    // a little from the side, over a dim ambient, and the camera above and
    // behind the origin looking down at it, for a frame of that size. The
    // light must leave the scene before the rig goes.
    // The lighting under ambient without fog, and the camera at (0, 8, 20)
    // looking a little down along -z.
    void LookAtTestScene(int32_t width, int32_t height, const krColor& ambient)
    {
        MakeLighting();
        lighting->ambientColor = ambient;
        lighting->lerpFogColor = {0.0f, 0.0f, 0.0f, 0.0f};
        camera.position = {0.0f, 8.0f, 20.0f, 0.0f};
        camera.orientation = {0.17f, 0.0f, 0.0f, 0.985f};
        camera.SetAspect(float(width) / float(height));
        camera.SetFarClip(500.0f);
        camera.Update();
    }
    // A directional light down, towards +z and a little from the side.
    std::unique_ptr<krFastLight> AddSun()
    {
        auto sun = std::make_unique<krFastLight>();
        sun->SetType(krFastLight::Directional);
        sun->rotation = {-0.5f, 0.2f, 0.0f, 0.84f};
        sun->diffuse = {1.0f, 0.9f, 0.7f, 1.0f};
        sun->Enable();
        owner.scene.AddBorrowedEntity(*sun);
        return sun;
    }
    std::unique_ptr<krFastLight> MakeSunnyView(int32_t width, int32_t height)
    {
        std::unique_ptr<krFastLight> sun = AddSun();
        LookAtTestScene(width, height, {0.15f, 0.17f, 0.25f, 1.0f});
        return sun;
    }
    void Send(int32_t pass, int32_t style = 0, bool withCamera = true)
    {
        krRenderContext render;
        render.camera = withCamera ? &camera : nullptr;
        render.pass = pass;
        render.passBit = 1u << uint32_t(pass);
        render.style = style;
        lighting->RenderDeferred(render);
    }
    // Groups 0, 1 and 30 of a camera's frame.
    void Frame()
    {
        for (const int32_t pass : {0, 1, 30})
            Send(pass);
    }
    std::vector<gfx::CallRecord> Calls(std::initializer_list<gfx::Call> kinds) const
    {
        return RecordedCalls(*video, kinds);
    }
    // The indexed draws from the light geometry (16-byte vertices; the
    // sprite renderer's are wider).
    std::vector<gfx::CallRecord> LightDraws() const
    {
        std::vector<gfx::CallRecord> draws;
        uint32_t stride = 0;
        for (const gfx::CallRecord& call :
             Calls({gfx::Call::SetStreamSource, gfx::Call::DrawIndexedPrimitive}))
        {
            if (call.call == gfx::Call::SetStreamSource && call.args[0] == 0) stride = call.args[2];
            if (call.call == gfx::Call::DrawIndexedPrimitive && stride == 16) draws.push_back(call);
        }
        return draws;
    }
    void ClearCalls() { video->GetDevice()->GetRecorder().Clear(); }
    const krShaderParamEntry* WorldParam(const char16_t* name) const
    {
        krShaderParamEntry* entry = nullptr;
        owner.world->params.FindById(krShaderParams::IdOf(krString(name)), &entry);
        return entry;
    }

    ShaderTestMount mount;
    TestVideoWindow window;
    D3D9Video* video = nullptr;
    ShadowTestGame game{{0.0f, 10.0f, 0.0f, 0.0f}};
    ShadowTestWorld owner;
    LightingMessageRecorder* recorder = nullptr;
    krCamera camera;
    std::unique_ptr<krNewLighting> lighting;
};
