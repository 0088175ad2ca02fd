/*
 * Sets up a test video device, the engine, a DejaVu Sans font and a generated menu of kButtons
 * text buttons, so the menu benchmarks can time single frames. The constructor's order matters:
 * the device goes to the engine before the font is made, MenuBenchFont is registered before the
 * menu loads so each button's Font link gets the font, and the menu file is put in the memory file
 * system before krMenu reads it. After loading, each button is found by its IntName and given a
 * text, and texts records what it shows; callers treat a texts size short of kButtons as a failed
 * font or menu. MenuFrame runs the menu's input, update and render, while TextFrame draws the same
 * texts straight through the sprite renderer as a baseline. The destructor undoes the setup in
 * reverse.
 */
#pragma once
// A menu of 200 text buttons in DejaVu Sans at 16 pixels over an 800x600 back
// buffer, for the menu benchmarks: each button may carry extra links, written
// into its element as given. Menu files given to the scene replace or join it.
#include "benchmarks/support/PairedReporter.h"
#include "engine/fonts/krGdiFont.h"
#include "engine/menu/krMenu.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/menu/krTextButton.h"
#include "engine/runtime/krEngine.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "platform/font/FontLibrary.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"
#include "tests/support/krTestFileSystem.h"
#include "tests/support/krVideoTestRig.h"

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace menubench
{

inline constexpr int kButtons = 200;
inline constexpr int32_t kWidth = 800;
inline constexpr int32_t kHeight = 600;

// Gives every text button of the menu the benchmark's font.
class MenuBenchFont : public krMessageReceiver
{
    KR_CLASS(MenuBenchFont, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<MenuBenchFont>& messages)
    {
        messages.Handle<krMenuFont, &MenuBenchFont::OnFont>();
    }
    // Answers each krMenuFont message with the scene's font; this stays null until the scene sets
    // it.
    void OnFont(krMenuFontData* record) { record->font = font; }
    krFont* font = nullptr;
};

// "{i}" in links stands for the button's number.
inline std::string LinksOf(std::string links, int i)
{
    // The search resumes where the number was inserted, and digits never form "{i}", so every
    // occurrence is replaced once, e.g. "S{i}" with i = 7 becomes "S7".
    for (size_t at = links.find("{i}"); at != std::string::npos; at = links.find("{i}", at))
        links.replace(at, 3, std::to_string(i));
    return links;
}

inline std::string MenuBenchFile(const std::string& links)
{
    // Buttons alternate between x = 10 and x = 410, and a row starts every 6 pixels although each
    // button is 20 high, so rows overlap. Button 199 sits at (410, 594).
    std::string text = "<krDialog><Size x=\"800\" y=\"600\"/>";
    for (int i = 0; i < kButtons; ++i)
        text += "<krTextButton><Ref IntName=\"Bench" + std::to_string(i) + "\"/><Pos x=\"" +
                std::to_string(10 + (i % 2) * 400) + "\" y=\"" + std::to_string(i / 2 * 6) +
                "\"/><Size x=\"380\" y=\"20\"/><Font Func=\"MenuBenchFont\"/><Text "
                "Align=\"Left\"/>" +
                LinksOf(links, i) + "</krTextButton>";
    return text + "</krDialog>";
}

struct MenuBenchScene
{
    using MenuFiles = std::vector<std::pair<std::u16string, std::string>>;

    // The links go into every button of the generated menu. The extra menu files are put after
    // Bench.krMenu, under "Menu\".
    explicit MenuBenchScene(const std::string& links = {}, const MenuFiles& menuFiles = {})
    {
        auto device = MakeTestVideo();
        video = device.get();
        CreateTestRenderer(*video, window, kWidth, kHeight);
        video->GetDevice()->GetRecorder().SetEnabled(false);
        krEngine::Global().Init(std::move(device), nullptr, nullptr);
        krEngine::Global().Start();
        // If the font file cannot be read, bytes is empty. The button loop below then does not run
        // when no font was made, and texts stays short.
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        library.AddPrivateFont("DejaVuSans.ttf", bytes);
        krGdiFontParams params;
        params.name = krString(u"Menu");
        params.face = krString(u"DejaVu Sans");
        params.size = 16;
        font = CreateGdiFont(kAllCharacterSets, params, krFontContext{video, &library, krString()});
        fontFunc.font = font.get();
        RegisterMenuFunc(&fontFunc);
        files.Put(u"Menu\\Bench.krMenu", MenuBenchFile(links));
        for (const auto& [name, text] : menuFiles)
            files.Put(u"Menu\\" + name, text);
        menu = std::make_unique<krMenu>(krString(u"Bench.krMenu"), false, false);
        menu->enabled = true;
        // The loop stops at the first missing button, so texts holds only the buttons found in
        // order.
        for (int i = 0; i < kButtons && font; ++i)
        {
            auto* button =
                static_cast<krTextButton*>(krGameMenuItem::FindByIntName(krString::Format(u"Bench%d", i)));
            if (!button) break;
            button->SetText(krString::Format(u"Line %d of the standings: Racer %d, 3 laps", i, i % 8));
            texts.push_back(button->GetShownText());
        }
    }
    ~MenuBenchScene()
    {
        // The menu goes first, then the cached menus, then the font receiver and the font it
        // points to, and the devices last.
        menu.reset();
        ClearMenuCache();
        UnregisterMenuFunc(&fontFunc);
        font.reset();
        krEngine::Global().ReleaseDevices();
    }

    void MenuFrame()
    {
        video->BeginScene();
        menu->ProcessInput();
        // Every frame advances the menu by a fixed 1/60 s.
        menu->Update(1.0f / 60.0f, 0);
        const float origin[2] = {0.0f, 0.0f};
        menu->Render(origin);
        video->EndScene();
        video->GetDevice()->FinishDraws();
    }

    void TextFrame()
    {
        krSpriteRenderer* sprites = krEngine::Global().GetSpriteRenderer();
        video->BeginScene();
        for (int i = 0; i < kButtons; ++i)
        {
            // These are the same blocks MenuBenchFile gives the buttons, so the baseline draws the
            // same texts in the same places.
            const float x = float(10 + (i % 2) * 400);
            const float y = float(i / 2 * 6);
            const float block[4] = {x, y, x + 380.0f, y + 20.0f};
            // This indexes texts by button number, so it needs all kButtons entries, which the
            // benchmarks check before calling.
            sprites->DrawTextBlock(texts[size_t(i)], font.get(), block, krTextButton::kLeft, krColor::White,
                                   sprites->GetShader(krSpriteShader::Alpha));
        }
        video->EndScene();
        video->GetDevice()->FinishDraws();
    }

    ShaderTestMount shaders;
    MemoryFileSystem files;
    TestVideoWindow window;
    D3D9Video* video = nullptr;
    font::FontLibrary library;
    std::unique_ptr<krGdiFont> font;
    MenuBenchFont fontFunc;
    std::unique_ptr<krMenu> menu;
    std::vector<krString> texts;
};

} // namespace menubench
