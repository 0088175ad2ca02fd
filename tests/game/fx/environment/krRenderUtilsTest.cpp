// The shared render matrices: the constants, the shadow map of the level box
// at main views only, and the track arrows' direction and phase.
#include "game/fx/environment/krRenderUtils.h"

#include "engine/core/config/krVariables.h"
#include "game/camera/krCamera.h"
#include "game/modes/krFinish.h"
#include "tests/game/fx/environment/krEnvironmentTestRig.h"
#include "tests/support/krShaderParamValue.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Asserts the sizes first so the loop never reads past the end of actual; a failed ASSERT here
// ends only this helper, and each element is then checked to within 1e-6 with its index printed on
// failure.
void ExpectRenderUtilsFloats(const std::vector<float>& actual, const std::vector<float>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6f) << i;
}

// The rig takes ownership of the new krRenderUtils and hands back a plain pointer; the world's
// params are passed so the values it publishes can be read back from them.
krRenderUtils* AddRenderUtils(EnvironmentRig& rig)
{
    return rig.Add(std::make_unique<krRenderUtils>(rig.game, nullptr, &rig.world->params));
}

TEST(krRenderUtils, PublishesTheConstantsAndTheShadowMapOfTheLevelBoxAtMainViewsOnly)
{
    EnvironmentRig rig;
    krShaderParams& params = rig.world->params;
    AddRenderUtils(rig);
    // Identity is 12 values long, while the two scale-bias matrices below are 16.
    ExpectRenderUtilsFloats(ShaderParamValue(params, u"Identity"), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0});
    ExpectRenderUtilsFloats(ShaderParamValue(params, u"ScaleBiasMatrix"),
                            {0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 1, 1});
    ExpectRenderUtilsFloats(ShaderParamValue(params, u"FakeScaleBiasMatrix"),
                            {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1});

    krCamera camera;
    rig.View(camera);
    EXPECT_TRUE(ShaderParamValue(params, u"ShadowMapMatrix").empty()) << "no level box read yet";

    const struct
    {
        float centre[3];
        std::vector<float> rows;
    } boxes[] = {
        {{0, 0, 0}, {0.005f, 0, 0, 0.50048828125f, 0, 0, -0.0025f, -0.50048828125f, 0, 0.01f, 0, 0}},
        {{10, 5, -20}, {0.005f, 0, 0, 0.45048828125f, 0, 0, -0.0025f, -0.55048828125f, 0, 0.01f, 0, -0.05f}},
    };
    for (const auto& box : boxes)
    {
        float* bounds = rig.world->worldBounds;
        bounds[0] = box.centre[0], bounds[1] = box.centre[1], bounds[2] = box.centre[2];
        // Each scale in the expected rows is 0.5 over the size on its axis: 0.5/100 = 0.005 for x,
        // 0.5/50 = 0.01 for y and 0.5/200 = 0.0025 for z, negated; the centre (10, 5, -20) then
        // shifts the offsets, e.g. 0.50048828125 - 10 × 0.005 = 0.45048828125.
        bounds[4] = 100, bounds[5] = 50, bounds[6] = 200;
        // Viewing again after the bounds change republishes the matrix from the new box.
        rig.View(camera);
        ExpectRenderUtilsFloats(ShaderParamValue(params, u"ShadowMapMatrix"), box.rows);
    }

    // Neither a later pass nor another style is a main view.
    rig.world->worldBounds[0] = 50;
    // Moving the centre x to 50 would change the first row's offset if the matrix were rebuilt, so
    // still matching boxes[1].rows shows that neither pass 1 nor style 3 rebuilds it.
    rig.View(camera, 1);
    krRenderContext styled{};
    styled.camera = &camera;
    styled.style = 3;
    rig.world->RenderVisibleSet(styled, &rig.world->mainVisibleSet);
    ExpectRenderUtilsFloats(ShaderParamValue(params, u"ShadowMapMatrix"), boxes[1].rows);
}

TEST(krRenderUtils, TheArrowsScrollOnlyWhenAnimatedAndFollowTheFinishLine)
{
    krCamera camera;
    krUpdateData step{};
    step.stepTime = 0.4f;
    // Only "1" counts as animated; the empty value and "0" both leave the phase at 0.
    for (const char16_t* animation : {u"", u"0", u"1"})
    {
        // The setting is changed before each fresh rig and krRenderUtils are made, so each round
        // starts from the new value.
        krVariables.Set(krString(u"TrackArrowAnimation"), krString(animation), true);
        EnvironmentRig rig;
        krRenderUtils* utils = AddRenderUtils(rig);
        // Nothing is published for the arrows before a view.
        ExpectRenderUtilsFloats(ShaderParamValue(rig.world->params, u"TrackArrowMatrix"), {});
        std::vector<float> phases;
        for (int i = 0; i < 3; ++i)
        {
            krSendMessage<krUpdate>(*utils, step);
            phases.push_back(utils->GetArrowPhase());
        }
        const bool animated = animation[0] == u'1';
        // At 0.4 per step the animated phase runs 0.4, 0.8, then 1.2, which wraps back by one to
        // 0.2.
        ExpectRenderUtilsFloats(phases, animated ? std::vector<float>{0.4f, 0.8f, 0.2f}
                                                 : std::vector<float>{0, 0, 0});
        rig.View(camera);
        // The last phase sits third in the first row, beside the direction 1 in the first element.
        ExpectRenderUtilsFloats(ShaderParamValue(rig.world->params, u"TrackArrowMatrix"),
                                {1, 0, phases.back(), 0, 0, 1, 0, 0, 0, 0, 1, 0});
    }
    // krVariables is global, so the setting is cleared to keep it from reaching later tests.
    krVariables.Set(krString(u"TrackArrowAnimation"), krString(), true);

    // The finish line lives in the game scene with the renderers.
    EnvironmentRig rig;
    krRenderUtils* utils = AddRenderUtils(rig);
    auto* finish = rig.Add(std::make_unique<krFinish>());
    finish->trackDirection = -1;
    krSendMessage<krUpdate>(*utils, step);
    rig.View(camera);
    // The finish's trackDirection of -1 replaces the 1 in the first element; the phase is 0
    // because the setting was cleared.
    ExpectRenderUtilsFloats(ShaderParamValue(rig.world->params, u"TrackArrowMatrix"),
                            {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0});
    // Without a finish line the last direction stays.
    finish->Release(true);
    rig.scene.FlushPendingAdds();
    // With the finish released and the scene flushed, this update still leaves the direction at
    // -1.
    krSendMessage<krUpdate>(*utils, step);
    EXPECT_EQ(utils->GetArrowDirection(), -1.0f);
}
} // namespace
