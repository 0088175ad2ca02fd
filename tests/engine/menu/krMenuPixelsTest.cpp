// A generated 800 x 600 menu (a dialog of three aligned, clipped and coloured
// text buttons, and the cursor) stretched over a 1280 x 720 back buffer on the
// OpenGL backend (llvmpipe without a GPU), against its reviewed golden image.
#include "engine/menu/krMenu.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/menu/krTextButton.h"
#include "engine/runtime/krEngine.h"
#include "engine/fonts/krFont.h"
#include "engine/video/textures/krTextureLoader.h"
#include "platform/gfxgl/GlInstall.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"
#include "tests/support/krGoldenImage.h"
#include "tests/support/krHeldKeysInput.h"
#include "tests/support/krSpriteTestKit.h"
#include "tests/support/krTestFileSystem.h"
#include "tests/support/krVideoTestRig.h"
#include "tools/krt/KrtWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{

// Gives every text button the grid font, whose glyphs are solid cells.
class krMenuPixelsFontFunc : public krMessageReceiver
{
    KR_CLASS(krMenuPixelsFontFunc, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krMenuPixelsFontFunc>& messages)
    {
        messages.Handle<krMenuFont, &krMenuPixelsFontFunc::OnFont>();
    }
    void OnFont(krMenuFontData* record) { record->font = font; }

    krFont* font = nullptr;
};

class MenuPixelsMouse : public HeldKeysInput
{
public:
    krCursorPosition GetCursorPosition(int32_t) override { return {600, 420}; }
    bool IsCursorInWindow(int32_t) override { return true; }
};

// Left at the top left, a clipped centred line cut by its block in the
// middle, right-aligned at the bottom right through panel alignment.
constexpr const char* kPixelsMenu =
    "<krDialog><Modal/>"
    "<krTextButton><Ref IntName=\"Left\"/><Pos x=\"40\" y=\"40\"/><Font Func=\"krMenuPixelsFontFunc\"/>"
    "</krTextButton>"
    "<krTextButton><Ref IntName=\"Clipped\"/><Pos x=\"400\" y=\"280\"/><Align x=\"Center\"/>"
    "<Size x=\"120\" y=\"16\" Clip=\"1\"/><Text Align=\"Center\"/><Font Func=\"krMenuPixelsFontFunc\"/>"
    "</krTextButton>"
    "<krTextButton><Ref IntName=\"Right\"/><Pos x=\"-40\" y=\"-60\"/><Align x=\"Max\" y=\"Max\"/>"
    "<PanelAlign x=\"Max\" y=\"Max\"/><Text Align=\"Right\"/><Font Func=\"krMenuPixelsFontFunc\"/>"
    "</krTextButton>"
    "</krDialog>";

// A 16 x 16 arrow: opaque white inside a black edge, transparent elsewhere.
std::string CursorFile()
{
    gfx::Image arrow = krt::DrawPattern(16, 16, 16, 0, 0);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x <= y / 2 + 1 && x < 16; ++x)
        {
            const uint32_t texel = x == 0 || x == y / 2 + 1 || y == 15 ? 0xFF000000u : 0xFFFFFFFFu;
            std::memcpy(arrow.bytes.data() + size_t(y) * arrow.pitch + size_t(x) * 4, &texel, 4);
        }
    krt::File file;
    file.frames.push_back(krt::MakeFrame(arrow, 0, 1));
    const std::vector<uint8_t> bytes = krt::Write(file);
    return {bytes.begin(), bytes.end()};
}

void SetButton(const char16_t* name, const char16_t* text, const krColor& colour)
{
    auto* button = dynamic_cast<krTextButton*>(krGameMenuItem::FindByIntName(krString(name)));
    ASSERT_NE(button, nullptr) << std::string(name, name + std::char_traits<char16_t>::length(name));
    button->SetText(krString(text));
    button->SetColorImmediate(colour);
}

} // namespace

TEST(krMenuPixels, AMenuStretchedOverAWiderScreenMatchesItsGoldenImage)
{
    ShaderTestMount mount;
    mount.files.Put(u"Shaders\\Sprite\\krSprite_AlphaCopy.KRS",
                    ReadRepositoryShaderFile("Sprite/krSprite_AlphaCopy.KRS"));
    MemoryFileSystem files;
    files.Put(u"Menu\\Pixels.krMenu", kPixelsMenu);
    files.Put(u"Mouse0.KRT", CursorFile());

    gfx::Ref<gfx::Factory> factory = gfx::Factory::Create(gfx::CapsProfile::ShaderModel3);
    gfxgl::ChooseBackend(*factory, "gl");
    auto device = std::make_unique<D3D9Video>(factory);
    D3D9Video* video = device.get();
    TestVideoWindow window;
    CreateTestRenderer(*device, window, 1280, 720);
    MenuPixelsMouse mouse;
    krEngine::Global().Init(std::move(device), nullptr, &mouse);
    krEngine::Global().Start();
    RegisterTextureLoaders();
    std::shared_ptr<krFont> font = MakeGridFont(video);
    krMenuPixelsFontFunc fontFunc;
    fontFunc.font = font.get();
    RegisterMenuFunc(&fontFunc);
    {
        krMenu menu(krString(u"Pixels.krMenu"), false, true);
        menu.enabled = true;
        SetButton(u"Left", u"LEFT", {1.0f, 0.2f, 0.2f, 1.0f});
        SetButton(u"Clipped", u"A CENTRED LINE LONGER THAN ITS BLOCK", {0.2f, 1.0f, 0.2f, 1.0f});
        SetButton(u"Right", u"RIGHT", {0.3f, 0.5f, 1.0f, 0.5f});
        menu.Update(0.1f, 0);
        menu.Update(0.1f, 0);

        const float all[4] = {0, 0, 1280, 720};
        video->SetViewport(nullptr, all, 0.0f, 1.0f);
        const krColor backdrop{0.2f, 0.25f, 0.3f, 1.0f};
        video->Clear(krClearColor, &backdrop, 1.0f, 0);
        video->BeginScene();
        const float origin[2] = {0.0f, 0.0f};
        menu.Render(origin);
        EXPECT_EQ(CompareWithGolden(FinishedBackBuffer(*video), "tests/engine/menu/golden/MenuStretched.png", 3),
                  "");
    }
    UnregisterMenuFunc(&fontFunc);
    font.reset();
    krEngine::Global().ReleaseDevices();
    ClearMenuCache();
}
