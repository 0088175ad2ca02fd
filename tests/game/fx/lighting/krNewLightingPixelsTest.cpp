// The deferred renderer's frame drawn on the OpenGL backend (llvmpipe without
// a GPU): a ground and a box of the world material, written with the
// project's mesh writer, lit through the geometry targets by one directional
// light, or by an effect's spot light alone; each picture matches its golden
// image.
#include "engine/video/shaders/krShaderStyleIds.h"
#include "game/fx/lighting/krEffectLight.h"
#include "game/fx/lighting/krFastLight.h"
#include "tests/game/fx/core/krElementReading.h"
#include "tests/game/fx/lighting/krLitPixelsScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

TEST(krNewLightingPixels, AGroundAndABoxOfTheWorldMaterialUnderADirectionalLight)
{
    LitPixelsScene scene;
    ASSERT_TRUE(scene.loaded);
    const std::unique_ptr<krFastLight> sun = scene.rig.AddSun();
    const gfx::Surface& frame = scene.Draw({0.15f, 0.17f, 0.25f, 1.0f});
    // The light reaches the ground far above the ambient; the empty sky stays black.
    const std::vector<uint32_t> shown = SurfacePixels(frame);
    EXPECT_GT((shown[size_t(100 * kLitPixelsSize[0] + 80)] >> 16) & 0xFFu, 0xC0u);
    EXPECT_EQ(shown[size_t(5 * kLitPixelsSize[0] + 80)] & 0xFFFFFFu, 0u);
    EXPECT_EQ(CompareWithGolden(frame, "tests/game/fx/lighting/golden/LitGroundAndBox.png", 3), "");
}

namespace
{
// Which half of the picture a world point falls in: 0 left, 1 right.
int32_t LitPixelsHalfOf(const krCamera& camera, const krVertex& point)
{
    const krMatrix44 m = camera.GetViewProjection();
    const float x = m.m[0][0] * point.x + m.m[0][1] * point.y + m.m[0][2] * point.z + m.m[0][3];
    const float w = m.m[3][0] * point.x + m.m[3][1] * point.y + m.m[3][2] * point.z + m.m[3][3];
    return x / w < 0.0f ? 0 : 1;
}
} // namespace

// An effect's spot light, three units above the ground at (0, 3, -5) and
// pointing along +x, is the scene's only light. Its range (the default 1000)
// reaches past the camera's far clip of 500 and the camera is inside its
// sphere, so it is drawn over the whole screen; only ground on the +x side is
// lit (the left of the picture: the camera looks along -z in a left-handed
// frame).
TEST(krNewLightingPixels, AnEffectSpotLightAlongPlusXLightsOnlyThatSide)
{
    LitPixelsScene scene;
    ASSERT_TRUE(scene.loaded);
    auto spot = std::make_unique<krEffectLight>();
    ReadElementsInto(*spot, R"(<Light type="spot"><Pos x="0" y="3" z="-5"/><Dir x="1" y="0" z="0"/>
        <Attenuation InnerAngle="60" OuterAngle="90"/>
        <Diffuse0 r="1" g="0.9" b="0.6"/><Diffuse1 r="1" g="0.9" b="0.6"/></Light>)");
    krUpdateOrientationData placed{};
    placed.transform = krMatrix34::Identity;
    krSendMessage<krUpdateOrientation>(*spot, placed);
    krUpdateData step{};
    step.stepTime = 0.01f;
    krSendMessage<krUpdate>(*spot, step);
    scene.rig.owner.scene.AddBorrowedEntity(*spot);
    ASSERT_TRUE(spot->IsActive());

    const gfx::Surface& frame = scene.Draw({0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(spot->drawMode, 1) << "the camera is inside the light's sphere";
    const int32_t plusX = LitPixelsHalfOf(scene.rig.camera, {10.0f, 0.0f, -5.0f, 0.0f});
    ASSERT_NE(plusX, LitPixelsHalfOf(scene.rig.camera, {-10.0f, 0.0f, -5.0f, 0.0f}));
    const std::vector<uint32_t> shown = SurfacePixels(frame);
    int32_t lit[2] = {0, 0};
    for (int32_t y = 0; y < kLitPixelsSize[1]; ++y)
        for (int32_t x = 0; x < kLitPixelsSize[0]; ++x)
            if (((shown[size_t(y * kLitPixelsSize[0] + x)] >> 16) & 0xFFu) > 0x20u)
                ++lit[x < kLitPixelsSize[0] / 2 ? 0 : 1];
    EXPECT_GT(lit[plusX], 500) << "the +x side is lit";
    EXPECT_LT(lit[1 - plusX], lit[plusX] / 20) << "the -x side stays dark";
    EXPECT_EQ(CompareWithGolden(frame, "tests/game/fx/lighting/golden/SpotAlongPlusX.png", 3), "");
}

// An omni light of range 40 at (0, 28, 12), above the camera at (0, 8, 20):
// the camera is inside its sphere, which lies well within the far clip of
// 500, so only the surfaces in front of the sphere's far side are shaded.
// The golden image was drawn over the whole screen (the depth test Always):
// the ground lit out to the sphere's rim, where the light falls steeply
// enough to show, and nothing beyond it must be the same.
TEST(krNewLightingPixels, AnOmniLightAroundTheCameraLightsWhatItLitOverTheWholeScreen)
{
    LitPixelsScene scene;
    ASSERT_TRUE(scene.loaded);
    auto omni = std::make_unique<krFastLight>();
    omni->SetType(krFastLight::Omni);
    omni->position = {0.0f, 28.0f, 12.0f, 0.0f};
    omni->zFar = 40.0f;
    omni->diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    omni->Enable();
    scene.rig.owner.scene.AddBorrowedEntity(*omni);
    const gfx::Surface& frame = scene.Draw({0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(omni->drawMode, 1) << "the camera is inside the light's sphere";
    const std::vector<uint32_t> shown = SurfacePixels(frame);
    EXPECT_GT((shown[size_t(100 * kLitPixelsSize[0] + 80)] >> 16) & 0xFFu, 0x20u) << "the near ground is lit";
    EXPECT_EQ(shown[size_t(5 * kLitPixelsSize[0] + 80)] & 0xFFFFFFu, 0u) << "the sky stays black";
    EXPECT_EQ(CompareWithGolden(frame, "tests/game/fx/lighting/golden/OmniAroundCamera.png", 3), "");
}
