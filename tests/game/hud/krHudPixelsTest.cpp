// A generated HUD menu on the HUD of a game whose player drives at a speed
// value of 27 in first gear: the speed text, the gear's name in red and a
// needle turned by a value of 45, drawn at 320 x 180 on the OpenGL backend
// (llvmpipe without a GPU), against its reviewed golden image.
#include "engine/fonts/krFont.h"
#include "engine/menu/krMenu.h"
#include "engine/menu/krMenuFile.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/textures/krTextureLoader.h"
#include "game/hud/krGameHUD.h"
#include "game/hud/krRacingHudFunctions.h"
#include "platform/gfxcpu/CpuFactory.h"
#include "platform/gfxgl/GlInstall.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"
#include "tests/game/car/krCarDrivingRig.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/hud/krHudTestRig.h"
#include "tests/support/krGoldenImage.h"
#include "tests/support/krLanguageTestFile.h"
#include "tests/support/krSpriteTestKit.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

namespace
{

// Gives every text button the grid font, whose glyphs are solid cells.
class HudPixelsFont : public krMessageReceiver
{
    KR_CLASS(HudPixelsFont, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<HudPixelsFont>& messages)
    {
        messages.Handle<krMenuFont, &HudPixelsFont::OnFont>();
    }
    // Hands the same font pointer to every item whose Font Func names this receiver; the pointer
    // stays null until the test sets it.
    void OnFont(krMenuFontData& record) { record.font = font; }

    krFont* font = nullptr;
};

// Speed text at (60, 60), gear text with its colour at (60, 160), and a full-size panel whose
// RenderSetup turns its children by 45 about (500, 300). The needle text sits at y = -8 with a
// height of 16, which centres it on the line through the pivot.
constexpr const char* kHudMenu =
    "<krDialog><Size x=\"800\" y=\"600\"/>"
    "<krTextButton><Pos x=\"60\" y=\"60\"/><Size x=\"200\" y=\"40\"/><Text Func=\"krPlayerSpeed\"/>"
    "<Font Func=\"HudPixelsFont\"/></krTextButton>"
    "<krTextButton><Pos x=\"60\" y=\"160\"/><Size x=\"200\" y=\"40\"/><Text Func=\"krPlayerGear\"/>"
    "<Color Func=\"krPlayerGear\"/><Font Func=\"HudPixelsFont\"/></krTextButton>"
    "<krPanel><Pos x=\"0\" y=\"0\"/><Size x=\"800\" y=\"600\"/>"
    "<RenderSetup Func=\"krMenuRotator\" Rotate=\"45\" RotateScale=\"1\" PosX=\"500\" PosY=\"300\"/>"
    "<krTextButton><Pos x=\"0\" y=\"-8\"/><Size x=\"200\" y=\"16\"/><Text Key=\"Needle\"/>"
    "<Font Func=\"HudPixelsFont\"/></krTextButton></krPanel>"
    "</krDialog>";

TEST(krHudPixels, SpeedGearAndNeedleMatchTheGoldenImage)
{
    // Registered before the menu loads, so the krPlayerSpeed and krPlayerGear functions resolve.
    RegisterRacingHudFunctions();
    ShaderTestMount mount;
    // The mount also needs the AlphaCopy sprite shader, read from the repository.
    mount.files.Put(u"Shaders\\Sprite\\krSprite_AlphaCopy.KRS",
                    ReadRepositoryShaderFile("Sprite/krSprite_AlphaCopy.KRS"));
    MemoryFileSystem files;
    files.Put(u"Menu\\HUD_Pixels.krMenu", kHudMenu);
    // Supplies the gear's text and the "Needle" text that the menu looks up by key.
    LanguageTestFile language{{{u"80012", u"1ST"}, {u"Needle", u"========>"}}};
    DrivingRig driving;
    krNewCar& car = driving.AddCar({0.0f, 5.0f, 0.0f, 0.0f});
    // A speed of 100 along x, with the gear input set to 1 below.
    krCarInternals::Body(car).SetLinearVelocity({100.0f, 0.0f, 0.0f, 0.0f});
    krCarInternals::Inputs(car).controls.Gear = 1;

    gfx::Ref<gfx::Factory> factory = gfx::raster::CreateFactory(gfx::CapsProfile::ShaderModel3);
    gfxgl::ChooseBackend(*factory, "gl");
    auto device = std::make_unique<D3D9Video>(factory);
    D3D9Video* video = device.get();
    TestVideoWindow window;
    CreateTestRenderer(*device, window, 320, 180);
    krEngine::Global().Init(std::move(device), nullptr, nullptr);
    krEngine::Global().Start();
    RegisterTextureLoaders();
    // The grid font is built on the video, so it can only be made after Init.
    std::shared_ptr<krFont> font = MakeGridFont(video);
    HudPixelsFont fontFunc;
    fontFunc.font = font.get();
    // Lets Font Func="HudPixelsFont" find this receiver; it is unregistered again at the end.
    RegisterMenuFunc(&fontFunc);
    {
        HudTestGame game;
        game.cars = {&car};
        krGameHUD hud(game);
        krMenu menu(krString(u"HUD_Pixels.krMenu"), false, false);
        hud.PushElement(&menu);
        krStepData step{1.0f / 60.0f, 60.0f, 1};
        krSendMessage<krFinalUpdate>(hud, step);
        krSendMessage<krFinalUpdate>(hud, step);

        const float all[4] = {0, 0, 320, 180};
        video->SetViewport(nullptr, all, 0.0f, 1.0f);
        const krColor backdrop{0.1f, 0.15f, 0.2f, 1.0f};
        video->Clear(krClearColor, &backdrop, 1.0f, 0);
        video->BeginScene();
        krRenderContext render{};
        // Only the HUD pass is rendered, the pass that draws the pushed menu.
        render.pass = krGameHUD::kHudPass;
        krSendMessage<krRender>(hud, render);
        EXPECT_EQ(CompareWithGolden(FinishedBackBuffer(*video), "tests/game/hud/golden/HudRace.png", 3), "");
        // The menu is declared after the HUD and so is destroyed first; removing it here keeps the
        // HUD from holding a pointer to it.
        hud.RemoveElement(&menu);
    }
    UnregisterMenuFunc(&fontFunc);
    // The font goes before the devices are released, and cached menus are cleared last.
    font.reset();
    krEngine::Global().ReleaseDevices();
    ClearMenuCache();
}

} // namespace
