#pragma once
// What the debug shapes of effect components are drawn on in tests: the
// engine's device on the OpenGL backend (llvmpipe without a GPU), its view the
// identity but for a projection that keeps depths inside the clip range, a
// white canvas, and the scene begun with the recorder emptied. The switch
// variable named is turned off again at the end. Header-only.
#include "engine/core/config/krVariables.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/shaders/krShaderParamEntry.h"
#include "platform/gfxcpu/CpuFactory.h"
#include "platform/gfxgl/GlInstall.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"
#include "tests/support/krGoldenImage.h"
#include "tests/support/krVideoTestRig.h"

#include <memory>

class DebugPassCanvas
{
public:
    static constexpr int32_t kWidth = 64;
    static constexpr int32_t kHeight = 48;

    explicit DebugPassCanvas(const char16_t* switchName) : switch_(switchName)
    {
        gfx::Ref<gfx::Factory> factory = gfx::raster::CreateFactory(gfx::CapsProfile::ShaderModel3);
        gfxgl::ChooseBackend(*factory, "gl");
        auto device = std::make_unique<D3D9Video>(factory);
        video = device.get();
        CreateTestRenderer(*device, window, kWidth, kHeight);
        krEngine::Global().Init(std::move(device), nullptr, nullptr);
        krEngine::Global().Start();
        const float proj[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.25f, 0.5f};
        params.SetMatrix34(params.AddParam(krString(u"Proj"), krShaderParamMatrix, false, true), proj);
        const float all[4] = {0, 0, float(kWidth), float(kHeight)};
        video->SetViewport(&params, all, 0.0f, 1.0f);
        video->Clear(3, &krColor::White, 1.0f, 0);
        video->BeginScene();
        video->GetDevice()->GetRecorder().Clear();
    }
    ~DebugPassCanvas()
    {
        if (!finished_) video->EndScene();
        krVariables.Set(krString(switch_), krString(u"0"));
        krEngine::Global().ReleaseDevices();
    }
    DebugPassCanvas(const DebugPassCanvas&) = delete;
    DebugPassCanvas& operator=(const DebugPassCanvas&) = delete;

    const gfx::Surface& Finish()
    {
        finished_ = true;
        return FinishedBackBuffer(*video);
    }
    static void Render(krMessageReceiver& part, int32_t pass, int32_t subIndex)
    {
        krRenderContext render;
        render.pass = pass;
        render.style = subIndex;
        krSendMessage<krRender>(part, render);
    }

    ShaderTestMount mount;
    TestVideoWindow window;
    krShaderParams params;
    D3D9Video* video = nullptr;

private:
    const char16_t* switch_;
    bool finished_ = false;
};
