/*
 * Checks the fast light's behaviour end to end. The tests cover its defaults and the intensity
 * threshold that decides if it is active, the type table behind SetType, and Classify against a
 * camera's distance and planes. They also cover the shadow matrix and shadow camera that
 * ApplySettings and ComputeShadowMatrix build, what CopyFrom and the copy constructor keep, how
 * PrepareShadowMap settles a wanted shadow, and which lights a game reset releases. The anonymous
 * helpers supply a fixed viewer camera, a scoped config variable and a view-space depth probe.
 */
#include "game/fx/lighting/krFastLight.h"
#include "engine/core/config/krVariables.h"
#include "engine/net/krNetScene.h"
#include "game/base/krRunningGame.h"
#include "tests/support/krSceneTestEntity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace
{
// At the origin, looking along -z, near 1, far enough for every distance tested.
krCamera FastLightViewer()
{
    // Update runs after both clip distances are set, so the camera handed to Classify carries
    // them.
    krCamera camera;
    camera.SetNearClip(1.0f);
    camera.SetFarClip(20000.0f);
    camera.Update();
    return camera;
}

// The variable set while it lives, then back to the value that counts as
// missing.
class FastLightVariable
{
public:
    // Sets the variable at once and restores the missing value when it goes out of scope, so each
    // loop pass in the shadow test starts from the same state.
    FastLightVariable(const char16_t* name, const char16_t* value, const char16_t* missing)
        : name_(name), missing_(missing)
    {
        krVariables.Set(krString(name), krString(value));
    }
    ~FastLightVariable() { krVariables.Set(krString(name_), krString(missing_)); }

private:
    // Only the pointers are kept, so the strings must outlive the object; the tests pass literals.
    const char16_t* name_;
    const char16_t* missing_;
};

// Z of the point in the camera's view space; the ApplySettings test uses it to show that a point
// 10 units along the beam lies in front of the shadow camera.
float FastLightDepthAlongView(const krCamera& camera, const krVertex& point)
{
    return camera.view.TransformPoint(point).z;
}
} // namespace

TEST(krFastLight, ANewLightIsAnOmniLightThatIsOffUntilEnabled)
{
    krFastLight light;
    EXPECT_EQ(light.type, krFastLight::Omni);
    EXPECT_EQ(light.lightClass, krFastLight::ClassOmni);
    EXPECT_EQ(light.shaderName.View(), u"krOmniLight.KRS");
    EXPECT_EQ(light.zFar, 1000.0f);
    EXPECT_EQ(light.shadowMode, krFastLight::ShadowNone);
    EXPECT_EQ(light.diffuse.r, 1.0f);
    EXPECT_FALSE(light.IsActive());
    light.Enable();
    EXPECT_TRUE(light.IsActive());

    // Strictly above 0.001 on one of the three intensities.
    light.diffuse.a = light.specular.a = 0.001f;
    // Both diffuse.a and specular.a sit at exactly 0.001, which is not strictly above, so the
    // enabled light is inactive; fog at 0.002 then passes.
    EXPECT_FALSE(light.IsActive());
    light.fogIntensity = 0.002f;
    EXPECT_TRUE(light.IsActive());
    // Disable wins even with an intensity above the threshold.
    light.Disable();
    EXPECT_FALSE(light.IsActive());
}

TEST(krFastLight, SetTypeFollowsItsTableAndLeavesUnknownKindsAlone)
{
    // Kind -1 (None) gives class 0, the null shader and no position; 0 to 2 map to directional,
    // omni and spot, and only omni and spot are positional.
    const struct
    {
        int32_t kind;
        int32_t lightClass;
        int32_t positional;
        const char16_t* shader;
    } cases[] = {{-1, 0, 0, u"krNull.KRS"},
                 {0, 1, 0, u"krDirectionalLight.KRS"},
                 {1, 2, 1, u"krOmniLight.KRS"},
                 {2, 3, 1, u"krSpotLight.KRS"}};
    for (const auto& c : cases)
    {
        krFastLight light;
        light.SetType(c.kind);
        EXPECT_EQ(light.type, c.kind);
        EXPECT_EQ(light.lightClass, c.lightClass) << c.kind;
        EXPECT_EQ(light.positional, c.positional) << c.kind;
        EXPECT_EQ(light.shaderName.View(), c.shader);
    }
    krFastLight light;
    light.SetType(krFastLight::Spot);
    // Kind 5 is outside the table: type takes 5, but class, positional and shader keep the spot's
    // values.
    light.SetType(5);
    EXPECT_EQ(light.type, 5);
    EXPECT_EQ(light.lightClass, krFastLight::ClassSpot);
    EXPECT_EQ(light.positional, 1);
    EXPECT_EQ(light.shaderName.View(), u"krSpotLight.KRS");
}

TEST(krFastLight, ClassifyTestsDistanceFrustumAndNearReach)
{
    const krCamera camera = FastLightViewer();
    // With the default range of 1000 and near clip 1, an omni up to 1001 away gives 1 and one at
    // 1001.5 gives 2. The cut to 0 falls between 11000 and 11000.01, which is 10000 past the
    // range. A spot in the second band gives 3, a directional gives 1 at any distance, and None
    // gives 0.
    const struct
    {
        int32_t kind;
        float distance; // straight ahead
        int32_t expected;
    } cases[] = {
        {krFastLight::Omni, 1001.0f, 1},     {krFastLight::Omni, 1001.5f, 2},
        {krFastLight::Omni, 11000.0f, 2},    {krFastLight::Omni, 11000.01f, 0},
        {krFastLight::Spot, 1001.5f, 3},     {krFastLight::Spot, 500.0f, 1},
        {krFastLight::Directional, 1e6f, 1}, {krFastLight::None, 5.0f, 0},
    };
    for (const auto& c : cases)
    {
        krFastLight light;
        light.SetType(c.kind);
        // The light sits straight ahead on -z.
        light.position = {0.0f, 0.0f, -c.distance, 0.0f};
        EXPECT_EQ(light.Classify(camera), c.expected) << c.kind << " at " << c.distance;
    }

    // A sphere that touches a plane from outside is not visible; one a little
    // nearer is.
    krCamera sideways = camera;
    // Every plane gets normal +x, and all but index 5 are pushed 1e5 away, so only plane 5, at
    // distance 0, can cull. A range of 10 from x -10 just reaches it.
    for (int i = 0; i < 6; ++i)
        sideways.planes[i] = {{1.0f, 0.0f, 0.0f, 0.0f}, i == 5 ? 0.0f : -1e5f, {1.0f, 0.0f, 0.0f, 0.0f}};
    krFastLight light;
    light.zFar = 10.0f;
    light.position = {-10.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(light.Classify(sideways), 0);
    light.position.x = -9.5f;
    EXPECT_EQ(light.Classify(sideways), 1);
}

TEST(krFastLight, TheShadowMatrixMapsTheBoxToTextureCoordinatesFromTheTopLeft)
{
    krCamera ortho;
    // The half turn about y makes the camera's view the identity.
    ortho.orientation = {0.0f, 1.0f, 0.0f, 0.0f};
    ortho.projectionKind = krProjectionKind::OrthoOffCentre;
    ortho.orthoLeft = ortho.orthoBottom = -10.0f;
    ortho.orthoRight = ortho.orthoTop = 10.0f;
    ortho.SetNearClip(0.0f);
    ortho.SetFarClip(100.0f);
    ortho.Update();

    krFastLight light;
    light.zScale = 3.0f;
    light.zBias = 0.25f;
    // Writes slot 1 only, from the ortho camera's view and projection.
    light.ComputeShadowMatrix(1, ortho);
    const krMatrix44& m = light.shadowMatrices[1];
    const float point[4] = {5.0f, 5.0f, 50.0f, 1.0f};
    // For a box of -10..10 and depth 0..100: x is (5+10)/20 = 0.75; y is flipped, so 1 - 0.75 =
    // 0.25; z is 50/100 = 0.5. That puts the x scale at 0.5/10 = 0.05 and the y scale at -0.05.
    const float expected[4] = {0.75f, 0.25f, 0.5f, 1.0f};
    for (int r = 0; r < 4; ++r)
    {
        float value = 0.0f;
        for (int c = 0; c < 4; ++c)
            value += m.m[r][c] * point[c];
        EXPECT_NEAR(value, expected[r], 1e-6f) << r;
    }
    EXPECT_NEAR(m.m[0][0], 0.05f, 1e-7f);
    EXPECT_NEAR(m.m[1][1], -0.05f, 1e-7f);
    // The settings' depth scale and bias do not survive (kept as the light
    // has always done, so that nobody relies on them).
    EXPECT_EQ(light.zScale, 1.0f);
    EXPECT_EQ(light.zBias, 0.0f);
}

TEST(krFastLight, ApplySettingsPlacesTheShadowCameraAlongTheBeam)
{
    krFastLight light;
    light.SetType(krFastLight::Directional);
    light.position = {100.0f, 20.0f, 0.0f, 0.0f};
    // Turned to +x: the beam and the shadow camera's view both run along +x.
    light.rotation = {0.0f, -0.70710677f, 0.0f, 0.70710677f};
    light.zNear = 2.0f;
    light.zFar = 300.0f;
    light.outerAngle = 3.0f;
    light.zScale = 2.0f;
    light.ApplySettings();
    const krVertex beam = light.GetBeamDirection();
    EXPECT_NEAR(beam.x, 1.0f, 1e-6f);
    EXPECT_NEAR(beam.y, 0.0f, 1e-6f);
    EXPECT_NEAR(beam.z, 0.0f, 1e-6f);
    const krCamera& camera = light.shadowCamera;
    // A point 10 ahead of the light along +x lies about 10 deep, so the shadow camera sits at the
    // light and looks down the beam.
    EXPECT_GT(FastLightDepthAlongView(camera, {110.0f, 20.0f, 0.0f, 0.0f}), 9.9f);
    // With these settings the field of view lands on kMaxFov, and the near and far clips come
    // straight from zNear and zFar.
    EXPECT_EQ(camera.fov, krCamera::kMaxFov);
    EXPECT_EQ(camera.aspect, 1.0f);
    EXPECT_EQ(camera.nearClip, 2.0f);
    EXPECT_EQ(camera.farClip, 300.0f);
    EXPECT_EQ(light.zScale, 1.0f);

    light.SetType(krFastLight::Spot);
    light.outerAngle = 0.001f;
    light.ApplySettings();
    // After switching to a spot, the near clip is 0.1 even though zNear was set to 2, and an outer
    // angle of 0.001 gives kMinFov.
    EXPECT_EQ(light.shadowCamera.nearClip, 0.1f);
    EXPECT_EQ(light.shadowCamera.fov, krCamera::kMinFov);
    // Matrix 0 is the shadow camera's.
    krFastLight other;
    // ApplySettings also fills slot 0 from the shadow camera, byte for byte as a fresh light
    // computes it.
    other.ComputeShadowMatrix(0, light.shadowCamera);
    EXPECT_EQ(std::memcmp(&other.shadowMatrices[0], &light.shadowMatrices[0], sizeof(krMatrix44)), 0);
}

TEST(krFastLight, CopyFromTakesTheSettingsAndSwitchesOnButKeepsTheIdentity)
{
    krFastLight spot;
    spot.SetType(krFastLight::Spot);
    spot.zFar = 55.0f;
    spot.shadowMode = krFastLight::ShadowWanted;
    spot.stamp = 7;

    krFastLight light;
    light.stamp = 99;
    light.keepOnReset = true;
    light.drawMode = 2;
    light.CopyFrom(spot);
    // The type stays the default Omni, while class and shader come from the spot, so CopyFrom does
    // not go through SetType.
    EXPECT_EQ(light.type, krFastLight::Omni);
    EXPECT_EQ(light.lightClass, krFastLight::ClassSpot);
    EXPECT_EQ(light.shaderName.View(), u"krSpotLight.KRS");
    EXPECT_EQ(light.zFar, 55.0f);
    EXPECT_EQ(light.shadowMode, krFastLight::ShadowWanted);
    EXPECT_TRUE(light.enabled);
    // Stamp, keepOnReset and drawMode belong to the target and survive the copy.
    EXPECT_EQ(light.stamp, 99u);
    EXPECT_TRUE(light.keepOnReset);
    EXPECT_EQ(light.drawMode, 2);
    // The shadow camera follows the copied zFar of 55.
    EXPECT_EQ(light.shadowCamera.farClip, 55.0f);

    // A copy is the whole light, render list and stamp included, in no scene.
    krNetScene scene;
    auto* placed = krAddToScene(scene, std::make_unique<krFastLight>());
    placed->Enable();
    placed->stamp = 0x1234567890ull;
    placed->renderList.visible.push_back(placed);
    // The copy constructor takes enabled, stamp and the render list, whose entry still points at
    // the placed light. The copy itself has no scene and id 0.
    const krFastLight copy(*placed);
    EXPECT_TRUE(copy.enabled);
    EXPECT_EQ(copy.stamp, 0x1234567890ull);
    EXPECT_EQ(copy.renderList.visible.size(), 1u);
    EXPECT_EQ(copy.GetOwnerScene(), nullptr);
    EXPECT_EQ(copy.GetEntityId(), 0);
}

TEST(krFastLight, PreparingSettlesAWantedShadowByDynamicShadows)
{
    // Only a wanted shadow (1) changes: DynamicShadows "1" makes it 2 and shrinks the ortho box to
    // 1000, while "0" or empty makes it 3. Every other mode, including 2, stays as given with an
    // ortho box of 10000.
    const struct
    {
        int32_t mode;
        const char16_t* dynamicShadows;
        int32_t expected;
        float ortho;
    } cases[] = {
        {1, u"1", 2, 1000.0f},  {1, u"0", 3, 10000.0f}, {1, u"", 3, 10000.0f},  {2, u"0", 2, 10000.0f},
        {3, u"1", 3, 10000.0f}, {0, u"1", 0, 10000.0f}, {7, u"1", 7, 10000.0f}, {-1, u"1", -1, 10000.0f},
    };
    for (const auto& c : cases)
    {
        FastLightVariable variable(u"DynamicShadows", c.dynamicShadows, u"0");
        krFastLight light;
        light.shadowMode = c.mode;
        light.zFar = 123.0f;
        // The shadow camera's far clip takes zFar in every case.
        light.PrepareShadowMap(NoRunningGame(), nullptr, nullptr);
        EXPECT_EQ(light.shadowMode, c.expected) << c.mode;
        EXPECT_EQ(light.orthoWidth, c.ortho) << c.mode;
        EXPECT_EQ(light.orthoHeight, c.ortho) << c.mode;
        EXPECT_EQ(light.shadowCamera.farClip, 123.0f);
    }
}

TEST(krFastLight, AGameResetReleasesOnlyTheLightsNotKeptOnReset)
{
    krNetScene scene;
    auto keptOwned = std::make_unique<krFastLight>();
    auto* kept = keptOwned.get();
    kept->keepOnReset = true;
    const int32_t keptId = scene.AddEntity(std::move(keptOwned));
    const int32_t droppedId = scene.AddEntity(std::make_unique<krFastLight>());
    krSignalData reset;
    // The reset removes the light without keepOnReset from the scene, so its id resolves to null,
    // while the kept one is still found under its id.
    scene.Broadcast<krGameReset>(reset);
    EXPECT_EQ(krScene::GetEntity(&scene, keptId), kept);
    EXPECT_EQ(krScene::GetEntity(&scene, droppedId), nullptr);
}
