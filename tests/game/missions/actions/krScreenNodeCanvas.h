#pragma once
// The engine's video device and sprite renderer on the headless device's
// rasteriser, as the screen nodes find them, with a HUD that shows menus (a
// test makes it its game's current one); all gone again when the canvas ends.
#include "engine/menu/krMenu.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krTextureFill.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "game/base/hud/krHUD.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"
#include "tests/support/krGoldenImage.h"
#include "tests/support/krPatternTexture.h"
#include "tests/support/krVideoTestRig.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Shows the menus it is given, owning those pushed with their ownership.
class TestHud : public krHUD
{
public:
    void PushElement(std::unique_ptr<krMenu> element) override { owned.push_back(std::move(element)); }
    void PushElement(krMenu* element) override
    {
        if (std::find(elements.begin(), elements.end(), element) == elements.end())
            elements.push_back(element);
    }
    void RemoveElement(krMenu* element) override
    {
        const auto found = std::find(elements.begin(), elements.end(), element);
        if (found != elements.end()) elements.erase(found);
    }

    std::vector<krMenu*> elements;
    std::vector<std::unique_ptr<krMenu>> owned;
};

class ScreenNodeCanvas
{
public:
    static constexpr int32_t kWidth = 160;
    static constexpr int32_t kHeight = 120;

    ScreenNodeCanvas()
    {
        auto device = MakeTestVideo();
        video = device.get();
        CreateTestRenderer(*device, window, kWidth, kHeight);
        krEngine::Global().Init(std::move(device), nullptr, nullptr);
        krEngine::Global().Start();
        sprites = krEngine::Global().GetSpriteRenderer();
        const float all[4] = {0, 0, float(kWidth), float(kHeight)};
        video->SetViewport(nullptr, all, 0.0f, 1.0f);
        video->Clear(1, &krColor::White, 1.0f, 0);
        video->BeginScene();
    }
    ~ScreenNodeCanvas()
    {
        if (!finished_) video->EndScene();
        // The clip rectangles are the program's: none is left behind.
        sprites->PopClipRect();
        krEngine::Global().ReleaseDevices();
    }

    // A new texture the caller owns.
    krTexture* Texture(int32_t width, int32_t height, const std::function<uint32_t(int32_t, int32_t)>& texel)
    {
        return MakePatternTexture(video, width, height, texel);
    }
    const gfx::Surface& Finish()
    {
        finished_ = true;
        return FinishedBackBuffer(*video);
    }

    ShaderTestMount mount;
    TestVideoWindow window;
    TestHud hud;
    D3D9Video* video = nullptr;
    krSpriteRenderer* sprites = nullptr;

private:
    bool finished_ = false;
};
