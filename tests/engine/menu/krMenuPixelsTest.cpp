// A generated 800 x 600 menu (a dialog of three aligned, clipped and coloured
// text buttons, and the cursor) stretched over a 1280 x 720 back buffer on the
// OpenGL backend (llvmpipe without a GPU), against its reviewed golden image.
#include "engine/fonts/krFont.h"
#include "engine/fonts/krFontSystem.h"
#include "engine/menu/krImageButton.h"
#include "engine/menu/krListBox.h"
#include "engine/menu/krMenu.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/menu/krPanel.h"
#include "engine/menu/krTextButton.h"
#include "engine/menu/krTextField.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/textures/krTextureLoader.h"
#include "platform/gfxcpu/CpuFactory.h"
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
#include <initializer_list>
#include <memory>
#include <string>

namespace
{

// Gives every text button the grid font, whose glyphs are solid cells.
class krMenuPixelsFontFunc : public krMessageReceiver
{
    KR_CLASS(krMenuPixelsFontFunc, krMessageReceiver)
public:
    // Binds krMenuFont to OnFont; the font is handed out only to items whose Font attribute names
    // this function.
    static void DeclareMessages(krMessageDeclarer<krMenuPixelsFontFunc>& messages)
    {
        messages.Handle<krMenuFont, &krMenuPixelsFontFunc::OnFont>();
    }
    void OnFont(krMenuFontData& record) { record.font = font; }

    // Not owned: the test keeps the shared font alive longer than any menu that asks for it.
    krFont* font = nullptr;
};

class MenuPixelsMouse : public HeldKeysInput
{
public:
    // A fixed position, always inside the window, whatever index is asked, so the cursor appears
    // at the same place in every picture.
    krCursorPosition GetCursorPosition(int32_t) override { return {600, 420}; }
    bool IsCursorInWindow(int32_t) override { return true; }
};

// Left at the top left, a clipped centred line cut by its block in the
// middle, right-aligned at the bottom right through panel alignment.
constexpr const char* kPixelsMenu =
    "<krDialog><Modal/><Size x=\"800\" y=\"600\"/>"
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
    // One 16-pixel cell whose two colours are both 0, so every texel starts as 0 before the arrow
    // is drawn over it.
    gfx::Image arrow = krt::DrawPattern(16, 16, 16, 0, 0);
    // Row y covers x from 0 to y/2 + 1; for y = 4 that is x 0 to 3, with 0 and 3 black and 1 and 2
    // white. The last row, y = 15, reaches x = 8 and is black throughout.
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x <= y / 2 + 1 && x < 16; ++x)
        {
            const uint32_t texel = x == 0 || x == y / 2 + 1 || y == 15 ? 0xFF000000u : 0xFFFFFFFFu;
            // Written at the row's pitch, 4 bytes per texel, in the machine's byte order.
            std::memcpy(arrow.bytes.data() + size_t(y) * arrow.pitch + size_t(x) * 4, &texel, 4);
        }
    krt::File file;
    file.frames.push_back(krt::MakeFrame(arrow, 0, 1));
    // The serialized file is returned as a string of the same bytes, ready for the file system.
    const std::vector<uint8_t> bytes = krt::Write(file);
    return {bytes.begin(), bytes.end()};
}

// A solid square of one colour.
std::string SolidFile(uint32_t argb)
{
    krt::File file;
    // Both pattern colours are the same, so the square is flat.
    file.frames.push_back(krt::MakeFrame(krt::DrawPattern(16, 16, 16, argb, argb), 0, 1));
    const std::vector<uint8_t> bytes = krt::Write(file);
    return {bytes.begin(), bytes.end()};
}

// A panel with an 8-pixel frame round its fill, reddened, its ten rows tinted
// with it, scrolled down by 100 of 800 so the first rows are cut at the top
// margin and the last ones at the bottom, and its scroll bar's knob at an
// eighth of the track.
std::string FramedPanelMenu()
{
    // Ten rows 40 apart at y = 8, 48, ..., 368, each 360 x 32, alternating the two row images.
    std::string rows;
    for (int32_t i = 0; i < 10; ++i)
        rows += "<krPanel><Pos x=\"8\" y=\"" + std::to_string(8 + 40 * i) +
                "\"/><Size x=\"360\" y=\"32\"/><Element CoordPercX1=\"1\" CoordPercY1=\"1\" Image=\"" +
                (i % 2 == 0 ? "RowA.KRT" : "RowB.KRT") + "\"/></krPanel>";
    // The track sits 16 wide at the right edge, 8 in from each side; the fill is inset 8 inside
    // the frame.
    return "<krDialog><Modal/><Size x=\"800\" y=\"600\"/>"
           "<krPanel><Ref IntName=\"Framed\"/><Pos x=\"200\" y=\"100\"/>"
           "<Size x=\"400\" y=\"300\"/><Offset x0=\"8\" y0=\"8\" x1=\"8\" y1=\"8\"/><ColorChildren/>"
           "<Element CoordPercX1=\"1\" CoordPercY1=\"1\" Image=\"Frame.KRT\"/>"
           "<Element CoordX0=\"8\" CoordY0=\"8\" CoordPercX1=\"1\" CoordPercY1=\"1\" CoordX1=\"-8\" "
           "CoordY1=\"-8\" Image=\"Fill.KRT\"/>"
           "<ScrollBar_Element CoordPercX0=\"1\" CoordX0=\"-24\" CoordY0=\"8\" CoordPercX1=\"1\" "
           "CoordX1=\"-8\" CoordPercY1=\"1\" CoordY1=\"-8\" Image=\"Track.KRT\"/>"
           "<ScrollBar_Scroll_Element CoordPercX1=\"1\" CoordPercY1=\"1\" Image=\"Knob.KRT\"/>" +
           rows + "</krPanel></krDialog>";
}

void SetButton(const char16_t* name, const char16_t* text, const krColor& colour)
{
    // Looks the name up among all items; the cast gives null when the name is missing or the item
    // is no text button.
    auto* button = dynamic_cast<krTextButton*>(krGameMenuItem::FindByIntName(krString(name)));
    // ASSERT only leaves this helper, so the calling test goes on; the name is narrowed one code
    // unit per char, which holds for the ASCII names used here.
    ASSERT_NE(button, nullptr) << std::string(name, name + std::char_traits<char16_t>::length(name));
    button->SetText(krString(text));
    button->SetColorImmediate(colour);
}

} // namespace

// The OpenGL backend with a back buffer of the given size, the engine on it,
// for as long as the rig lives.
class GlMenuRig
{
public:
    GlMenuRig(int32_t width, int32_t height) : width_(width), height_(height)
    {
        mount.files.Put(u"Shaders\\Sprite\\krSprite_AlphaCopy.KRS",
                        ReadRepositoryShaderFile("Sprite/krSprite_AlphaCopy.KRS"));
        // A raster factory with shader model 3 capabilities, switched to the OpenGL backend by
        // name.
        gfx::Ref<gfx::Factory> factory = gfx::raster::CreateFactory(gfx::CapsProfile::ShaderModel3);
        gfxgl::ChooseBackend(*factory, "gl");
        auto device = std::make_unique<D3D9Video>(factory);
        // The raw pointer is taken before the device is moved into the engine, which owns it from
        // then on.
        video = device.get();
        CreateTestRenderer(*device, window, width, height);
        // The engine keeps a pointer to mouse, so the rig must outlive everything the engine does.
        krEngine::Global().Init(std::move(device), nullptr, &mouse);
        krEngine::Global().Start();
        RegisterTextureLoaders();
    }
    ~GlMenuRig()
    {
        // Runs before the members are destroyed, so the engine gives up its devices while the
        // window and mouse still exist; the menu cache is then emptied so the next rig starts
        // without menus left from this one.
        krEngine::Global().ReleaseDevices();
        ClearMenuCache();
    }
    // Not copyable: the engine holds a pointer to this rig's mouse.
    GlMenuRig(const GlMenuRig&) = delete;
    GlMenuRig& operator=(const GlMenuRig&) = delete;

    // The menu drawn over a slate backdrop.
    const gfx::Surface& Draw(krMenu& menu)
    {
        // The viewport covers the whole back buffer, with depth from 0 to 1.
        const float all[4] = {0, 0, float(width_), float(height_)};
        video->SetViewport(nullptr, all, 0.0f, 1.0f);
        const krColor backdrop{0.2f, 0.25f, 0.3f, 1.0f};
        // Clears colour only, to the slate backdrop; depth 1 and stencil 0 are passed along.
        video->Clear(krClearColor, &backdrop, 1.0f, 0);
        video->BeginScene();
        const float origin[2] = {0.0f, 0.0f};
        menu.Render(origin);
        return FinishedBackBuffer(*video);
    }
    // Drawn against the golden image (empty when it matches).
    std::string DrawAndCompare(krMenu& menu, const char* golden)
    {
        return CompareWithGolden(Draw(menu), golden, 3);
    }

    ShaderTestMount mount;
    TestVideoWindow window;
    MenuPixelsMouse mouse;
    D3D9Video* video = nullptr;

private:
    int32_t width_;
    int32_t height_;
};

TEST(krMenuPixels, AMenuStretchedOverAWiderScreenMatchesItsGoldenImage)
{
    MemoryFileSystem files;
    files.Put(u"Menu\\Pixels.krMenu", kPixelsMenu);
    files.Put(u"Mouse0.KRT", CursorFile());
    GlMenuRig rig(1280, 720);
    std::shared_ptr<krFont> font = MakeGridFont(rig.video);
    krMenuPixelsFontFunc fontFunc;
    fontFunc.font = font.get();
    // Registered before the menu is built and unregistered only after the inner block has
    // destroyed the menu, so the menu never outlives the function it names.
    RegisterMenuFunc(&fontFunc);
    {
        krMenu menu(krString(u"Pixels.krMenu"), false, true);
        menu.enabled = true;
        SetButton(u"Left", u"LEFT", {1.0f, 0.2f, 0.2f, 1.0f});
        SetButton(u"Clipped", u"A CENTRED LINE LONGER THAN ITS BLOCK", {0.2f, 1.0f, 0.2f, 1.0f});
        SetButton(u"Right", u"RIGHT", {0.3f, 0.5f, 1.0f, 0.5f});
        // Two updates of 0.1 s run before every golden picture in this file.
        menu.Update(0.1f, 0);
        menu.Update(0.1f, 0);
        EXPECT_EQ(rig.DrawAndCompare(menu, "tests/engine/menu/golden/MenuStretched.png"), "");
    }
    UnregisterMenuFunc(&fontFunc);
}

TEST(krMenuPixels, AFramedScrolledPanelMatchesItsGoldenImage)
{
    MemoryFileSystem files;
    files.Put(u"Menu\\Framed.krMenu", FramedPanelMenu());
    files.Put(u"Frame.KRT", SolidFile(0xFFE0C040u));
    files.Put(u"Fill.KRT", SolidFile(0xFF303848u));
    files.Put(u"RowA.KRT", SolidFile(0xFFFFFFFFu));
    files.Put(u"RowB.KRT", SolidFile(0xFF80FF80u));
    files.Put(u"Track.KRT", SolidFile(0xFF101010u));
    files.Put(u"Knob.KRT", SolidFile(0xFF40A0FFu));
    GlMenuRig rig(800, 600);
    krMenu menu(krString(u"Framed.krMenu"), false, false);
    menu.enabled = true;
    // Found by its IntName after the menu has loaded; the cast checks it really is a panel.
    auto* panel = dynamic_cast<krPanel*>(krGameMenuItem::FindByIntName(krString(u"Framed")));
    ASSERT_NE(panel, nullptr);
    panel->SetColorImmediate({1.0f, 0.6f, 0.6f, 1.0f});
    // Content 800 high scrolled by 100: 100 / 800 puts the knob an eighth down its track.
    panel->scrollBar.contentSize[1] = 800.0f;
    panel->scrollBar.scroll[1] = 100.0f;
    menu.Update(0.1f, 0);
    menu.Update(0.1f, 0);
    EXPECT_EQ(rig.DrawAndCompare(menu, "tests/engine/menu/golden/PanelFramed.png"), "");
}

namespace
{

// A panel at (40, y), 120 x 80 unless sizeless, with a content margin of 10
// and a red block 200 x 60 at (20, 20) in its content: the block reaches 100
// beyond the panel's right edge.
std::string BlockPanel(const char* y, bool sized, bool clipped)
{
    return std::string("<krPanel><Pos x=\"40\" y=\"") + y + "\"/>" +
           (sized ? "<Size x=\"120\" y=\"80\"/>" : "") + "<Offset x0=\"10\" y0=\"10\"/>" +
           (clipped ? "" : "<NoClipping/>") +
           "<krImageButton><Pos x=\"20\" y=\"20\"/><Size x=\"200\" y=\"60\"/><Image Name=\"Red.KRT\"/>"
           "</krImageButton></krPanel>";
}

} // namespace

// A panel cuts its content at its edges, one with NoClipping only moves it
// there, and one without a size, being empty, shows nothing of it but with
// NoClipping.
TEST(krMenuPixels, PanelsClipTheirContentUnlessToldNotTo)
{
    MemoryFileSystem files;
    files.Put(u"Menu\\Blocks.krMenu", "<krDialog><Modal/><Size x=\"800\" y=\"600\"/>" +
                                          BlockPanel("40", true, true) + BlockPanel("200", true, false) +
                                          BlockPanel("360", false, true) + BlockPanel("480", false, false) +
                                          "</krDialog>");
    // The block's left edge is at 40 + 10 + 20 = 70 and its top 30 below the panel's y; in the
    // sized panels it ends at x = 270, past the panel's right edge at 160.
    files.Put(u"Red.KRT", SolidFile(0xFFFF0000u));
    GlMenuRig rig(800, 600);
    krMenu menu(krString(u"Blocks.krMenu"), false, false);
    menu.enabled = true;
    menu.Update(0.1f, 0);
    const gfx::Surface& drawn = rig.Draw(menu);
    const std::vector<uint32_t> pixels = SurfacePixels(drawn);
    // The bottom-right pixel lies beyond every panel and block, so it holds the plain backdrop.
    const uint32_t backdrop = pixels.back();
    struct Case
    {
        int32_t x, y;
        bool red;
        const char* what;
    };
    // For the panel at y = 200 the block covers x 70 to 270 and y 230 to 290: (69, 235) falls just
    // before it, and (255, 285) lies beyond both the panel's right edge (160) and its bottom (280)
    // yet is red without clipping.
    for (const Case& c :
         {Case{75, 75, true, "clipped, inside"}, Case{155, 75, true, "clipped, at its edge"},
          Case{165, 75, false, "clipped, beyond its edge"},
          Case{69, 235, false, "unclipped, before the margin and the block's place"},
          Case{75, 235, true, "unclipped, inside"}, Case{255, 285, true, "unclipped, beyond its edges"},
          Case{75, 395, false, "no size, clipped"}, Case{75, 515, true, "no size, unclipped"}})
    {
        // Pixels are stored row by row, so (x, y) sits at y times the width plus x.
        const uint32_t pixel = pixels[size_t(c.y) * drawn.Width() + size_t(c.x)];
        // Red is judged on the colour bits alone, leaving the top byte out; the backdrop must
        // match exactly.
        if (c.red)
            EXPECT_EQ(pixel & 0xFFFFFFu, 0xFF0000u) << c.what << std::hex << " " << pixel;
        else
            EXPECT_EQ(pixel, backdrop) << c.what << std::hex << " " << pixel;
    }
}

namespace
{

// Answers disabled to every item that names it.
class krMenuPixelsOff : public krMessageReceiver
{
    KR_CLASS(krMenuPixelsOff, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krMenuPixelsOff>& messages)
    {
        messages.Handle<krMenuEnabled, &krMenuPixelsOff::OnEnabled>();
    }
    // Every item naming this function is told it is disabled, which is how the Off button is drawn
    // disabled.
    void OnEnabled(krMenuEnabledData& record) { record.enabled = false; }
};

// A 64 x 32 checkerboard of two colours, so that cuts and turns show.
std::string CheckerFile(uint32_t a, uint32_t b)
{
    krt::File file;
    // 64 x 32 with 16-pixel cells gives four by two squares, so a cut or a turn shows.
    file.frames.push_back(krt::MakeFrame(krt::DrawPattern(64, 32, 16, a, b), 0, 1));
    const std::vector<uint8_t> bytes = krt::Write(file);
    return {bytes.begin(), bytes.end()};
}

std::string ImageButton(const char* name, const char* x, const std::string& inside)
{
    // Buttons sit 100 apart on y = 100, with one image for each of the states 0, 1 and -1.
    return std::string("<krImageButton><Ref IntName=\"") + name + "\"/><Pos x=\"" + x +
           "\" y=\"100\"/><Image Name0=\"Normal.KRT\" Name1=\"Active.KRT\" Name-1=\"Off.KRT\"/>" + inside +
           "</krImageButton>";
}

} // namespace

TEST(krMenuPixels, ImageButtonsInTheirStatesAsAnEllipseAndTurnedMatchTheirGoldenImage)
{
    MemoryFileSystem files;
    files.Put(u"Menu\\Images.krMenu",
              "<krDialog><Modal/><Size x=\"800\" y=\"600\"/>" + ImageButton("Normal", "40", "") +
                  ImageButton("Active", "140", "") +
                  ImageButton("Off", "240", "<Enabled Func=\"krMenuPixelsOff\"/>") +
                  ImageButton("Round", "340", "<Circle Enabled=\"1\"/><Size x=\"64\" y=\"64\"/>") +
                  ImageButton("Turned", "440", "") + "</krDialog>");
    files.Put(u"Normal.KRT", CheckerFile(0xFFFFFFFFu, 0xFF2060C0u));
    files.Put(u"Active.KRT", CheckerFile(0xFFFFE040u, 0xFFC03020u));
    files.Put(u"Off.KRT", CheckerFile(0xFF808080u, 0xFF404040u));
    GlMenuRig rig(640, 240);
    krMenuPixelsOff off;
    RegisterMenuFunc(&off);
    {
        krMenu menu(krString(u"Images.krMenu"), false, false);
        menu.enabled = true;
        auto* active = dynamic_cast<krImageButton*>(krGameMenuItem::FindByIntName(krString(u"Active")));
        auto* turned = dynamic_cast<krImageButton*>(krGameMenuItem::FindByIntName(krString(u"Turned")));
        ASSERT_TRUE(active != nullptr && turned != nullptr);
        // Active state is set by hand here, with hover activation switched off first.
        active->hoverActivation = false;
        active->active = true;
        turned->rotation = 0.5f;
        menu.Update(0.1f, 0);
        menu.Update(0.1f, 0);
        EXPECT_EQ(rig.DrawAndCompare(menu, "tests/engine/menu/golden/ImageButtons.png"), "");
    }
    UnregisterMenuFunc(&off);
}

namespace
{

// Answers its link's "Say" as the text.
class krMenuPixelsSay : public krMessageReceiver
{
    KR_CLASS(krMenuPixelsSay, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krMenuPixelsSay>& messages)
    {
        messages.Handle<krMenuText, &krMenuPixelsSay::OnText>();
    }
    // The text is the "Say" attribute of the item's own Text link.
    void OnText(krMenuTextData& record) { record.text = record.properties.Get(u"Say").GetValue(); }
};

// Names the entry "THREE" as the list box's selection.
class krMenuPixelsChoice : public krMessageReceiver
{
    KR_CLASS(krMenuPixelsChoice, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krMenuPixelsChoice>& messages)
    {
        messages.Handle<krMenuItemInitSelection, &krMenuPixelsChoice::OnInit>();
    }
    // The list box starts with THREE selected.
    void OnInit(krMenuItemInitSelectionData& record) { record.selection = krString(u"THREE"); }
};

// A box over a list of six entries, 36 apart in the list's own coordinates,
// in a list 100 high: the list is taller than it shows.
std::string ListBoxMenu()
{
    const char* names[] = {"ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX"};
    std::string entries;
    for (int32_t i = 0; i < 6; ++i)
        entries += std::string("<krTextButton><Ref IntName=\"") + names[i] + "\"/><Pos x=\"4\" y=\"" +
                   std::to_string(4 + 36 * i) +
                   "\"/><Size x=\"284\" y=\"28\"/><Text Func=\"krMenuPixelsSay\" Say=\"" + names[i] +
                   "\" Align=\"Left\"/><Font Func=\"krMenuPixelsFontFunc\"/></krTextButton>";
    // The list opens just under the 32-high box: 120 + 32 = 152.
    return "<krDialog><Modal/><Size x=\"800\" y=\"600\"/>"
           "<krPanel><Pos x=\"100\" y=\"80\"/><Size x=\"600\" y=\"440\"/>"
           "<Element CoordPercX1=\"1\" CoordPercY1=\"1\" Image=\"Back.KRT\"/></krPanel>"
           "<krListBox><Ref IntName=\"Drop\" Func=\"krMenuPixelsChoice\"/><Pos x=\"200\" y=\"120\"/>"
           "<Size x=\"300\" y=\"32\"/><Element CoordPercX1=\"1\" CoordPercY1=\"1\" Image=\"Box.KRT\"/>"
           "<Items_Pos x=\"200\" y=\"152\"/><Items_Size x=\"300\" y=\"100\"/>"
           "<Items_Element CoordPercX1=\"1\" CoordPercY1=\"1\" Image=\"List.KRT\"/>"
           "<TextOffset x=\"8\" y=\"8\"/><Font Name=\"PixelsGrid\"/>" +
           entries + "</krListBox></krDialog>";
}

// Every slider's value: the middle of its range.
class krMenuPixelsHalf : public krMessageReceiver
{
    KR_CLASS(krMenuPixelsHalf, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krMenuPixelsHalf>& messages)
    {
        messages.Handle<krMenuValue, &krMenuPixelsHalf::OnValue>();
    }
    // Every slider naming this function reads 0.5.
    void OnValue(krMenuValueData& record) { record.value = 0.5f; }
};

// The text field the picture's line shows.
class krMenuPixelsField : public krTextField
{
    KR_CLASS(krMenuPixelsField, krTextField)
};

std::string PatternFile(int32_t width, int32_t height, int32_t cell, uint32_t a, uint32_t b)
{
    krt::File file;
    file.frames.push_back(krt::MakeFrame(krt::DrawPattern(width, height, cell, a, b), 0, 1));
    const std::vector<uint8_t> bytes = krt::Write(file);
    return {bytes.begin(), bytes.end()};
}

// Each slider has the track behind it and the given bar or knob image, at x = 0 in the group.
std::string PixelsSlider(const char* bar, const char* style, const char* y)
{
    return std::string(
               "<krSlider><Ref Func=\"krMenuPixelsHalf\"/><Image Background=\"Track.KRT\" Slider=\"") +
           bar + "\" Style=\"" + style + "\"/><Pos x=\"0\" y=\"" + y + "\"/></krSlider>";
}

} // namespace

TEST(krMenuPixels, AnOpenListBoxOverItsDialogMatchesItsGoldenImage)
{
    MemoryFileSystem files;
    files.Put(u"Menu\\ListBox.krMenu", ListBoxMenu());
    files.Put(u"Back.KRT", SolidFile(0xFF305070u));
    files.Put(u"Box.KRT", SolidFile(0xFF202020u));
    files.Put(u"List.KRT", SolidFile(0xFF606060u));
    GlMenuRig rig(800, 600);
    std::shared_ptr<krFont> font = MakeGridFont(rig.video);
    // Registered by name so the list box's Font Name="PixelsGrid" finds it; the name is cleared at
    // the end of the test.
    krFontSystem::Global().SetFont(krString(u"PixelsGrid"), font);
    krMenuPixelsFontFunc fontFunc;
    fontFunc.font = font.get();
    krMenuPixelsSay say;
    krMenuPixelsChoice choice;
    for (krMessageReceiver* function : std::initializer_list<krMessageReceiver*>{&fontFunc, &say, &choice})
        RegisterMenuFunc(function);
    {
        krMenu menu(krString(u"ListBox.krMenu"), false, false);
        menu.enabled = true;
        auto* listBox = dynamic_cast<krListBox*>(krGameMenuItem::FindByIntName(krString(u"Drop")));
        ASSERT_NE(listBox, nullptr);
        ASSERT_EQ(listBox->list.children.size(), 6u);
        // Open, scrolled so that the first entry is cut at the top and the fourth at the bottom.
        menu.stack.push_back(listBox);
        menu.Update(0.1f, 0);
        menu.Update(0.1f, 0);
        // The scroll bar exists because the entries reach below the 100-high list.
        ASSERT_TRUE(listBox->list.hasScrollBar);
        // Scrolled by 20 the list shows 20 to 120: ONE (4 to 32) is cut at the top and FOUR (112
        // to 140) at the bottom.
        listBox->list.scrollBar.scroll[1] = 20.0f;
        EXPECT_EQ(rig.DrawAndCompare(menu, "tests/engine/menu/golden/ListBoxOpen.png"), "");
    }
    for (krMessageReceiver* function : std::initializer_list<krMessageReceiver*>{&fontFunc, &say, &choice})
        UnregisterMenuFunc(function);
    krFontSystem::Global().SetFont(krString(u"PixelsGrid"), nullptr);
}

// Inside a group moved by (40, 30): a fill slider and a knob slider at half,
// and a line being edited with its caret mark after the second character.
TEST(krMenuPixels, SlidersAndAnEditedLineInAnOffsetGroupMatchTheirGoldenImage)
{
    MemoryFileSystem files;
    files.Put(u"Menu\\Sliders.krMenu",
              "<krDialog><Modal/><Size x=\"800\" y=\"600\"/><krOffset><Pos x=\"40\" y=\"30\"/>" +
                  PixelsSlider("Bar.KRT", "0", "0") + PixelsSlider("Knob.KRT", "2", "40") +
                  "<krTextButton><Pos x=\"0\" y=\"80\"/><Font Func=\"krMenuPixelsFontFunc\"/>"
                  "<Text Func=\"krMenuPixelsField\"/></krTextButton></krOffset></krDialog>");
    // The track and bar are 160 x 16 with 8- and 16-pixel cells; the knob is 16 x 16 with 4-pixel
    // cells.
    files.Put(u"Track.KRT", PatternFile(160, 16, 8, 0xFF303030u, 0xFF505050u));
    files.Put(u"Bar.KRT", PatternFile(160, 16, 16, 0xFF40C0FFu, 0xFFFFC040u));
    files.Put(u"Knob.KRT", PatternFile(16, 16, 4, 0xFFFF4040u, 0xFFFFFFFFu));
    GlMenuRig rig(320, 160);
    std::shared_ptr<krFont> font = MakeGridFont(rig.video);
    krMenuPixelsFontFunc fontFunc;
    fontFunc.font = font.get();
    krMenuPixelsHalf half;
    krMenuPixelsField field;
    RegisterMenuFunc(&fontFunc);
    RegisterMenuFunc(&half);
    RegisterMenuFunc(&field);
    {
        krMenu menu(krString(u"Sliders.krMenu"), false, false);
        menu.enabled = true;
        // The field gets its text, starts editing, then puts its caret after "AB".
        field.SetText(krString(u"ABC"));
        field.OnActivate();
        field.SetCaret(2);
        field.caretClock = 1.0f; // the mark shows
        menu.Update(0.1f, 0);
        menu.Update(0.1f, 0);
        EXPECT_EQ(rig.DrawAndCompare(menu, "tests/engine/menu/golden/SlidersInOffset.png"), "");
        // The edit ends before the menu is destroyed and the field unregistered.
        field.OnDeactivate();
    }
    UnregisterMenuFunc(&field);
    UnregisterMenuFunc(&half);
    UnregisterMenuFunc(&fontFunc);
}
