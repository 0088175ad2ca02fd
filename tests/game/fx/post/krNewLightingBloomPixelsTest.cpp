// The bloom drawn on the OpenGL backend (llvmpipe without a GPU): one bright
// box on black, bloomed with the default shaders, matches its golden image,
// and the screenshot of the frame holds the same pixels.
#include "engine/core/config/krVariables.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "platform/gfximage/PictureDecoders.h"
#include "tests/game/fx/lighting/krNewLightingRig.h"
#include "tests/support/krGoldenImage.h"
#include "tests/support/krTestFileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <span>

namespace
{
// A white box in the middle of the picture, drawn with the opaque geometry.
class BloomPixelsBox : public krMessageReceiver
{
    KR_CLASS(BloomPixelsBox, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<BloomPixelsBox>& messages)
    {
        // Registers OnRender for krRender messages, so the box is drawn whenever the scene renders
        // with this entity in it.
        messages.Handle<krRender, &BloomPixelsBox::OnRender>();
    }
    void OnRender(const krRenderContext& render)
    {
        krSpriteRenderer* sprites = krEngine::Global().GetSpriteRenderer();
        // Draws nothing without a sprite renderer. Otherwise it draws only in pass 0 under the
        // RenderWorldNoMotion style, so the box lands once per frame.
        if (!sprites || render.pass != 0 ||
            render.style != GetShaderStyleId(krString(u"RenderWorldNoMotion")))
            return;
        // Read as left, top, right and bottom, these make a 16 x 12 box centred at (32, 24) of the
        // 64 x 48 frame read back below.
        const float box[4] = {24.0f, 18.0f, 40.0f, 30.0f};
        sprites->DrawSolidRect(box, 0, krColor::White, sprites->GetShader(krSpriteShader::Solid));
    }
};
} // namespace

TEST(krNewLightingBloomPixels, ABrightBoxBloomsAsItsGoldenImageAndTheScreenshotHoldsTheFrame)
{
    // Declared before the rig, so it outlives it. The screenshot requested below is looked up here
    // as Shot0001.png.
    MemoryFileSystem shots;
    {
        LightingRig rig(true);
        rig.MakeLighting();
        rig.lighting->SetBloomShaders(krString(u"krGaussianBlur_H.KRS"), krString(u"krGaussianBlur_V.KRS"),
                                      krString(u"krSprite_Add.KRS"));
        // The golden image was drawn with this range and two blur rounds, so changing them changes
        // the expected pixels.
        rig.lighting->bloomStart = 0.2f;
        rig.lighting->bloomEnd = 1.0f;
        rig.lighting->bloomRepeatX = 2;
        // PostFX is set back to 0 before any expectation, so a failure cannot leave it on for
        // later tests.
        krVariables.Set(krString(u"PostFX"), krString(u"1"));
        rig.owner.scene.AddEntity(std::make_unique<BloomPixelsBox>());
        // The screenshot is requested before the frame so that this frame's pixels are saved.
        rig.lighting->RequestScreenshot();
        rig.video->BeginScene();
        rig.Frame();
        const gfx::Surface& frame = FinishedBackBuffer(*rig.video);
        krVariables.Set(krString(u"PostFX"), krString(u"0"));
        // CompareWithGolden returns an empty string on a match and a message otherwise, so a
        // failure prints what differed.
        EXPECT_EQ(CompareWithGolden(frame, "tests/game/fx/post/golden/BloomedBox.png", 2), "");
        // Pixels are row-major, 64 to a row. Index 24*64+20 is x 20 of row 24, four pixels left of
        // the box edge at x 24, while x 8 lies further out. Only the low byte is compared.
        const std::vector<uint32_t> shown = SurfacePixels(frame);
        // The bloom reaches beyond the box, fading outwards.
        EXPECT_GT(shown[size_t(24 * 64 + 20)] & 0xFFu, shown[size_t(24 * 64 + 8)] & 0xFFu);

        ASSERT_TRUE(shots.Has(u"Shot0001.png"));
        const std::string& file = shots.Get(u"Shot0001.png");
        gfx::Image saved;
        const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
        // Decoding expects the same 64 x 48 size as the frame and fails otherwise.
        ASSERT_TRUE(gfx::DecodePng(std::span(bytes, file.size()), 64, 48, saved));
        int32_t differing = 0;
        for (uint32_t y = 0; y < 48; ++y)
            for (uint32_t x = 0; x < 64; ++x)
            {
                uint32_t pixel = 0;
                // Rows are pitch bytes apart with 4 bytes per pixel. memcpy reads the pixel
                // whatever the alignment.
                std::memcpy(&pixel, saved.bytes.data() + size_t(y) * saved.pitch + x * 4, 4);
                const uint32_t seen = shown[size_t(y * 64 + x)];
                // The three low bytes are compared and the top byte is skipped. Each byte off by
                // more than 2 counts once, so one pixel adds up to 3.
                for (const uint32_t shift : {0u, 8u, 16u})
                    differing +=
                        std::abs(int32_t((pixel >> shift) & 0xFFu) - int32_t((seen >> shift) & 0xFFu)) > 2;
            }
        EXPECT_EQ(differing, 0);
    }
}
