/*
 * Unit tests of krSpriteRenderer that read back what it sent to the recording device. SpriteTest
 * mounts the test shaders before the device opens, then builds a renderer, a grid font and a 64 by
 * 32 texture. It begins the scene and clears the recorder, so Quads decodes only the draws a test
 * makes. The tests cover shader loading on each caps profile, half-texel image mapping, index
 * buffer restarts, state caches, virtual resolution and frame grid scaling, the clip stack, colour
 * codes and text layout. The layout tests rely on the grid font's 8-pixel glyphs and 16-pixel
 * lines.
 */
#include "engine/sprites/krSpriteRenderer.h"
#include "engine/fonts/krFont.h"
#include "engine/video/krTextureFill.h"
#include "engine/video/shaders/krShader.h"
#include "tests/engine/video/d3d9/D3D9TestObjects.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krSpriteTestKit.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Bases are built in order, so the shader files are mounted before DeviceTest opens the device.
// depth counts the clips pushed through Push, so the destructor can pop them.
class SpriteTest : public ShaderTestMount, public DeviceTest
{
protected:
    SpriteTest() : sprites(&video), font(MakeGridFont(&video))
    {
        // One level of 64 by 32 with no padding, so texture coordinates divide by exactly 64 and
        // 32.
        krTextureDesc desc{};
        desc.Width = desc.AllocWidth = 64;
        desc.Height = desc.AllocHeight = 32;
        desc.Levels = 1;
        image.reset(CreateFilledTexture(&video, desc, krString(u"Image"), nullptr, 0));
        video.BeginScene();
        // Cleared after setup so the recorded calls begin with the test's own draws.
        device().GetRecorder().Clear();
    }
    ~SpriteTest() override
    {
        // Pops every clip still pushed before the scene ends. A test that pops by hand lowers
        // depth itself.
        while (depth-- > 0)
            sprites.PopClipRect();
        video.EndScene();
    }

    // Sprite rectangles, texture coordinates and colours, decoded from the calls recorded since
    // the last Clear.
    std::vector<SpriteQuad> Quads() { return RecordedSpriteQuads(video, sprites); }
    krShader* Alpha() { return sprites.GetShader(krSpriteShader::Alpha); }
    void Push(float l, float t, float r, float b)
    {
        const float rect[4] = {l, t, r, b};
        sprites.PushClipRect(nullptr, rect, 0.0f, 1.0f);
        ++depth;
    }
    // A white rectangle through the Alpha shader, the draw most tests count.
    void Rect(float l, float t, float r, float b)
    {
        const float rect[4] = {l, t, r, b};
        sprites.DrawRect(rect, krColor::White, Alpha());
    }

    krSpriteRenderer sprites;
    std::shared_ptr<krFont> font;
    std::unique_ptr<krTexture> image;
    int depth = 0;
};

// Checks left, top, right and bottom in screen pixels.
void ExpectRect(const SpriteQuad& quad, float l, float t, float r, float b)
{
    EXPECT_FLOAT_EQ(quad.rect[0], l);
    EXPECT_FLOAT_EQ(quad.rect[1], t);
    EXPECT_FLOAT_EQ(quad.rect[2], r);
    EXPECT_FLOAT_EQ(quad.rect[3], b);
}

// Six files: the video's line shader and the five sprite shaders. For each of six caps profiles, a
// fresh mount, device and renderer must load all of them complete, with no "not found" or
// "contains errors" on the console.
TEST(krSpriteShaders, TheSixFilesLoadOnEveryCapsProfile)
{
    for (gfx::CapsProfile profile :
         {gfx::CapsProfile::ShaderModel3, gfx::CapsProfile::ShaderModel2, gfx::CapsProfile::ShaderModel14,
          gfx::CapsProfile::ShaderModel11, gfx::CapsProfile::FixedFunction, gfx::CapsProfile::SoftwareVertex})
    {
        ShaderTestMount mount;
        ConsoleCapture console(2);
        std::unique_ptr<D3D9Video> video = MakeTestVideo(profile);
        TestVideoWindow window;
        CreateTestRenderer(*video, window, 640, 480);
        ASSERT_NE(video->LineShader, nullptr);
        EXPECT_TRUE(video->LineShader->IsComplete(0));
        {
            // Scoped so the renderer is destroyed before the console is counted and before the
            // video.
            krSpriteRenderer sprites(video.get());
            for (int i = 0; i < 5; ++i)
            {
                ASSERT_NE(sprites.GetShader(krSpriteShader(i)), nullptr);
                EXPECT_TRUE(sprites.GetShader(krSpriteShader(i))->IsComplete(0)) << int(profile) << " " << i;
            }
        }
        EXPECT_EQ(console.Count(u"not found"), 0);
        EXPECT_EQ(console.Count(u"contains errors"), 0);
    }
}

TEST_F(SpriteTest, DrawImageCoversItsSourceSizeAtThePositionTexelForTexel)
{
    const float source[4] = {0, 0, 32, 16}, at[2] = {100, 50};
    sprites.DrawImage(image.get(), source, at, krColor::White, Alpha());
    const std::vector<SpriteQuad> quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    ExpectRect(quads[0], 100, 50, 132, 66);
    // Both edges move by half a texel: u runs from 0.5/64 to 32.5/64 and v from 0.5/32 to 16.5/32.
    // The rectangle itself stays exactly 32 by 16 pixels.
    EXPECT_FLOAT_EQ(quads[0].uv[0], 0.5f / 64);
    EXPECT_FLOAT_EQ(quads[0].uv[1], 0.5f / 32);
    EXPECT_FLOAT_EQ(quads[0].uv[2], 32.5f / 64);
    EXPECT_FLOAT_EQ(quads[0].uv[3], 16.5f / 32);
    // Null textures and shaders draw nothing.
    sprites.DrawImage(nullptr, source, at, krColor::White, Alpha());
    sprites.DrawImage(image.get(), source, at, krColor::White, nullptr);
    EXPECT_EQ(Quads().size(), 1u);
}

// Each quad takes 6 indices, so kIndexCount / 6 - 1 quads leave the position at kIndexCount - 6,
// with room for exactly one more. That next quad still starts a new batch at 0 and ends at 6, and
// its lock discards the buffer.
TEST_F(SpriteTest, ABatchThatNeedsTheLastIndicesStartsAgainWithADiscardingLock)
{
    for (int i = 0; i < krSpriteRenderer::kIndexCount / 6 - 1; ++i)
        Rect(0, 0, 1, 1);
    EXPECT_EQ(sprites.GetIndexHandle().Position, krSpriteRenderer::kIndexCount - 6);
    device().GetRecorder().Clear();
    Rect(0, 0, 1, 1);
    EXPECT_EQ(sprites.GetIndexHandle().Position, 6);
    EXPECT_EQ(sprites.GetIndexHandle().BatchStart, 0);
    bool discarded = false;
    for (const gfx::CallRecord& call : RecordedCalls(video, {gfx::Call::LockBuffer}))
        discarded |= (call.args[2] & gfx::LockFlags::Discard) != 0;
    EXPECT_TRUE(discarded);
}

TEST_F(SpriteTest, WorldAndTextureAreMadeAgainWhenTheirInputsMoveAndSetAgainAfterWritesFromOutside)
{
    // The first Rect sets the world, and the identical second one must send no SetTransform. After
    // that, each Rect is drawn at 0..5, and expected holds the offset the world should add to it.
    Rect(0, 0, 5, 5);
    device().GetRecorder().Clear();
    Rect(0, 0, 5, 5);
    EXPECT_EQ(Count(gfx::Call::SetTransform), 0u) << "the same world again";
    // 3 by 4 matrices written row by row, with the translation in the fourth column, so moved
    // shifts the quad to 10..15, 20..25.
    const float moved[12] = {1, 0, 0, 10, 0, 1, 0, 20, 0, 0, 1, 0};
    const float identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    const float wrong[12] = {3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0};
    sprites.SetTransform(moved);
    Rect(0, 0, 5, 5);
    sprites.SetTransform(identity);
    Rect(0, 0, 5, 5);
    // World is written from outside to a scale of 3. If the cached world were trusted, the next
    // quad would read 0..15; it must be back at 0..5.
    sprites.SetMatrix34(krShaderParams::IdOf(krString(u"World")), wrong);
    Rect(0, 0, 5, 5);
    const float half[4] = {0, 0, 320, 240};
    // Halving the viewport must not change where the fifth quad lands in pixels.
    video.SetViewport(nullptr, half, 0.0f, 1.0f);
    Rect(0, 0, 5, 5);
    const std::vector<SpriteQuad> quads = Quads();
    ASSERT_EQ(quads.size(), 5u);
    const float expected[5][2] = {{0, 0}, {10, 20}, {0, 0}, {0, 0}, {0, 0}};
    for (size_t i = 0; i < quads.size(); ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(quads[i].rect[k], expected[i][k % 2] + (k < 2 ? 0.0f : 5.0f), 1e-3f) << i << " " << k;

    const float source[4] = {0, 0, 32, 16}, at[2] = {0, 0};
    const auto drawnTexture = [&]
    {
        sprites.DrawImage(image.get(), source, at, krColor::White, Alpha());
        gfx::Ref<gfx::BaseTexture> bound;
        device().GetTexture(0, bound);
        return bound.Get();
    };
    gfx::BaseTexture* const first = drawnTexture();
    ASSERT_NE(first, nullptr);
    // Tex0 is cleared through the parameter setter. The next DrawImage must bind the image's
    // device texture again rather than treat it as still bound.
    sprites.SetTexture(krShaderParams::IdOf(krString(u"Tex0")), nullptr);
    EXPECT_EQ(drawnTexture(), first) << "the texture written over is set again";
}

// A device of that size drawing to the whole screen, its scene begun.
struct SpriteScreenRig
{
    SpriteScreenRig(int32_t width, int32_t height) : video(MakeTestVideo())
    {
        CreateTestRenderer(*video, window, width, height);
        sprites = std::make_unique<krSpriteRenderer>(video.get());
        const float all[4] = {0, 0, float(width), float(height)};
        video->SetViewport(nullptr, all, 0.0f, 1.0f);
        video->BeginScene();
        video->GetDevice()->GetRecorder().Clear();
    }

    // First member, so the files are mounted before the video device is made in the initialiser
    // and are released last.
    ShaderTestMount mount;
    std::unique_ptr<D3D9Video> video;
    TestVideoWindow window;
    std::unique_ptr<krSpriteRenderer> sprites;
};

// A 1280 by 720 screen shown as 640 by 360 doubles each axis, so the full virtual rectangle covers
// the whole screen. A width of 0.5 is refused with one console line, and the scale stays at 2
// until ClearVirtualResolution restores 1.
TEST(krSpriteVirtualResolution, MapsOntoTheWholeScreenAndBelowOneIsRefused)
{
    SpriteScreenRig rig(1280, 720);
    D3D9Video* video = rig.video.get();
    krSpriteRenderer& sprites = *rig.sprites;
    sprites.SetVirtualResolution(640, 360);
    EXPECT_EQ(sprites.GetPixelScaleX(), 2.0f);
    EXPECT_EQ(sprites.GetPixelScaleY(), 2.0f);
    const float rect[4] = {0, 0, 640, 360};
    sprites.DrawRect(rect, krColor::White, sprites.GetShader(krSpriteShader::Solid));
    const std::vector<SpriteQuad> quads = RecordedSpriteQuads(*video, sprites);
    ASSERT_EQ(quads.size(), 1u);
    ExpectRect(quads[0], 0, 0, 1280, 720);
    video->EndScene();

    ConsoleCapture console(0);
    sprites.SetVirtualResolution(0.5f, 360);
    EXPECT_EQ(console.Count(u"is refused"), 1);
    EXPECT_EQ(sprites.GetPixelScaleX(), 2.0f);
    sprites.ClearVirtualResolution();
    EXPECT_EQ(sprites.GetPixelScaleX(), 1.0f);
}

TEST(krSpriteFrameGrid, UnitsAreWholePixelsAndGridsWithoutAWholePixelAreRefused)
{
    SpriteScreenRig rig(1920, 1080);
    D3D9Video* video = rig.video.get();
    krSpriteRenderer& sprites = *rig.sprites;
    struct Grid
    {
        float width, height;
        float factor; // 0: refused
    };
    // On 1920 by 1080, 832 by 456 fits 2 whole times each way (about 2.3 and 2.4), and 416 by 228
    // fits 4 (about 4.6 and 4.7). A width of 0.5, a width of 2000 and a height of 1200 are all
    // refused and leave the scale at 1.
    const Grid grids[] = {{832, 456, 2}, {416, 228, 4}, {0.5f, 456, 0}, {2000, 456, 0}, {832, 1200, 0}};
    ConsoleCapture console(0);
    for (const Grid& grid : grids)
    {
        SCOPED_TRACE(grid.width);
        // Cleared first, so a refused grid is checked against a scale of 1 rather than the factor
        // the previous grid left.
        sprites.ClearFrameGrid();
        video->GetDevice()->GetRecorder().Clear();
        sprites.SetFrameGrid(grid.width, grid.height);
        const float rect[4] = {10, 5, 20, 15};
        sprites.DrawRect(rect, krColor::White, sprites.GetShader(krSpriteShader::Solid));
        const std::vector<SpriteQuad> quads = RecordedSpriteQuads(*video, sprites);
        ASSERT_EQ(quads.size(), 1u);
        const float f = grid.factor > 0 ? grid.factor : 1.0f;
        EXPECT_EQ(sprites.GetPixelScaleX(), f);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(quads[0].rect[i], rect[i] * f, 1e-3f) << i;
    }
    EXPECT_EQ(console.Count(u"is refused"), 3);
    video->EndScene();
}

// Clips nest: 10..50 inside 100..200 gives a 40 by 40 viewport at (110, 110), so Rect 0..5 lands
// at 110..115. The negative clip -20..50 is cut to the parent's left edge, giving a 50 by 50
// viewport at (100, 100). Its origin stays at screen x 80, so Rect 20..25 lands at 100..105.
TEST_F(SpriteTest, NestedAndNegativeClipRectanglesMoveAndCutTheDrawing)
{
    // An empty stack is left as it is, and depth is not touched.
    sprites.PopClipRect(); // empty: nothing
    Push(100, 100, 200, 200);
    Push(10, 10, 50, 50);
    EXPECT_EQ(device().GetViewport(), (gfx::Viewport{110, 110, 40, 40, 0.0f, 1.0f}));
    Rect(0, 0, 5, 5);
    sprites.PopClipRect();
    // Kept in step with the manual pop, so the destructor pops the right number.
    --depth;
    Push(-20, 0, 50, 50);
    EXPECT_EQ(device().GetViewport(), (gfx::Viewport{100, 100, 50, 50, 0.0f, 1.0f}));
    Rect(20, 0, 25, 5);
    const std::vector<SpriteQuad> quads = Quads();
    ASSERT_EQ(quads.size(), 2u);
    ExpectRect(quads[0], 110, 110, 115, 115);
    ExpectRect(quads[1], 100, 100, 105, 105);

    // A zero-width clip makes the renderer invisible, and the next Rect draws nothing.
    Push(0, 0, 0, 10);
    EXPECT_FALSE(sprites.IsVisible());
    Rect(0, 0, 5, 5);
    EXPECT_EQ(Quads().size(), 2u);
}

TEST_F(SpriteTest, ColourCodesMultiplyOrReplaceAndCaretsStay)
{
    struct Case
    {
        const char16_t* text;
        krColor passed;
        size_t quads;
        krColor first;
    };
    // ^1 multiplies: white at half alpha gives (1, 0, 0, 0.5), and grey 0.5 gives (0.5, 0, 0). ^b
    // sets red and green to 1 and 0 whatever was passed, keeping the passed alpha. A doubled caret
    // draws one caret glyph before A, ^9 draws A unchanged, and a trailing caret is drawn as a
    // glyph.
    const Case cases[] = {
        {u"^1A", {1, 1, 1, 0.5f}, 1, {1, 0, 0, 0.5f}},
        {u"^bA", {1, 1, 1, 0.5f}, 1, {1, 0, 0, 0.5f}},
        {u"^1A", {0.5f, 0.5f, 0.5f, 1}, 1, {0.5f, 0, 0, 1}},
        {u"^bA", {0.5f, 0.5f, 0.5f, 1}, 1, {1, 0, 0, 1}},
        {u"^^A", {1, 1, 1, 1}, 2, {1, 1, 1, 1}},
        {u"^9A", {1, 1, 1, 1}, 1, {1, 1, 1, 1}},
        {u"A^", {1, 1, 1, 1}, 2, {1, 1, 1, 1}},
    };
    const float at[2] = {0, 0};
    for (const Case& c : cases)
    {
        device().GetRecorder().Clear();
        sprites.DrawText(krString(c.text), font.get(), at, c.passed, Alpha());
        const std::vector<SpriteQuad> quads = Quads();
        ASSERT_EQ(quads.size(), c.quads) << std::u16string_view(c.text).size();
        EXPECT_EQ(quads[0].colour.r, c.first.r);
        EXPECT_EQ(quads[0].colour.g, c.first.g);
        EXPECT_EQ(quads[0].colour.a, c.first.a);
    }
    // A range past the text's end is cut to it.
    device().GetRecorder().Clear();
    // A range that begins at 1 and reaches to 100 on a two-letter text draws only B.
    sprites.DrawTextRange(krString(u"AB"), {1, 100}, font.get(), at, krColor::White, Alpha(), 0.0f);
    EXPECT_EQ(Quads().size(), 1u);
}

TEST_F(SpriteTest, BlocksBreakWrapAlignAndJustifyAsTheFontMeasures)
{
    const float at[2] = {0, 0};
    // Three one-letter words, 40 pixels with their spaces, over 60: 10 more a space.
    sprites.DrawJustifiedLine(krString(u"a b c"), {0, 5}, font.get(), at, krColor::White, Alpha(), 60.0f);
    std::vector<SpriteQuad> quads = Quads();
    ASSERT_EQ(quads.size(), 5u);
    // Glyphs are 8 wide: a sits at 0 and its space runs to 16, and the 10 extra pixels put b at
    // 26. b, its space and 10 more again put c at 52.
    EXPECT_FLOAT_EQ(quads[2].rect[0], 26.0f);
    EXPECT_FLOAT_EQ(quads[4].rect[0], 52.0f);

    // The wrap never runs across the break, and drawing and measuring agree.
    const krString text(u"aaaa bbbb\u2026cc");
    const float rect[4] = {10, 20, 50, 200};
    // aaaa (32 pixels) fits the 40-wide block, but aaaa bbbb (72) does not, so bbbb wraps to the
    // next 16-pixel line at 36. Neither the space at the wrap nor the break is drawn, leaving 10
    // quads.
    for (int32_t alignment : {0, 1, 2, 3})
    {
        device().GetRecorder().Clear();
        sprites.DrawTextBlock(text, font.get(), rect, alignment, krColor::White, Alpha());
        quads = Quads();
        ASSERT_EQ(quads.size(), 10u) << alignment;
        EXPECT_FLOAT_EQ(quads[4].rect[1], 36.0f) << "bbbb, one line down";
        EXPECT_FLOAT_EQ(quads[8].rect[1], 52.0f) << "cc, after the break";
        const float lastRight = quads[9].rect[2];
        // cc is 16 wide. Left alignment ends at 10 + 16 = 26, alignment 1 ends at the right edge
        // 50, and alignment 2 centres it to end at 10 + 12 + 16 = 38. Alignment 3 ends at 26, like
        // left.
        EXPECT_FLOAT_EQ(lastRight, alignment == 1 ? 50.0f : alignment == 2 ? 38.0f : 26.0f) << alignment;
    }
    int32_t width = 0, height = 0;
    // Measuring at width 40 agrees: the widest line is 32, and three lines of 16 make 48.
    font->MeasureBlock(text, 40, 1000, width, height);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 48);
}

} // namespace
