/*
 * Renders a krTextButton through the engine's sprite renderer on a headless test device and checks
 * the quads it records. TextButtonCanvas brings up the device, renderer and engine, opens a scene,
 * and builds a grid font. It supplies that font through a registered menu function that answers
 * font queries, then configures the button with attribute lists as it would read them from a menu
 * definition. Draw clears the recorder, sends one render message with a chosen alpha, and returns
 * the quads recorded since. The tests check the smallest alpha that produces quads, where the
 * quads are placed, and clipping with right alignment.
 */
#include "engine/fonts/krFont.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/menu/krTextButton.h"
#include "engine/runtime/krEngine.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"
#include "tests/support/krSpriteTestKit.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// Gives every text button that asks the grid font.
class krTextButtonGridFontFunc : public krMessageReceiver
{
    KR_CLASS(krTextButtonGridFontFunc, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krTextButtonGridFontFunc>& messages)
    {
        messages.Handle<krMenuFont, &krTextButtonGridFontFunc::OnFont>();
    }
    // Every font query the button sends is answered with the grid font; the pointer stays valid
    // because the canvas owns the font.
    void OnFont(krMenuFontData& record) { record.font = font; }

    krFont* font = nullptr;
};

// The engine's device and sprite renderer on the headless rasteriser, with a
// text button in the grid font at (10, 20).
struct TextButtonCanvas
{
    TextButtonCanvas()
    {
        auto device = MakeTestVideo();
        video = device.get();
        CreateTestRenderer(*device, window, 160, 120);
        krEngine::Global().Init(std::move(device), nullptr, nullptr);
        krEngine::Global().Start();
        sprites = krEngine::Global().GetSpriteRenderer();
        const float all[4] = {0, 0, 160, 120};
        video->SetViewport(nullptr, all, 0.0f, 1.0f);
        video->BeginScene();
        font = MakeGridFont(video);
        fontFunc.font = font.get();
        // The function must be registered before the Font element below names it, so the button
        // can find it when it reads its properties.
        RegisterMenuFunc(&fontFunc);
        Read("Font", {"Func", "krTextButtonGridFontFunc"});
        Read("Pos", {"x", "10", "y", "20"});
        button.SetText(krString(u"ABC"));
    }
    ~TextButtonCanvas()
    {
        // Teardown runs in reverse: unregister the function, close the scene opened in the
        // constructor, then drop the font before releasing the devices it was made on.
        UnregisterMenuFunc(&fontFunc);
        video->EndScene();
        font.reset();
        krEngine::Global().ReleaseDevices();
    }

    void Read(const char* element, std::vector<const char*> attributes)
    {
        // The attribute list is passed as a bare array, so a null entry marks its end.
        attributes.push_back(nullptr);
        button.ReadProperty(nullptr, element, attributes.data());
    }
    std::vector<SpriteQuad> Draw(float alpha)
    {
        // Clearing the recorder first means the returned quads come from this render message
        // alone.
        video->GetDevice()->GetRecorder().Clear();
        krGameMenuRenderData record;
        record.colour[3] = alpha;
        krSendMessage<krGameMenuRender>(button, record);
        return RecordedSpriteQuads(*video, *sprites);
    }

    ShaderTestMount mount;
    TestVideoWindow window;
    D3D9Video* video = nullptr;
    krSpriteRenderer* sprites = nullptr;
    std::shared_ptr<krFont> font;
    krTextButtonGridFontFunc fontFunc;
    krTextButton button;
};

} // namespace

TEST(krTextButtonRender, DrawsFromAnAlphaOfOneHundredthOn)
{
    TextButtonCanvas canvas;
    // An alpha of 0.005 gives no quads, while 0.01 gives quads whose alpha is 0.01 and whose first
    // quad begins at the Pos (10, 20).
    EXPECT_TRUE(canvas.Draw(0.005f).empty());
    const std::vector<SpriteQuad> quads = canvas.Draw(0.01f);
    ASSERT_FALSE(quads.empty());
    EXPECT_NEAR(quads[0].colour.a, 0.01f, 1e-6f);
    EXPECT_NEAR(quads[0].rect[0], 10.0f, 1e-3f);
    EXPECT_NEAR(quads[0].rect[1], 20.0f, 1e-3f);
}

TEST(krTextButtonRender, AClippedRightAlignedTextStaysInsideItsBlock)
{
    TextButtonCanvas canvas;
    // With a 20-wide clipped block, right-aligned "AB" must not extend past either edge, so each
    // quad's left and right are checked against GetRect.
    canvas.Read("Size", {"x", "20", "y", "16", "Clip", "1"});
    canvas.Read("Text", {"Align", "Right"});
    canvas.button.SetText(krString(u"AB"));
    const std::vector<SpriteQuad> quads = canvas.Draw(1.0f);
    const krMenuRect block = canvas.button.GetRect(1);
    ASSERT_FALSE(quads.empty());
    for (const SpriteQuad& quad : quads)
    {
        EXPECT_GE(quad.rect[0], block.left);
        EXPECT_LE(quad.rect[2], block.right);
    }
}
