/*
 * Tests krImageButton: how its per-state images fall back and load, how an image function
 * registered by name supplies the texture, source region and drawn size, how the highlight
 * rectangle is drawn over a button or a panel, how the hit mask is read, and how a shortcut
 * without a key clicks. The fixture stores an in-memory 64 x 32 KRT picture in the harness files
 * and creates a 64 x 64 test renderer. The rendering test records sprite quads from the device and
 * compares their rectangles, texture coordinates and colours.
 */
#include "engine/menu/krImageButton.h"
#include "engine/menu/krPanel.h"

#include "engine/sprites/krSpriteRenderer.h"
#include "engine/video/textures/krTextureLoader.h"
#include "tests/engine/menu/krMenuAttributes.h"
#include "tests/engine/menu/krMenuHarness.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"
#include "tests/support/krSpriteTestKit.h"
#include "tools/krt/KrtWriter.h"
#include "tools/menu/MenuFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace imagebuttontest
{

// 64 x 32 pixels.
std::string Picture()
{
    krt::File file;
    // One frame from a pattern 64 wide and 32 high, written as a KRT file and returned as bytes in
    // a string for the harness file store.
    file.frames.push_back(krt::MakeFrame(krt::DrawPattern(64, 32, 8, 0xFFFF0000u, 0xFF0000FFu), 0, 1));
    const std::vector<uint8_t> bytes = krt::Write(file);
    return {bytes.begin(), bytes.end()};
}

void Read(krImageButton& button, const char* element, MenuAttributes attributes)
{
    // MenuAttributes holds the pairs and hands ReadProperty their terminated array.
    button.ReadProperty(nullptr, element, attributes.Get());
}

// Hands out the texture it holds (or none) and notes the index it was asked for.
class ImageSupplier : public krMessageReceiver
{
    KR_CLASS(ImageSupplier, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<ImageSupplier>& messages)
    {
        messages.Handle<krMenuImage, &ImageSupplier::OnImage>();
    }
    // Records which state the button asked for and copies the preset source region and drawn size;
    // a null texture and zeros are what it hands out until a test sets them.
    void OnImage(krMenuImageData& record)
    {
        asked = record.state;
        record.texture = texture;
        std::copy(source, source + 4, record.source);
        std::copy(size, size + 2, record.destinationSize);
    }
    krTexture* texture = nullptr;
    int32_t asked = -1;
    float source[4] = {};
    float size[2] = {};
};

class ImageButtonTest : public ::testing::Test
{
protected:
    ImageButtonTest()
    {
        // The picture is stored before the loaders and renderer are set up, so InitFunctions can
        // load Pic.KRT from the harness files.
        harness.files.Put(u"Pic.KRT", Picture());
        RegisterTextureLoaders();
        CreateTestRenderer(*krEngine::Global().GetVideo(), window, 64, 64);
    }

    // Outlives the devices the harness ends.
    TestVideoWindow window;
    MenuHarness harness;
};

TEST_F(ImageButtonTest, StatesFallBackToTheNormalAndActiveNamesAndAnImageFunctionReplacesThem)
{
    krImageButton none;
    none.InitFunctions();
    // An empty rectangle also means no hit.
    EXPECT_EQ(none.GetRect(1).right, none.GetRect(1).left) << "no Image: empty";
    EXPECT_FALSE(none.HitTest(0, 0));

    krImageButton only;
    // Images are indexed normal, active, disabled, extra, as the messages below show; Name0 sets
    // only the first.
    Read(only, "Image", {"Name0", "Pic.KRT"});
    Read(only, "Pos", {"x", "10", "y", "20"});
    only.InitFunctions();
    EXPECT_NE(only.images[0].Get(), nullptr);
    EXPECT_EQ(only.images[1].Get(), nullptr);
    EXPECT_NE(only.images[2].Get(), nullptr) << "disabled falls back to normal";
    EXPECT_EQ(only.images[3].Get(), nullptr) << "extra falls back to active";
    // The rectangle is the position plus the 64 x 32 image: 10 + 64 = 74 and 20 + 32 = 52.
    const krMenuRect rect = only.GetRect(1);
    EXPECT_EQ(rect.left, 10.0f);
    EXPECT_EQ(rect.right, 74.0f);
    EXPECT_EQ(rect.bottom, 52.0f);
    only.active = true;
    EXPECT_EQ(only.GetRect(1).right, 10.0f) << "the active state has no image";

    krImageButton all;
    Read(all, "Image", {"Name", "Pic.KRT"});
    Read(all, "Shader", {"Name-1", "Nothing.KRS", "Name-11", "Disabled.KRS"});
    EXPECT_TRUE(all.shaderNames[2].View() == u"Disabled.KRS" && all.shaderNames[0].IsEmpty());
    all.InitFunctions();
    // A plain Name gives every state the image.
    for (const krTextureRef& image : all.images)
        EXPECT_NE(image.Get(), nullptr);

    ImageSupplier supplier;
    // Registered under a name of its own, so Func can refer to it.
    RegisterMenuFuncAs(&supplier, krString(u"krTestImages"));
    krImageButton supplied;
    Read(supplied, "Image", {"Name", "Pic.KRT", "Func", "krTestImages"});
    supplied.InitFunctions();
    // With a Func, images come from the supplier instead of the names, and asked shows the state:
    // 0 for normal, then 1 once active.
    EXPECT_EQ(supplied.images[0].Get(), nullptr) << "the names are not loaded";
    EXPECT_EQ(supplied.GetRect(1).right, supplied.GetRect(1).left) << "no texture handed: nothing";
    EXPECT_EQ(supplier.asked, 0);
    supplier.texture = only.images[0].Get();
    supplied.active = true;
    EXPECT_EQ(supplied.GetRect(1).right, 64.0f);
    EXPECT_EQ(supplier.asked, 1);
    UnregisterMenuFuncByName(krString(u"krTestImages"));
}

// The image function may name a region of the image and the drawn size; a
// render that names the button (or a panel) gets a rectangle of its highlight
// colour over it.
TEST_F(ImageButtonTest, AnImageFunctionsPartAndSizeAndTheRendersHighlight)
{
    // The recorder the quads are read from belongs to this Direct3D 9 video device.
    auto& video = static_cast<D3D9Video&>(*krEngine::Global().GetVideo());
    // The sprite renderer and its shaders come with the start.
    ShaderTestMount shaders;
    krEngine::Global().Start();
    krSpriteRenderer& sprites = *krEngine::Global().GetSpriteRenderer();
    const float all[4] = {0, 0, 64, 64};
    // A viewport over the whole 64 x 64 target.
    video.SetViewport(nullptr, all, 0.0f, 1.0f);
    video.BeginScene();
    krImageButton picture;
    Read(picture, "Image", {"Name0", "Pic.KRT"});
    picture.InitFunctions();
    ImageSupplier supplier;
    supplier.texture = picture.images[0].Get();
    RegisterMenuFuncAs(&supplier, krString(u"krTestImages"));
    krImageButton button;
    // This button has no image names, only the supplier, which hands it the texture picture
    // loaded.
    Read(button, "Image", {"Func", "krTestImages"});
    Read(button, "Pos", {"x", "10", "y", "20"});
    button.InitFunctions();
    // Texture coordinates of a region of the 64 x 32 image, shifted by half a texel as the device samples.
    const auto Texels = [](std::vector<float> part)
    {
        // For the region 16, 8 to 48, 24 this gives 16.5 / 64, 8.5 / 32, 48.5 / 64 and 24.5 / 32.
        return std::vector<float>{(part[0] + 0.5f) / 64, (part[1] + 0.5f) / 32, (part[2] + 0.5f) / 64,
                                  (part[3] + 0.5f) / 32};
    };
    const auto draw = [&](const krGameMenuItem* highlighted)
    {
        // Clearing the recorder first leaves only this render's quads.
        video.GetDevice()->GetRecorder().Clear();
        krGameMenuRenderData record;
        record.highlightItem = highlighted;
        const float red[4] = {1.0f, 0.0f, 0.0f, 0.5f};
        std::copy(red, red + 4, record.highlightColour);
        krSendMessage<krGameMenuRender>(button, record);
        return RecordedSpriteQuads(video, sprites);
    };

    // The whole 64 x 32 image at its own size, and no highlight for another item.
    std::vector<SpriteQuad> quads = draw(&picture);
    ASSERT_EQ(quads.size(), 1u);
    // With zero source and size from the supplier, the image's own 64 x 32 is drawn from 10, 20.
    EXPECT_EQ(std::vector<float>(quads[0].rect, quads[0].rect + 4), (std::vector<float>{10, 20, 74, 52}));
    EXPECT_EQ(std::vector<float>(quads[0].uv, quads[0].uv + 4), (Texels({0, 0, 64, 32})));

    const float part[4] = {16, 8, 48, 24};
    std::copy(part, part + 4, supplier.source);
    supplier.size[0] = 20.0f;
    supplier.size[1] = 10.0f;
    // The supplied size 20 x 10 places the quad at 10, 20 to 30, 30; naming this button adds the
    // highlight over the same rectangle.
    quads = draw(&button);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(std::vector<float>(quads[0].rect, quads[0].rect + 4), (std::vector<float>{10, 20, 30, 30}));
    EXPECT_EQ(std::vector<float>(quads[0].uv, quads[0].uv + 4), (Texels({16, 8, 48, 24})));
    EXPECT_EQ(std::vector<float>(quads[1].rect, quads[1].rect + 4), (std::vector<float>{10, 20, 30, 30}));
    const krColor& colour = quads[1].colour;
    EXPECT_TRUE(colour.r == 1.0f && colour.g == 0.0f && colour.b == 0.0f && colour.a == 0.5f);
    UnregisterMenuFuncByName(krString(u"krTestImages"));

    // A panel draws it over its whole rectangle, after its content.
    krPanel panel;
    panel.x = 5.0f;
    panel.y = 6.0f;
    panel.width = 40.0f;
    panel.height = 30.0f;
    video.GetDevice()->GetRecorder().Clear();
    krGameMenuRenderData record;
    record.highlightItem = &panel;
    // The whole screen as the menu's own clip, which the panel's come back to.
    sprites.PushClipRect(nullptr, all, 0.0f, 1.0f);
    krSendMessage<krGameMenuRender>(panel, record);
    sprites.PopClipRect();
    quads = RecordedSpriteQuads(video, sprites);
    ASSERT_EQ(quads.size(), 1u);
    // The panel's highlight covers 5, 6 to 5 + 40, 6 + 30.
    EXPECT_EQ(std::vector<float>(quads[0].rect, quads[0].rect + 4), (std::vector<float>{5, 6, 45, 36}));
    video.EndScene();
}

// The mask counts image pixels from the truncated position (the rectangle
// starts at the exact one); past its width or height it misses.
TEST_F(ImageButtonTest, TheMaskIsReadInImagePixelsFromThePosition)
{
    // An 8 x 4 mask whose first four columns are 255 and the rest 0.
    harness.files.Put(
        u"Menu\\Images\\ButtonHalf.tga",
        menufix::MaskTga(8, 4, 8, [](int32_t column, int32_t) -> uint8_t { return column < 4 ? 255 : 0; }));
    krImageButton button;
    Read(button, "Image", {"Name", "Pic.KRT"});
    // Pos 10.7, 20.2 puts the left edge at 10.7, so x 10 misses, while the mask counts from 10,
    // 20: (13, 23) is column 3, row 3 and hits, (14, 21) is column 4 and misses, and (11, 24) is
    // row 4, past the height.
    Read(button, "Pos", {"x", "10.7", "y", "20.2"});
    Read(button, "Mask", {"Image", "ButtonHalf.tga"});
    button.InitFunctions();
    ASSERT_TRUE(button.mask);
    struct Point
    {
        int32_t x, y;
        bool hits;
    } points[] = {{11, 21, true},  {13, 23, true},  {14, 21, false}, {15, 22, false},
                  {19, 21, false}, {11, 24, false}, {10, 21, false}, {60, 40, false}};
    for (const Point& p : points)
        EXPECT_EQ(button.HitTest(p.x, p.y), p.hits) << p.x << "," << p.y;
}

TEST_F(ImageButtonTest, AShortcutWithoutKeyClicksOnAnyKeyUnlessDisabled)
{
    // The menu names an Enabled condition "gate" and a Clicked function "go", both answered by the
    // recorder, on a button whose Shortcut has no key.
    harness.Put(u"Keys.krMenu", "<krDialog><krImageButton><Ref IntName=\"Go\"/><Image Name=\"Pic.KRT\"/>"
                                "<Shortcut/><Enabled Name=\"gate\" Func=\"krTestRecorder\"/>"
                                "<Clicked Name=\"go\" Func=\"krTestRecorder\"/></krImageButton></krDialog>");
    MenuRecorder recorder;
    harness.Open(u"Keys.krMenu");
    const auto clicks = [&]
    {
        int n = 0;
        for (const MenuHeard& heard : recorder.Take())
            n += heard.message == u"Clicked" ? 1 : 0;
        return n;
    };
    // Frame takes a time, pointer position and pressed keys; with no key pressed the shortcut does
    // not fire.
    harness.Frame(1.0f, 700, 500);
    EXPECT_EQ(clicks(), 0);
    harness.Frame(1.1f, 700, 500, {'a'});
    EXPECT_EQ(clicks(), 1) << "the pointer is elsewhere";
    // Answering false for gate disables the button, so the same key press clicks nothing.
    recorder.enabledByName[u"gate"] = false;
    harness.Frame(1.2f, 700, 500, {'a'});
    EXPECT_EQ(clicks(), 0);
}

} // namespace imagebuttontest
