/*
 * Exercises the entity camera through a CameraRig that holds a camera and a scripted test target.
 * Each test sets the target's answers or the camera's fields, drives an update with rig.Step or a
 * direct HandleMessage, then checks the pose, view, ray, listener or mode that results. The
 * fixture copies the global configuration variables when it is built. Its destructor puts them
 * back and clears the debug switch, so a Set in one test never reaches the next. ViewDirection
 * calls Update before reading the view, so it reflects any change to mode, pose or held keys made
 * just before it.
 */
#include "engine/app/commands/krAppSettings.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/math/krMathOrientation.h"
#include "engine/core/math/krRandom.h"
#include "tests/game/camera/krCameraTestRig.h"
#include "tests/support/krHeldKeysInput.h"
#include "tests/support/krRecordingAudio.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

// Keeps the listeners the cameras register.
class ListenerAudio : public krRecordingAudio
{
public:
    void AddListener(krAudioListener* listener) override { listeners.push_back(listener); }
    void RemoveListener(krAudioListener* listener) override { std::erase(listeners, listener); }
    // In registration order; RemoveListener erases matching entries, so an empty vector after a
    // camera dies shows it unregistered.
    std::vector<krAudioListener*> listeners;
};

// Configuration variables and the debug switch as they were afterwards.
class EntityCamera : public testing::Test
{
protected:
    ~EntityCamera() override
    {
        // Assigning the snapshot back undoes every Set of the test, including the NaN and infinity
        // values of the non-finite test.
        krVariables = savedVariables_;
        krAppSettings::Global().debugMode = false;
    }
    void Set(const char16_t* name, const char16_t* value)
    {
        // Writes into the global table the camera reads on its next update; the destructor
        // restores it.
        krVariables.Set(krString(name), krString(value));
    }

    // The direction the camera looks along after its view is rebuilt.
    static krVertex ViewDirection(krEntityCamera& camera)
    {
        camera.Update();
        // The third row of the rebuilt view; with an identity free orientation it is (0, 0, -1).
        return {camera.view.m[2][0], camera.view.m[2][1], camera.view.m[2][2], 0.0f};
    }
    // Compares x, y and z only; w is never checked.
    static void ExpectNear(const krVertex& a, const krVertex& b, float tolerance = 1e-4f)
    {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }
    static void ExpectNear(const krQuaternion& a, const krQuaternion& b, float tolerance = 1e-4f)
    {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
        EXPECT_NEAR(a.w, b.w, tolerance);
    }

    // Supplies rig.camera, rig.target and rig.owner; Step sends one update through them,
    // optionally with a given time.
    CameraRig rig;

private:
    // Members initialise in declaration order, so this copy is taken after rig is built and before
    // the test body runs.
    krPropertyTable savedVariables_ = krVariables;
};

// Built by the rig with no video or audio device, the camera falls back to a 1024 by 768 viewport
// with aspect 4/3 and creates no listener. Its view ray is a query geometry that reports back to
// the camera itself.
TEST_F(EntityCamera, WithoutDevicesItHasTheWindowlessViewportAndNoListener)
{
    krEntityCamera& camera = *rig.camera;
    EXPECT_EQ(camera.viewport[2], 1024);
    EXPECT_EQ(camera.viewport[3], 768);
    EXPECT_FLOAT_EQ(camera.aspect, 1.3333334f);
    EXPECT_EQ(camera.nearClip, 1.0f);
    EXPECT_EQ(camera.farClip, 3000000.0f);
    EXPECT_EQ(camera.GetListener(), nullptr);
    EXPECT_EQ(camera.storedSettings.EntityVisible, 1);
    EXPECT_EQ(camera.storedSettings.Attached, 1);
    krRayGeometry& ray = camera.GetViewRay();
    EXPECT_EQ(ray.GetCategoryBits(), 16u);
    EXPECT_EQ(ray.GetCollideBits(), 1u);
    EXPECT_TRUE(ray.HasFlag(krGeometry::Query));
    EXPECT_EQ(ray.receiver, &camera);
    EXPECT_FLOAT_EQ(ray.GetLength(), 1.0f);
    // Without a device nothing is held: looking back changes no view.
    camera.mode = krEntityCamera::kFreeCameraMode;
    camera.freeOrientation = {0.0f, 0.0f, 0.0f, 1.0f};
    // Identity free orientation looks straight down -z.
    EXPECT_FLOAT_EQ(ViewDirection(camera).z, -1.0f);
}

TEST_F(EntityCamera, WithDevicesItTakesTheScreenAndRegistersItsListener)
{
    CameraTestOwner owner;
    std::unique_ptr<D3D9Video> video = MakeTestVideo();
    video->Width = 640;
    video->Height = 480;
    auto audio = std::make_unique<ListenerAudio>();
    ListenerAudio& heard = *audio;
    // Init takes both devices; heard still refers to the audio object now held by the engine,
    // which outlives the camera scope below.
    owner.engine.Init(std::move(video), std::move(audio), nullptr);
    {
        // Scoped so the camera is destroyed before the last check on the listener list.
        krEntityCamera camera(&owner);
        EXPECT_EQ(camera.viewport[2], 640);
        EXPECT_EQ(camera.viewport[3], 480);
        ASSERT_NE(camera.GetListener(), nullptr);
        EXPECT_EQ(camera.GetListener()->camera, &camera);
        ASSERT_EQ(heard.listeners.size(), 1u);
        EXPECT_EQ(heard.listeners[0], camera.GetListener());

        // Each update takes the screen while the camera is active; "AspectRatio"
        // overrides the screen's shape.
        owner.engine.GetVideo()->Width = 800;
        owner.engine.GetVideo()->Height = 400;
        krStepData step{0.1f, 10.0f, 1};
        // The first final update runs with active still false, so the 640 taken at construction
        // survives the resize to 800.
        camera.HandleMessage(krFinalUpdate::ClassId, &step, int32_t(sizeof(step)), 0, 0);
        EXPECT_EQ(camera.viewport[2], 640);
        camera.active = true;
        Set(u"AspectRatio", u"1.25");
        camera.HandleMessage(krFinalUpdate::ClassId, &step, int32_t(sizeof(step)), 0, 0);
        // Active now: the width follows the 800-wide screen, but aspect comes from the variable,
        // 1.25, not 800 / 400 = 2.
        EXPECT_EQ(camera.viewport[2], 800);
        EXPECT_FLOAT_EQ(camera.aspect, 1.25f);
    }
    // Destroying the camera removed its listener from the audio device.
    EXPECT_TRUE(heard.listeners.empty());
}

TEST_F(EntityCamera, AContactInFrontOfTheCameraPullsItIn)
{
    krEntityCamera& camera = *rig.camera;
    // The ray starts at the origin and runs along +z; the contact lies 50 along it.
    camera.GetViewRay().Set({0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f});
    camera.position = {0.0f, 0.0f, 100.0f, 0.0f};
    krContact contact;
    contact.position = {0.0f, 0.0f, 50.0f, 0.0f};
    // A handled contact returns 1; with the camera at z 100, a contact at z 50 is expected to move
    // it to (0, 16.67, 15).
    ASSERT_EQ(camera.HandleMessage(krContact::ClassId, &contact, int32_t(sizeof(contact)), 0, 0), 1);
    EXPECT_FLOAT_EQ(camera.position.x, 0.0f);
    EXPECT_FLOAT_EQ(camera.position.y, 16.666667f);
    EXPECT_FLOAT_EQ(camera.position.z, 15.0f);

    // A hit beyond the camera leaves it.
    contact.position = {0.0f, 0.0f, 40.0f, 0.0f};
    // far copies contact, so only its position differs; the contact at 40 is never sent.
    krContact far = contact;
    far.position = {0.0f, 0.0f, 60.0f, 0.0f};
    // The camera now sits at z 15, so a hit at z 60 lies beyond it and z stays 15.
    camera.HandleMessage(krContact::ClassId, &far, int32_t(sizeof(far)), 0, 0);
    EXPECT_FLOAT_EQ(camera.position.z, 15.0f);
}

TEST_F(EntityCamera, TheSpectatorJumpsOnlyWhenTheTargetIsFarOrOnEveryUpdateWhenAsked)
{
    krEntityCamera& camera = *rig.camera;
    CameraTestTarget& target = *rig.target;
    target.overrideMode = krEntityCamera::kSpectatorMode;
    // After a jump the camera lands at (0, 75, 500), out on the +z side this direction names.
    target.pose.spectatorDirection = {0.0f, 0.0f, 2.0f, 0.0f};

    camera.position = {700.0f, 0.0f, 0.0f, 0.0f};
    rig.Step();
    ExpectNear(camera.position, {700.0f, 0.0f, 0.0f, 0.0f});
    // Within range nothing moves and the camera looks back along -x towards the target at the
    // origin.
    ExpectNear(ViewDirection(camera), {-1.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(camera.entityVisible);

    // Exactly 750 away is not yet too far.
    camera.position = {750.0f, 0.0f, 0.0f, 0.0f};
    rig.Step();
    ExpectNear(camera.position, {750.0f, 0.0f, 0.0f, 0.0f});

    camera.position = {800.0f, 0.0f, 0.0f, 0.0f};
    rig.Step();
    // Beyond 750 the camera jumps and looks back down along (0, -75, -500) towards the origin.
    ExpectNear(camera.position, {0.0f, 75.0f, 500.0f, 0.0f});
    ExpectNear(ViewDirection(camera), krVertex{0.0f, -75.0f, -500.0f, 0.0f}.Normalized());
    // The ray looks from above the target towards the camera.
    krVertex start, direction;
    camera.GetViewRay().Get(start, direction);
    // The ray starts from a point 10 above the target; from there to the camera is (0, 65, 500),
    // whose unit vector it follows.
    const krVertex up = krVertex{0.0f, 65.0f, 500.0f, 0.0f}.Normalized();
    // Start is (0, 10, 0) moved 20 along that unit vector.
    ExpectNear(start, krVertex{0.0f, 10.0f, 0.0f, 0.0f} + up * 20.0f, 1e-3f);
    // Length reaches the camera and 5 beyond: |(0, 65, 500)| is about 504.2, so about 509.2.
    const float rayLength = krVertex{0.0f, 65.0f, 500.0f, 0.0f}.Length() + 5.0f;
    EXPECT_NEAR(camera.GetViewRay().GetLength(), rayLength, 1e-3f);

    // With jumpAlways set by the target, even a camera only 10 away jumps to the same spot.
    target.jumpAlways = true;
    camera.position = {10.0f, 0.0f, 0.0f, 0.0f};
    rig.Step();
    ExpectNear(camera.position, {0.0f, 75.0f, 500.0f, 0.0f});

    // Repositioning off in the camera keeps it where it is.
    camera.spectatorReposition = false;
    camera.position = {10.0f, 0.0f, 0.0f, 0.0f};
    rig.Step();
    ExpectNear(camera.position, {10.0f, 0.0f, 0.0f, 0.0f});
}

TEST_F(EntityCamera, ModeLerpMovesTheOffsetHalfWayEachPass)
{
    krEntityCamera& camera = *rig.camera;
    rig.target->settings.offset = {0.0f, 0.0f, 8.0f, 0.0f};
    rig.Step();
    // ModeLerp is unset, so the first offset is taken at once.
    EXPECT_EQ(camera.smoothedOffset.z, 8.0f);

    rig.target->settings.offset = {0.0f, 0.0f, 0.0f, 0.0f};
    Set(u"ModeLerp", u"0.5");
    rig.Step();
    // From 8 towards 0 at 0.5: 8 to 4 to 2, two halvings in one Step.
    EXPECT_EQ(camera.smoothedOffset.z, 2.0f);
}

TEST_F(EntityCamera, TheWorldOffsetSettlesTenTimesFasterUpAndDown)
{
    krEntityCamera& camera = *rig.camera;
    krCamMode& settings = rig.target->settings;
    settings.offset = {4.0f, 4.0f, 4.0f, 0.0f};
    // Both Data entries carry the same rate, so the blend between them cannot change it.
    settings.Data[0].LocalLerp = settings.Data[1].LocalLerp = 0.05f;
    camera.smoothedWorldOffset = krVertex::Zero;
    // Two passes: 0.05 of the way across and along, then 0.05 of the rest; a
    // half and then a half of the rest up.
    rig.Step();
    // Across and along: 4 x 0.05 = 0.2, then 0.2 + 3.8 x 0.05 = 0.39. Up at ten times the rate,
    // 0.5: 2, then 3.
    ExpectNear(camera.smoothedWorldOffset, {0.39f, 3.0f, 0.39f, 0.0f}, 1e-5f);
}

TEST_F(EntityCamera, AVariableThatIsNoFiniteNumberCountsAsItsDefault)
{
    krEntityCamera& camera = *rig.camera;
    rig.target->settings.offset = {0.0f, 0.0f, 8.0f, 0.0f};
    // A copy with none of the three set; restored after each case so one bad value never hides
    // another.
    const krPropertyTable unset = krVariables;
    for (const char16_t* name : {u"ModeLerp", u"FOVPos", u"FOVPosBase"})
        for (const char16_t* value : {u"nan", u"inf", u"-inf"})
        {
            SCOPED_TRACE(testing::Message() << krString(name).ToUtf8() << " = " << krString(value).ToUtf8());
            Set(name, value);
            rig.Step();
            // As unset: the offset is taken at once and nothing is pulled back.
            EXPECT_EQ(camera.smoothedOffset.z, 8.0f);
            EXPECT_TRUE(std::isfinite(camera.position.x) && std::isfinite(camera.position.y) &&
                        std::isfinite(camera.position.z));
            krVariables = unset;
        }
}

TEST_F(EntityCamera, SettlingIs200PassesOfASecond)
{
    krEntityCamera& camera = *rig.camera;
    krCamMode& settings = rig.target->settings;
    settings.offset = {0.0f, 0.0f, 8.0f, 0.0f};
    settings.Data[0].MotionBlur = 0.5f;
    settings.Data[0].HeightOffset = 2.0f;
    camera.effectRumblePosition = 3.0f;
    Set(u"ModeLerp", u"0.1");
    // SettleCamera is expected to update the camera 200 times, and the target records one ask for
    // each.
    SettleCamera(camera);
    EXPECT_EQ(rig.target->asked.size(), 200u);
    // Rates multiplied by the second reach their goals; a factor of 0.1 a pass
    // ends within 0.9^200 of its goal, as near as single precision gets.
    EXPECT_FLOAT_EQ(camera.motionBlur, 0.5f);
    EXPECT_FLOAT_EQ(camera.heightOffset, 2.0f);
    EXPECT_EQ(camera.effectRumblePosition, 0.0f);
    // Allowed error: 8 x 0.9^200, about 6e-9, plus a little float rounding.
    EXPECT_NEAR(camera.smoothedOffset.z, 8.0f, 8.0f * std::pow(0.9f, 200.0f) + 4e-6f);
}

TEST_F(EntityCamera, SetCameraModeAsksTheTargetOnlyForANewMode)
{
    krEntityCamera& camera = *rig.camera;
    CameraTestTarget& target = *rig.target;
    // Asking for the current mode returns it without contacting the target.
    EXPECT_EQ(camera.SetCameraMode(0), 0);
    EXPECT_TRUE(target.asked.empty());

    // A new mode goes to the target as a single override record with these defaults.
    EXPECT_EQ(camera.SetCameraMode(5), 5);
    ASSERT_EQ(target.overrides.size(), 1u);
    const krCamModeOverrideData& sent = target.overrides[0];
    EXPECT_EQ(sent.camera, &camera);
    EXPECT_EQ(sent.mode, 5);
    EXPECT_EQ(sent.jumpAlways, 0);
    EXPECT_EQ(sent.reposition, 1);
    EXPECT_EQ(sent.useRay, 1);
    EXPECT_EQ(sent.fov, 0.0f);

    // The target's answer is returned, the asked mode stays stored.
    target.overrideMode = krEntityCamera::kTargetControlledMode;
    camera.entityVisible = false;
    // The target's answer is returned and the entity is made visible again, while mode keeps the
    // requested 6.
    EXPECT_EQ(camera.SetCameraMode(6), krEntityCamera::kTargetControlledMode);
    EXPECT_EQ(camera.mode, 6);
    EXPECT_TRUE(camera.entityVisible);

    // Without a target the mode is stored all the same.
    camera.targetId = 0;
    // With no target id the call returns 0, yet 4 is still stored.
    EXPECT_EQ(camera.SetCameraMode(4), 0);
    EXPECT_EQ(camera.mode, 4);

    // The free camera ignores every request.
    camera.targetId = target.GetEntityId();
    camera.mode = krEntityCamera::kFreeCameraMode;
    const size_t asked = target.asked.size();
    EXPECT_EQ(camera.SetCameraMode(3), krEntityCamera::kFreeCameraMode);
    EXPECT_EQ(camera.mode, krEntityCamera::kFreeCameraMode);
    // The target was not contacted for the refused request.
    EXPECT_EQ(target.asked.size(), asked);
}

TEST_F(EntityCamera, ATargetControlledModeOrAScriptCameraComputesNothing)
{
    krEntityCamera& camera = *rig.camera;
    CameraTestTarget& target = *rig.target;
    target.pose.targetPosition = {100.0f, 0.0f, 0.0f, 0.0f};
    camera.position = {1.0f, 2.0f, 3.0f, 0.0f};
    // Both answers leave the position untouched, zero the motion blur and ask the target for no
    // settings.
    for (const int32_t answer : {krEntityCamera::kTargetControlledMode, krEntityCamera::kFreeCameraMode})
    {
        target.overrideMode = answer;
        camera.motionBlur = 0.7f;
        rig.Step();
        ExpectNear(camera.position, {1.0f, 2.0f, 3.0f, 0.0f});
        EXPECT_EQ(camera.motionBlur, 0.0f);
        EXPECT_TRUE(camera.entityVisible);
        EXPECT_TRUE(target.settingsAsked.empty());
    }

    // A script camera: the target is told the override, not asked where it is;
    // the free pose still mirrors the camera.
    target.overrideMode = -1;
    rig.owner.scriptCamera = true;
    target.asked.clear();
    target.overrides.clear();
    rig.Step();
    EXPECT_TRUE(target.asked.empty());
    // One Step here produces two override records.
    EXPECT_EQ(target.overrides.size(), 2u);
    // The free position copies the camera's position, (1, 2, 3).
    ExpectNear(camera.freePosition, {1.0f, 2.0f, 3.0f, 0.0f});
}

TEST_F(EntityCamera, FollowingPlacesTheCameraAtTheTurnedOffsetAndLooksAtTheLookPoint)
{
    krEntityCamera& camera = *rig.camera;
    CameraTestTarget& target = *rig.target;
    target.pose.targetPosition = {100.0f, 0.0f, 50.0f, 0.0f};
    krCamMode& settings = target.settings;
    settings.offset = {0.0f, 3.0f, -10.0f, 0.0f};
    settings.lookOffset = {0.0f, 1.0f, 0.0f, 0.0f};
    settings.EntityVisible = 0;
    settings.Data[0].FOV = 1.0f;
    settings.Data[1].FOV = 2.0f;
    settings.blend = 0.5f;
    camera.mode = 2;
    rig.Step();
    // Settings for mode 2 are asked twice in one Step.
    EXPECT_EQ(target.settingsAsked, (std::vector<int32_t>{2, 2}));
    // Target (100, 0, 50) plus offset (0, 3, -10).
    ExpectNear(camera.position, {100.0f, 3.0f, 40.0f, 0.0f});
    EXPECT_EQ(camera.lastPosition.z, camera.position.z);
    // From (100, 3, 40) to the look point (100, 1, 50): (0, -2, 10).
    ExpectNear(ViewDirection(camera), krVertex{0.0f, -2.0f, 10.0f, 0.0f}.Normalized());
    EXPECT_FALSE(camera.entityVisible);
    // FOV 1 and 2 blended at 0.5.
    EXPECT_FLOAT_EQ(camera.fov, 1.5f);
    // The ray runs from the target towards the camera and 5 beyond it.
    krVertex start, direction;
    camera.GetViewRay().Get(start, direction);
    const krVertex back = krVertex{0.0f, 3.0f, -10.0f, 0.0f};
    ExpectNear(start, krVertex{100.0f, 0.0f, 50.0f, 0.0f} + back.Normalized() * 20.0f, 1e-3f);
    // |(0, 3, -10)| is about 10.44, so the length is about 15.44.
    EXPECT_NEAR(camera.GetViewRay().GetLength(), back.Length() + 5.0f, 1e-3f);

    // The blend is clamped; the camera-edit switch keeps the field of view.
    settings.blend = 3.0f;
    rig.Step();
    // A blend of 3 acts as 1, giving Data[1]'s FOV alone.
    EXPECT_FLOAT_EQ(camera.fov, 2.0f);
    settings.blend = 0.0f;
    rig.owner.cameraEdit = true;
    rig.Step();
    // Blend 0 would give 1, but with camera edit on the FOV stays 2.
    EXPECT_FLOAT_EQ(camera.fov, 2.0f);

    // Modes 10 and 11 take the camera's own settings.
    camera.storedSettings.offset = {0.0f, 0.0f, 7.0f, 0.0f};
    camera.mode = krEntityCamera::kStoredSettingsModes[0];
    rig.Step();
    // The stored offset (0, 0, 7) puts the camera at (100, 0, 57).
    ExpectNear(camera.position, {100.0f, 0.0f, 57.0f, 0.0f});
}

TEST_F(EntityCamera, ATargetAtTheCameraLooksAlongTheDefaultDirection)
{
    krEntityCamera& camera = *rig.camera;
    // With the target at the camera the chase camera falls back to -z with +y up; its orientation
    // is the conjugate of that matrix's quaternion.
    rig.Step();
    const krQuaternion chase =
        krQuaternion().FromMatrix(OrientationFromDirectionUp({0.0f, 0.0f, -1.0f, 0.0f}, krVertex::UnitY));
    ExpectNear(camera.orientation, chase.Conjugate());

    rig.target->overrideMode = krEntityCamera::kSpectatorMode;
    camera.spectatorReposition = false;
    camera.position = {};
    rig.Step();
    const krQuaternion spectator =
        krQuaternion().FromMatrix(OrientationFromDirection({0.0f, 0.0f, -1.0f, 0.0f}));
    ExpectNear(camera.orientation, spectator.Conjugate());
}

TEST_F(EntityCamera, LookingBackNegatesTheOffsetsAndTurnsTheAttachedCamera)
{
    HeldKeysInput input;
    // An input device only, so the camera can read held keys.
    rig.owner.engine.Init(nullptr, nullptr, &input);
    krEntityCamera& camera = *rig.camera;
    krCamMode& settings = rig.target->settings;
    settings.offset = {0.0f, 2.0f, -10.0f, 0.0f};
    settings.lookOffset = {0.0f, 0.0f, 5.0f, 0.0f};
    camera.lookBack = true;
    rig.Step();
    EXPECT_EQ(camera.smoothedOffset.z, 10.0f);
    // The offset (0, 2, -10) and look offset (0, 0, 5) come back with z negated.
    EXPECT_EQ(camera.smoothedLookOffset.z, -5.0f);

    settings.Attached = 1;
    rig.Step();
    // A half turn about -y; the w is the cosine of a quarter turn, close to 0.
    ExpectNear(camera.orientation, {0.0f, -1.0f, 0.0f, std::cos(1.5707964f)});
    camera.lookBack = false;
    rig.Step();
    // Releasing look back returns the attached camera to identity.
    ExpectNear(camera.orientation, krQuaternion::Identity);
}

TEST_F(EntityCamera, RumbleShakesWithinItsAmplitudeAndEffectRumbleDecays)
{
    krEntityCamera& camera = *rig.camera;
    rig.target->settings.rumble = 2.0f;
    camera.effectRumblePosition = 4.0f;
    SeedRandom(7);
    rig.Step(0.1f);
    const float shake = camera.positionShake.Length();
    EXPECT_GT(shake, 0.0f);
    // The bound is the sum of the two amplitudes, 2 + 4.
    EXPECT_LE(shake, 6.0f);
    // Halved by each pass at rate 5 and a tenth of a second.
    EXPECT_FLOAT_EQ(camera.effectRumblePosition, 1.0f);

    // The shake comes from the shared generator: a seed repeats it.
    const krVertex first = camera.positionShake;
    // Both values are reset to their state before the first step, so only the seed decides the
    // shake.
    camera.positionShake = {};
    camera.effectRumblePosition = 4.0f;
    SeedRandom(7);
    rig.Step(0.1f);
    // Exact equality: the same seed must give the same draws.
    EXPECT_EQ(camera.positionShake.x, first.x);
    EXPECT_EQ(camera.positionShake.z, first.z);
}

TEST_F(EntityCamera, DeveloperKeysWorkOnlyOnAnActiveCameraInDebugMode)
{
    HeldKeysInput input;
    rig.owner.engine.Init(nullptr, nullptr, &input);
    krEntityCamera& camera = *rig.camera;
    const auto send = [&camera]()
    {
        krUserInputData step{0.1f, 10.0f, 1};
        camera.HandleMessage(krUserInput::ClassId, &step, int32_t(sizeof(step)), 0, 0);
    };
    // X with debug mode off changes nothing.
    input.Hold(u"KRK_X");
    send();
    EXPECT_EQ(camera.mode, 0);
    krAppSettings::Global().debugMode = true;
    camera.active = false;
    send();
    EXPECT_EQ(camera.mode, 0);
    camera.active = true;
    send();
    // Only active and in debug mode does X pick the free camera.
    EXPECT_EQ(camera.mode, krEntityCamera::kFreeCameraMode);

    // Clearing values releases every held key.
    input.values.clear();
    input.Hold(u"KRK_O");
    input.Hold(u"KRK_R");
    // O and R held together pick developer mode.
    send();
    EXPECT_EQ(camera.mode, krEntityCamera::kDeveloperMode);

    input.values.clear();
    input.Hold(u"KRK_XBOX0_LEFT_THUMB");
    send();
    // The left thumb alone leaves the mode; with the right thumb also held, the free camera is
    // chosen.
    EXPECT_EQ(camera.mode, krEntityCamera::kDeveloperMode);
    input.Hold(u"KRK_XBOX0_RIGHT_THUMB");
    send();
    EXPECT_EQ(camera.mode, krEntityCamera::kFreeCameraMode);
}

TEST_F(EntityCamera, TheFreeCameraFollowsTheFreePoseAndLooksBackWhileBIsHeld)
{
    HeldKeysInput input;
    rig.owner.engine.Init(nullptr, nullptr, &input);
    krEntityCamera& camera = *rig.camera;
    camera.mode = krEntityCamera::kFreeCameraMode;
    camera.freePosition = {1.0f, 2.0f, 3.0f, 0.0f};
    // A 45-degree turn about y.
    camera.freeOrientation = {0.0f, 0.38268343f, 0.0f, 0.9238795f};
    rig.Step();
    ExpectNear(camera.position, camera.freePosition);
    ExpectNear(camera.orientation, camera.freeOrientation);
    ExpectNear(camera.lastPosition, camera.freePosition);
    // The free camera asks the target for no settings.
    EXPECT_TRUE(rig.target->settingsAsked.empty());

    const krVertex ahead = ViewDirection(camera);
    input.Hold(u"KRK_B");
    const krVertex behind = ViewDirection(camera);
    // Holding B flips the view direction.
    ExpectNear(behind, ahead * -1.0f);
    // The expected view applies a half turn about y before the free orientation.
    const krMatrix34 view = krCamera::ComputeViewMatrix(
        camera.freePosition, krQuaternion{0.0f, 1.0f, 0.0f, std::cos(1.5707964f)} * camera.freeOrientation,
        camera.scale);
    // The translation entry must match exactly.
    EXPECT_EQ(camera.view.m[0][3], view.m[0][3]);

    // Outside the free mode the free pose mirrors the camera.
    camera.mode = 0;
    camera.position = {5.0f, 6.0f, 7.0f, 0.0f};
    camera.SyncFreeCamera();
    ExpectNear(camera.freePosition, camera.position);
}

TEST_F(EntityCamera, TheListenerVelocityChangesOnlyWhenTheWorldStepped)
{
    CameraTestOwner owner;
    // An audio device only, so the camera gets a listener with no video device.
    owner.engine.Init(nullptr, std::make_unique<ListenerAudio>(), nullptr);
    CameraTestScene scene;
    auto* camera = krAddToScene(scene, std::make_unique<krEntityCamera>(&owner));
    camera->active = true;
    camera->mode = krEntityCamera::kFreeCameraMode;
    const krCameraListener& listener = *camera->GetListener();
    const auto step = [camera](float dt)
    {
        // The step record holds dt and its inverse.
        krStepData record{dt, 1.0f / dt, 1};
        camera->HandleMessage(krFinalUpdate::ClassId, &record, int32_t(sizeof(record)), 0, 0);
    };

    camera->freePosition = {6.0f, 0.0f, 0.0f, 0.0f};
    step(0.5f);
    ExpectNear(listener.position, camera->freePosition);
    // The first update has no earlier position to take a velocity from.
    ExpectNear(listener.velocity, {});
    ExpectNear(listener.orientation, krQuaternion{0.0f, 1.0f, 0.0f, std::cos(1.5707964f)});

    owner.steps = 1;
    camera->freePosition = {9.0f, 0.0f, 0.0f, 0.0f};
    step(0.5f);
    // (9 - 6) / 0.5 = 6, taken because steps moved from 0 to 1.
    ExpectNear(listener.velocity, {6.0f, 0.0f, 0.0f, 0.0f});
    // Records which world step the velocity came from.
    EXPECT_EQ(camera->listenerStep, 1);

    camera->freePosition = {20.0f, 0.0f, 0.0f, 0.0f};
    step(0.5f);
    ExpectNear(listener.position, camera->freePosition);
    // steps is still 1: the position follows to 20, but the velocity stays 6 instead of (20 - 9) /
    // 0.5 = 22.
    ExpectNear(listener.velocity, {6.0f, 0.0f, 0.0f, 0.0f});

    // A step of no time keeps the last velocity.
    owner.steps = 2;
    camera->freePosition = {30.0f, 0.0f, 0.0f, 0.0f};
    step(0.0f);
    // steps moved to 2, but dt is 0, so no velocity is taken from the 10-unit move.
    ExpectNear(listener.velocity, {6.0f, 0.0f, 0.0f, 0.0f});

    // An inactive camera leaves its listener alone.
    camera->active = false;
    owner.steps = 3;
    camera->freePosition = {40.0f, 0.0f, 0.0f, 0.0f};
    step(0.5f);
    // The listener keeps 30 from the last active update.
    ExpectNear(listener.position, {30.0f, 0.0f, 0.0f, 0.0f});
}

} // namespace
