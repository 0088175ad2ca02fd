// The deferred renderer's bloom and screen overlay on the recording device:
// the quarter-size targets, the shaders' inputs and the draws of each round.
#include "engine/core/config/krVariables.h"
#include "engine/video/krTexture.h"
#include "engine/video/shaders/krShader.h"
#include "game/camera/krEntityCamera.h"
#include "game/fx/lighting/krLightingTargets.h"
#include "game/fx/post/krScreenOverlay.h"
#include "tests/game/fx/lighting/krNewLightingRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// The sprite renderer's draws (32-byte vertices): the viewport each went to.
std::vector<gfx::Viewport> BloomSpriteDraws(const LightingRig& rig)
{
    // The recorded calls are walked in order, keeping the latest viewport and stream 0's stride.
    // Each indexed draw made while that stride is 32 records the viewport current then, so draws
    // with other vertices are skipped.
    std::vector<gfx::Viewport> viewports;
    gfx::Viewport viewport;
    uint32_t stride = 0;
    for (const gfx::CallRecord& call :
         rig.Calls({gfx::Call::SetViewport, gfx::Call::SetStreamSource, gfx::Call::DrawIndexedPrimitive}))
    {
        if (call.call == gfx::Call::SetViewport)
            viewport = {call.args[0], call.args[1], call.args[2], call.args[3]};
        if (call.call == gfx::Call::SetStreamSource && call.args[0] == 0) stride = call.args[2];
        if (call.call == gfx::Call::DrawIndexedPrimitive && stride == 32) viewports.push_back(viewport);
    }
    return viewports;
}

// Returns -1 for a null shader or a missing parameter. A float parameter is returned whole, and
// any other type is read as a float array at index.
float BloomParam(krShader* shader, const char16_t* name, int32_t index = 0)
{
    krShaderParamEntry* entry = nullptr;
    if (!shader || !shader->FindById(krShaderParams::IdOf(krString(name)), &entry)) return -1.0f;
    if (entry->GetType() == krShaderParamFloat) return entry->GetFloat();
    return static_cast<const float*>(entry->GetData())[index];
}

// The rig's renderer with the default bloom shaders and a 1280 x 720 picture.
class BloomRig : public LightingRig
{
public:
    BloomRig()
    {
        // MakeLighting creates lighting, so it must run before the bloom shaders are set.
        MakeLighting();
        lighting->SetBloomShaders(krString(u"krGaussianBlur_H.KRS"), krString(u"krGaussianBlur_V.KRS"),
                                  krString(u"krSprite_Add.KRS"));
        // The same frame texture is given back in the destructor.
        picture = AcquireFrameTexture(*video, lighting_targets::kColourFormat, 1280, 720);
    }
    // The variables go back before the lighting drops its listeners from them.
    // An empty "BloomScale" would read as 0, not as the missing 1.
    ~BloomRig()
    {
        GiveBackFrameTexture(*video, picture);
        krVariables = savedVariables_;
    }
    void Bloom(int32_t width = 1280, int32_t height = 720)
    {
        // The call log is cleared first, so BloomSpriteDraws sees only this bloom's calls.
        ClearCalls();
        lighting->RenderBloom(&camera, picture, width, height);
    }

    krTexture* picture = nullptr;

private:
    // Member initialisers run before the constructor body, so this copy is taken before
    // MakeLighting.
    krPropertyTable savedVariables_ = krVariables;
};
} // namespace

TEST(krNewLightingBloom, QuarterTargetsAndTheShadersInputsFollowTheSizeAndBloomScale)
{
    BloomRig rig;
    rig.Bloom();
    const std::vector<gfx::Viewport> draws = BloomSpriteDraws(rig);
    // Downsample, one round of x then y, composite.
    ASSERT_EQ(draws.size(), 4u);
    // The quarter target is 1280 / 4 = 320 wide and 720 / 4 = 180 high.
    EXPECT_EQ(draws[0].width, 320u);
    EXPECT_EQ(draws[0].height, 180u);
    // The composite draws back into the full-size picture.
    EXPECT_EQ(draws[3].width, 1280u);
    EXPECT_EQ(draws[3].height, 720u);
    // 0.003125 is 1/320 and 4/720 is 1/180: one texel of the quarter target along each axis.
    EXPECT_FLOAT_EQ(BloomParam(rig.lighting->GetBloomShaderX(), u"InvTexSize"), 0.003125f);
    EXPECT_FLOAT_EQ(BloomParam(rig.lighting->GetBloomShaderY(), u"InvTexSize"), 4.0f / 720.0f);
    krShader* downsample = rig.lighting->GetDownsampleShader();
    // The downsample reads the full picture, so its texel is 1/1280 by 1/720.
    EXPECT_FLOAT_EQ(BloomParam(downsample, u"InvTexSize", 0), 1.0f / 1280.0f);
    EXPECT_FLOAT_EQ(BloomParam(downsample, u"InvTexSize", 1), 1.0f / 720.0f);
    EXPECT_FLOAT_EQ(BloomParam(downsample, u"BloomStart"), 0.1f);
    // 0.7142857 is 1/1.4.
    EXPECT_FLOAT_EQ(BloomParam(downsample, u"InvBloomRange"), 0.7142857f);

    krVariables.Set(krString(u"BloomScale"), krString(u"2"));
    rig.Bloom(1001, 720);
    // 1001 / 4 = 250.25 gives a 250-wide target. The blur step 8/1001 is BloomScale 2 over the
    // unrounded quarter width 1001/4.
    EXPECT_EQ(BloomSpriteDraws(rig)[0].width, 250u);
    EXPECT_FLOAT_EQ(BloomParam(rig.lighting->GetBloomShaderX(), u"InvTexSize"), 8.0f / 1001.0f);
    // A picture below four pixels blooms into one.
    rig.Bloom(3, 2);
    EXPECT_EQ(BloomSpriteDraws(rig)[0].width, 1u);
    EXPECT_EQ(BloomSpriteDraws(rig)[0].height, 1u);
}

TEST(krNewLightingBloom, RoundsFollowTheRepeatHeldToSixteenAndAnEmptyRangeStaysFinite)
{
    BloomRig rig;
    const struct
    {
        int32_t repeat;
        size_t draws;
    } cases[] = {{0, 2u}, {-4, 2u}, {3, 8u}, {std::numeric_limits<int32_t>::max(), 34u}};
    for (const auto& c : cases)
    {
        rig.lighting->bloomRepeatX = c.repeat;
        rig.Bloom();
        EXPECT_EQ(BloomSpriteDraws(rig).size(), c.draws) << c.repeat;
    }
    // With start equal to end the range is zero, and InvBloomRange must still come out finite.
    rig.lighting->bloomStart = rig.lighting->bloomEnd = 0.5f;
    rig.Bloom();
    EXPECT_TRUE(std::isfinite(BloomParam(rig.lighting->GetDownsampleShader(), u"InvBloomRange")));
}

TEST(krNewLightingBloom, WithoutLightingSettingsNothingBlooms)
{
    // Unlike BloomRig, no bloom shaders are set here, and the bloom makes no 32-byte draw.
    LightingRig rig;
    rig.MakeLighting();
    krTexture* picture = AcquireFrameTexture(*rig.video, lighting_targets::kColourFormat, 64, 48);
    rig.ClearCalls();
    rig.lighting->RenderBloom(&rig.camera, picture, 64, 48);
    EXPECT_TRUE(BloomSpriteDraws(rig).empty());
    GiveBackFrameTexture(*rig.video, picture);
}

TEST(krNewLightingBloom, TheOverlayShowsAboveOneTenthInTheScaledTint)
{
    krColor colour;
    // Exactly 0.1 is not above one tenth, and NaN fails the comparison too.
    EXPECT_FALSE(OverlayColour(0.1f, {1, 1, 1, 1}, colour));
    EXPECT_FALSE(OverlayColour(std::nanf(""), {1, 1, 1, 1}, colour));
    // Each channel is the tint times 0.5: 1, 0.5, 0.25 and 1 become 0.5, 0.25, 0.125 and 0.5.
    ASSERT_TRUE(OverlayColour(0.5f, {1, 0.5f, 0.25f, 1}, colour));
    EXPECT_EQ(colour.r, 0.5f);
    EXPECT_EQ(colour.g, 0.25f);
    EXPECT_EQ(colour.b, 0.125f);
    EXPECT_EQ(colour.a, 0.5f);
}

TEST(krNewLightingBloom, OnlyAnEntityCamerasStrengthDrawsTheOverlayInAFrame)
{
    LightingRig rig;
    rig.MakeLighting();
    rig.lighting->GetViewSettings().postEffects = true;
    krEntityCamera entityCamera(nullptr);
    // The entity camera copies the plain camera's view and projection, so only its type and
    // overlay strength differ.
    entityCamera.view = rig.camera.view;
    entityCamera.projection = rig.camera.projection;
    const auto overlayDraws = [&](krCamera& camera)
    {
        rig.ClearCalls();
        krRenderContext render;
        render.camera = &camera;
        render.pass = 1;
        render.passBit = 2;
        rig.lighting->RenderDeferred(render);
        return BloomSpriteDraws(rig).size();
    };
    // The plain camera's draw count is the baseline. Strength 0.1 adds nothing, and 0.5 adds
    // exactly one overlay draw.
    const size_t plain = overlayDraws(rig.camera);
    entityCamera.overlayStrength = 0.1f;
    EXPECT_EQ(overlayDraws(entityCamera), plain);
    entityCamera.overlayStrength = 0.5f;
    EXPECT_EQ(overlayDraws(entityCamera), plain + 1);
}
