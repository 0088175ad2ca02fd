// Pictures the sprite renderer draws on the headless device's rasteriser,
// compared with reviewed golden images (text of a rasterised face with a
// tolerance, since it depends on the FreeType build).
#include "engine/fonts/krGdiFont.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "engine/video/krTextureFill.h"
#include "engine/video/shaders/krShader.h"
#include "platform/font/FontLibrary.h"
#include "platform/gfxcpu/CpuFactory.h"
#include "platform/gfxgl/GlInstall.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"
#include "tests/support/krFileTestMount.h"
#include "tests/support/krGoldenImage.h"
#include "tests/support/krPatternTexture.h"
#include "tests/support/krSpriteTestKit.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

namespace
{

// Screen size, width then height; the checker, the pixel loop of the image test and the text block
// rectangles are all laid out for 200 by 100.
constexpr int32_t kScreen[2] = {200, 100};

// Owns everything one picture needs. The constructor opens a 200 by 100 renderer, points the
// viewport at the whole screen, clears to white and begins the scene, so a test only draws and
// then reads the result through Finish or Golden. Each of those ends the scene, so a canvas is
// read back once.
class SpriteCanvas
{
public:
    // On the CPU rasteriser, or with `gl` on the OpenGL backend, which it then names.
    explicit SpriteCanvas(gfxgl::GlBackend** gl = nullptr) : video(MakeVideo(gl))
    {
        CreateTestRenderer(*video, window, kScreen[0], kScreen[1]);
        sprites = std::make_unique<krSpriteRenderer>(video.get());
        const float all[4] = {0, 0, float(kScreen[0]), float(kScreen[1])};
        video->SetViewport(nullptr, all, 0.0f, 1.0f);
        // The engine clears every frame to white.
        video->Clear(1, &krColor::White, 1.0f, 0);
        // The clear comes before BeginScene, and every draw falls between this call and the
        // EndScene in Finish.
        video->BeginScene();
    }
    ~SpriteCanvas()
    {
        // The sprite renderer goes first, ahead of the textures. Member order alone would destroy
        // the textures first. Both are gone while the video device still exists.
        sprites.reset();
        textures.clear();
    }

    // Builds a texture whose texel at (x, y) is texel(x, y). The canvas keeps ownership, so the
    // pointer stays good until the canvas is destroyed.
    krTexture* Texture(int32_t width, int32_t height, const std::function<uint32_t(int32_t, int32_t)>& texel)
    {
        textures.emplace_back(MakePatternTexture(video.get(), width, height, texel));
        return textures.back().get();
    }
    void Checker()
    {
        // Grey 10-pixel cells where (x + y) / 10 is odd. The cell at x 10, y 0 gives 1 and is
        // grey; the cell at 0, 0 gives 0 and stays white. That makes 100 grey cells out of 200.
        for (int32_t y = 0; y < kScreen[1]; y += 10)
            for (int32_t x = 0; x < kScreen[0]; x += 10)
                if ((x + y) / 10 % 2)
                {
                    const float cell[4] = {float(x), float(y), float(x + 10), float(y + 10)};
                    sprites->DrawRect(cell, {0.3f, 0.3f, 0.3f, 1}, Shader(krSpriteShader::Solid));
                }
    }
    krShader* Shader(krSpriteShader which) { return sprites->GetShader(which); }
    // Ends the scene and waits on FinishDraws so the back buffer holds every draw before it is
    // read.
    const gfx::Surface& Finish()
    {
        video->EndScene();
        video->GetDevice()->FinishDraws();
        gfx::Ref<gfx::Surface> back;
        video->GetDevice()->GetBackBuffer(0, 0, back);
        return *back; // the device keeps it
    }
    // An empty string means the picture matches the golden file within the given tolerance, and
    // each test checks for exactly that.
    std::string Golden(const char* name, int tolerance = 0)
    {
        return CompareWithGolden(Finish(), std::string("tests/engine/sprites/golden/") + name + ".png",
                                 tolerance);
    }

    // Clears the global shader defines, then makes a raster factory with ShaderModel3 caps. Only
    // when gl is given does it fetch the shared GL context and install a backend maker. That maker
    // builds the GL backend for the window and writes it through gl.
    static std::unique_ptr<D3D9Video> MakeVideo(gfxgl::GlBackend** gl)
    {
        GlobalShaderDefines().clear();
        gfx::Ref<gfx::Factory> factory = gfx::raster::CreateFactory(gfx::CapsProfile::ShaderModel3);
        std::string why;
        gfxgl::GlContext* context = gl ? gfxgl::GlContext::Shared(why) : nullptr;
        // A missing context is reported with its reason but does not stop the build here. The
        // factory keeps its raster backend, and the OpenGL test then stops on gl still being null.
        EXPECT_TRUE(!gl || context) << why;
        if (context)
            factory->SetBackendMaker(
                [gl, context](os::Window* window) -> std::unique_ptr<gfx::DrawBackend>
                {
                    auto made = gfxgl::MakeBackend(*context, window, {});
                    *gl = made.get();
                    return made;
                });
        return std::make_unique<D3D9Video>(factory);
    }

    // Declared first, so the shader files are mounted before MakeVideo runs in the initialiser and
    // stay mounted until every other member is gone.
    ShaderTestMount mount;
    std::unique_ptr<D3D9Video> video;
    TestVideoWindow window;
    std::unique_ptr<krSpriteRenderer> sprites;
    std::vector<std::unique_ptr<krTexture>> textures;
};

// Checker background, then five 32 by 60 rectangles 38 pixels apart, one per shader kind 0 to 4.
// For example, i = 0 spans x 8 to 40 and i = 4 spans 160 to 192, inside the 200-pixel width.
void FiveShaders(SpriteCanvas& c)
{
    c.Checker();
    for (int i = 0; i < 5; ++i)
    {
        const float rect[4] = {float(8 + i * 38), 20, float(40 + i * 38), 80};
        // Premultiplied: the colour already carries its alpha.
        const krColor colour = i == 2 ? krColor{0.5f, 0.25f, 0, 0.5f} : krColor{1, 0.5f, 0, 0.5f};
        c.sprites->DrawRect(rect, colour, c.Shader(krSpriteShader(i)));
    }
}

// Tolerance 0: every pixel must equal the reviewed picture.
TEST(krSpriteGolden, TheFiveShadersOverACheckerBackground)
{
    SpriteCanvas c;
    FiveShaders(c);
    EXPECT_EQ(c.Golden("sprite_shaders"), "");
}

TEST(krSpriteGolden, DrawImageCoversItsRectangleTexelForTexel)
{
    SpriteCanvas c;
    // Red is 4x and green 8y, so across the 64 by 32 texture they reach 252 and 248 and never
    // overflow a byte; blue is 0x80 and alpha is opaque.
    krTexture* image =
        c.Texture(64, 32,
                  [](int32_t x, int32_t y)
                  { return 0xFF000000u | uint32_t(x * 4) << 16 | uint32_t(y * 8) << 8 | 0x80u; });
    // The top-left 32 by 16 texels drawn at (100, 50) should cover pixels 100 to 131 and 50 to 65,
    // one texel to one pixel.
    const float source[4] = {0, 0, 32, 16}, at[2] = {100, 50};
    c.sprites->DrawImage(image, source, at, krColor::White, c.Shader(krSpriteShader::Alpha));
    const gfx::Surface& surface = c.Finish();
    const std::vector<uint32_t> pixels = SurfacePixels(surface);
    int wrong = 0;
    for (int32_t y = 0; y < kScreen[1]; ++y)
        for (int32_t x = 0; x < kScreen[0]; ++x)
        {
            const bool inside = x >= 100 && x < 132 && y >= 50 && y < 66;
            // Inside, pixel (110, 52) reads texel (10, 2): red 40, green 16, so 0xFF281080.
            // Outside, every pixel keeps the white of the clear.
            const uint32_t expected =
                inside ? 0xFF000000u | uint32_t((x - 100) * 4) << 16 | uint32_t((y - 50) * 8) << 8 | 0x80u
                       : 0xFFFFFFFFu;
            // Alpha is forced to opaque before comparing, so only the colour channels are checked.
            wrong += (pixels[size_t(y * kScreen[0] + x)] | 0xFF000000u) != expected;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(CompareWithGolden(surface, "tests/engine/sprites/golden/sprite_image.png"), "");
}

// Clip rectangles nest relative to the enclosing one. The inner 10..50 lands at 30..70 on screen,
// in red. The negative clip's origin sits at screen x 0 but is cut to the outer left edge at 20,
// so the small rectangle 20..40, 0..20 appears at 20..40, 20..40, in green.
void ClipStack(SpriteCanvas& c)
{
    const float outer[4] = {20, 20, 120, 90}, inner[4] = {10, 10, 50, 50}, negative[4] = {-20, 0, 50, 50};
    const float everything[4] = {-100, -100, 300, 300}, small[4] = {20, 0, 40, 20};
    c.sprites->PushClipRect(nullptr, outer, 0, 1);
    // Far larger than the screen, yet only the outer clip, 20..120 by 20..90, gets filled.
    c.sprites->DrawRect(everything, {0.8f, 0.8f, 1, 1}, c.Shader(krSpriteShader::Solid));
    c.sprites->PushClipRect(nullptr, inner, 0, 1);
    c.sprites->DrawRect(everything, {1, 0, 0, 1}, c.Shader(krSpriteShader::Solid));
    c.sprites->PopClipRect();
    c.sprites->PushClipRect(nullptr, negative, 0, 1);
    c.sprites->DrawRect(small, {0, 0.6f, 0, 1}, c.Shader(krSpriteShader::Solid));
    c.sprites->PopClipRect();
    // The pops match the pushes and leave the clip stack empty before the scene ends.
    c.sprites->PopClipRect();
}

TEST(krSpriteGolden, NestedAndNegativeClipRectanglesThroughTheClipStack)
{
    SpriteCanvas c;
    ClipStack(c);
    EXPECT_EQ(c.Golden("sprite_clip"), "");
}

// A line of text with colour codes at (4, 10), then the 26 letters wrapped in a 192 by 60 block
// with alignment 3.
void GridText(SpriteCanvas& c)
{
    std::shared_ptr<krFont> font = MakeGridFont(c.video.get());
    const float at[2] = {4, 10};
    c.sprites->DrawText(krString(u"^aGrid ^bred ^egrid"), font.get(), at, {0, 0, 0, 1},
                        c.Shader(krSpriteShader::Alpha));
    const float block[4] = {4, 40, 196, 100};
    c.sprites->DrawTextBlock(krString(u"^aa b c d e f g h i j k l m n o p q r s t u v w x y z"), font.get(),
                             block, 3, {0, 0, 0, 1}, c.Shader(krSpriteShader::Alpha));
}

TEST(krSpriteGolden, TextInAUserFont)
{
    SpriteCanvas c;
    GridText(c);
    EXPECT_EQ(c.Golden("sprite_text_grid"), "");
}

// The HUD's kind of drawing (solid and blended sprites over a checker, the clip
// stack, text) drawn through OpenGL agrees with the CPU rasteriser's pictures
// within a step of 3 a channel, every draw through GL.
TEST(krSpriteGolden, TheSameFramesThroughOpenGl)
{
    // Each scene pairs a golden name with the same function the CPU tests draw with, so GL
    // receives exactly the same calls.
    struct Scene
    {
        const char* golden;
        void (*draw)(SpriteCanvas&);
    };
    for (const Scene& scene : {Scene{"sprite_shaders", FiveShaders}, Scene{"sprite_clip", ClipStack},
                               Scene{"sprite_text_grid", GridText}})
    {
        gfxgl::GlBackend* gl = nullptr;
        // A fresh canvas for each scene, with its backend made through GL and named in gl.
        SpriteCanvas c(&gl);
        ASSERT_NE(gl, nullptr);
        scene.draw(c);
        EXPECT_EQ(c.Golden(scene.golden, 3), "") << scene.golden;
        EXPECT_GT(gl->Drawn(), 0u) << scene.golden;
        EXPECT_EQ(gl->Declined(), 0u) << scene.golden;
    }
}

TEST(krSpriteGolden, TextInDejaVuSans)
{
    const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    MountedTestFolder folder;
    std::filesystem::create_directories(folder.Root() / "Fonts/Cache");
    std::ifstream in(kDejaVu, std::ios::binary);
    // Reads the whole face into bytes and hands it to a private library, through which the font
    // below finds DejaVu Sans.
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    font::FontLibrary library;
    library.AddPrivateFont(kDejaVu, bytes);
    SpriteCanvas c;
    krGdiFontParams params;
    params.name = krString(u"Golden");
    params.face = krString(u"DejaVu Sans");
    params.size = 16;
    params.outline = 1.0f;
    // Built on the canvas's video device and this library. Declared after the canvas, it is
    // destroyed before it.
    krGdiFont face(params, {c.video.get(), &library, krString()});
    face.SetLineSpacing(20);
    const float at[2] = {4, 10};
    c.sprites->DrawText(krString(u"DejaVu ^bSans ^715.0000"), &face, at, krColor::White,
                        c.Shader(krSpriteShader::Alpha));
    const float block[4] = {4, 40, 196, 100};
    // The ellipsis breaks the block's text, and alignment 2 is used.
    c.sprites->DrawTextBlock(krString(u"Wrapped text in a block\u2026after a break"), &face, block, 2,
                             {0.2f, 0.2f, 0.6f, 1}, c.Shader(krSpriteShader::Alpha));
    EXPECT_EQ(c.Golden("sprite_text_dejavu", 48), "");
}

} // namespace
