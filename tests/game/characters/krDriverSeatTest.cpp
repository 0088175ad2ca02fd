// The driver's frame: keys into steering and jumps, visibility for a camera,
// the seated pose's layers, the debug lines of the drawing and the camera
// mode answers.
#include "engine/mesh/krAnimation.h"
#include "engine/mesh/krSkeleton.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/characters/krDriverTestRig.h"
#include "tests/support/krRecordingLines.h"
#include "tests/support/krSessionStandInRecorders.h"

#include <algorithm>

namespace
{
// Runs one input pass with empty input data. Keys set through CharacterKey and CarKey stay set
// between passes, so each call sees every key set so far.
void Input(krAnimatedDriver& driver)
{
    driver.OnHumanInput(krHumanInputData{});
}

// Counts every recorded packet with this id since the recorder was made. Each expectation below is
// therefore a running total, not the count for the last pass.
size_t Sent(const SteamSendRecorder& recorder, int32_t messageId)
{
    return size_t(std::count_if(recorder.packets.begin(), recorder.packets.end(),
                                [messageId](const auto& packet) { return packet.messageId == messageId; }));
}

TEST_F(AnimatedDriver, KeysSteerAndJumpThroughTheRightRoute)
{
    SteamSendRecorder recorder;
    krAnimatedDriver& driver = Driver();
    // Single player: a change is stored at once.
    CharacterKey(0, 0).value = 1.0f;
    CharacterKey(3, 0).value = 0.5f;
    Input(driver);
    EXPECT_EQ(driver.steerInput.x, 1.0f);
    EXPECT_EQ(driver.steerInput.z, 0.5f);
    EXPECT_EQ(driver.sentSteerInput.x, 1.0f);
    // Both keys of one axis cancel.
    CharacterKey(1, 0).value = 1.0f;
    Input(driver);
    EXPECT_EQ(driver.steerInput.x, 0.0f);
    // A Steam client sends the change to the host and keeps nothing itself.
    game.client = true;
    game.steam = true;
    CharacterKey(2, 0).value = 1.0f;
    Input(driver);
    EXPECT_EQ(Sent(recorder, krSteerMessage::ClassId), 1u);
    // Only w changes while the keys stay the same; the count stays at one because the comparison
    // with the last sent steering ignores w.
    driver.steerInput.w = 5.0f;
    Input(driver);
    EXPECT_EQ(Sent(recorder, krSteerMessage::ClassId), 1u) << "w is not compared";

    // The jump key counts only after a tenth of a second of flight.
    CarKey(u"CarJumpKey", 0).pressed = true;
    Input(driver);
    EXPECT_EQ(Sent(recorder, krExtraJump::ClassId), 0u);
    // At 0.2 seconds of flight the tenth-of-a-second threshold is passed, so the same pressed key
    // now sends one jump.
    driver.totalFlightTime = 0.2f;
    Input(driver);
    EXPECT_EQ(Sent(recorder, krExtraJump::ClassId), 1u);
    // With no extra launches left, nothing more is sent, even with the key down and enough flight
    // time.
    driver.definition.extraLaunchCount = 0;
    Input(driver);
    EXPECT_EQ(Sent(recorder, krExtraJump::ClassId), 1u);
}

TEST_F(AnimatedDriver, VisibilityByCameraRangeAndSeat)
{
    krAnimatedDriver& driver = Driver();
    // The car's own player camera is an entity camera that targets this car's id; the driver
    // reports 0 for it.
    krEntityCamera own(nullptr);
    own.targetId = car->GetEntityId();
    game.playerCamera = &own;
    krCarInternals::Condition(*car).health = 100.0f;
    const auto visible = [&](krCamera& camera)
    {
        krVisTest test;
        test.camera = &camera;
        // Starting from 7 shows whether OnVisTest wrote anything: the dead-car case below returns
        // 7 untouched.
        test.visible = 7;
        driver.OnVisTest(test);
        return int(test.visible);
    };
    EXPECT_EQ(visible(own), 0) << "the car's own player camera";
    // A camera 400 away sees the seated driver when it looks at it, 600 away never.
    krCamera near;
    // Both signs of z are tried, and each expectation comes from the camera's own box test near
    // the seat. The check therefore holds whichever way the camera faces.
    for (const float z : {400.0f, -400.0f})
    {
        near.position = {0.0f, 0.0f, z, 0.0f};
        near.SetFov(1.0f);
        near.Update();
        const bool looks = near.IsBoxVisible(krBox{{0.4f, 0.2f, -0.3f, 0.0f}, {0.1f, 0.1f, 0.1f, 0.0f}});
        EXPECT_EQ(visible(near), looks ? 1 : 0) << z;
    }
    krCamera far;
    far.position = {0.0f, 0.0f, 600.0f, 0.0f};
    EXPECT_EQ(visible(far), 0);
    // With no player slot the driver answers 0, even for a camera only 10 away.
    game.slots = 0;
    near.position = {0.0f, 0.0f, 10.0f, 0.0f};
    EXPECT_EQ(visible(near), 0) << "no player slot";
    game.slots = 1;
    krCarInternals::Condition(*car).health = 0.0f;
    EXPECT_EQ(visible(near), 7) << "a dead car's seated driver answers nothing";

    // With forced game type 2 the launch takes effect here. The flying ragdoll then answers 1 for
    // its own car's camera, at 600, and even when hidden with no slot.
    Set(u"ForcedGameType", u"2");
    driver.Launch(krMatrix34::Identity);
    EXPECT_EQ(visible(own), 1);
    EXPECT_EQ(visible(far), 1) << "a flying ragdoll at any distance";
    driver.hidden = true;
    game.slots = 0;
    EXPECT_EQ(visible(far), 1);
}

TEST_F(AnimatedDriver, TheSeatedPoseLayersFollowSteeringAndTheOneShot)
{
    files.Put(u"Characters\\Player01\\Sit.KRA", characterfile::FlyFile());
    krCarInternals::Fields(*car).settings->SeatAnimations[0].Sit = krString(u"Sit.KRA");
    krAnimatedDriver& driver = Driver();
    // The steer pose maps to the sit clip's start time as (1 + steer) / 2 of its length. For
    // example, -1 starts at 0, 0 starts halfway and 1 starts at the end.
    const float length = driver.sitAnimation->GetLength(false);
    ASSERT_GT(length, 0.0f);
    for (const float steer : {-1.0f, 0.0f, 1.0f})
    {
        driver.steerPose = steer;
        driver.OnPreRender(krRenderPhaseData{});
        ASSERT_EQ(driver.animationLayers.size(), 2u);
        EXPECT_FLOAT_EQ(driver.animationLayers[0].startTime, (1.0f + steer) * 0.5f * length);
        EXPECT_EQ(driver.animationLayers[0].weight, 0.0f);
        EXPECT_EQ(driver.animationLayers[1].weight, driver.boostBlend);
    }
    // With oneShotTime at three quarters of the clip, the third layer starts a quarter in, so
    // oneShotTime counts the time left to play.
    driver.oneShotAnimation = driver.pickupAnimations[0].get();
    const float oneShot = driver.oneShotAnimation->GetLength(false);
    driver.oneShotTime = oneShot * 0.75f;
    driver.OnPreRender(krRenderPhaseData{});
    ASSERT_EQ(driver.animationLayers.size(), 3u);
    EXPECT_FLOAT_EQ(driver.animationLayers[2].startTime, oneShot * 0.25f) << "the time played so far";
    EXPECT_EQ(driver.animationLayers[2].weight, 1.0f);
}

class DriverDrawing : public AnimatedDriver
{
protected:
    DriverDrawing()
    {
        // The engine takes ownership of the recording device; the raw pointer kept here is only
        // for reading its lines.
        auto owned = std::make_unique<RecordingLines>();
        video = owned.get();
        krEngine::Global().Init(std::move(owned), nullptr, nullptr);
    }
    // The drivers' meshes go before the device that holds their buffers.
    ~DriverDrawing() override
    {
        for (krAnimatedDriver* driver : drivers)
            game.scene.DeleteEntity(driver, true);
        krEngine::Global().ReleaseDevices();
    }
    // Every driver drawn is recorded so the destructor can delete it before the devices are
    // released.
    krAnimatedDriver& DrawnDriver() { return *drivers.emplace_back(&Driver()); }
    // The lines are cleared first, so the result holds the lines of this one render only.
    std::vector<RecordingLines::Line> Drawn(krAnimatedDriver& driver, krRenderContext render)
    {
        video->lines.clear();
        driver.OnRender(render);
        return video->lines;
    }
    static size_t Count(const std::vector<RecordingLines::Line>& lines, const krColor& colour)
    {
        // Colours are compared byte by byte, so only an exact float match counts.
        return size_t(std::count_if(lines.begin(), lines.end(),
                                    [&](const RecordingLines::Line& line)
                                    { return std::memcmp(&line.colour, &colour, sizeof(colour)) == 0; }));
    }

    RecordingLines* video = nullptr;
    std::vector<krAnimatedDriver*> drivers;
};

TEST_F(DriverDrawing, DebugLinesShowBoxesAndJoints)
{
    Set(u"ShowLines", u"1");
    krAnimatedDriver& driver = DrawnDriver();
    krRenderContext overlay;
    overlay.pass = 20;
    const krColor magenta{1.0f, 0.0f, 1.0f, 1.0f};
    const krColor yellow{1.0f, 1.0f, 0.0f, 1.0f};
    const std::vector<RecordingLines::Line> seated = Drawn(driver, overlay);
    EXPECT_FALSE(seated.empty()) << "the skeleton's lines";
    EXPECT_EQ(Count(seated, magenta), 0u) << "no boxes before the launch";
    // A shadow pass is the same overlay pass with shadowTag set. Before the launch it draws
    // nothing while ShadowQuality is unset.
    krRenderContext shadow = overlay;
    shadow.shadowTag = 1;
    EXPECT_TRUE(Drawn(driver, shadow).empty()) << "no seated shadow without ShadowQuality";

    driver.Launch(krMatrix34::Identity);
    krHingeJoint& hinge = *driver.definition.joints[1].hingeJoint;
    // The yellow axis line runs from the anchor along the axis for four units: from (1, 2, 3), y
    // goes from 2 to 6.
    hinge.SetAnchor({1.0f, 2.0f, 3.0f, 0.0f});
    hinge.SetAxis({0.0f, 1.0f, 0.0f, 0.0f});
    // The hidden flag and the shadow pass still let the flying ragdoll draw its boxes and joints.
    driver.hidden = true;
    const std::vector<RecordingLines::Line> flying = Drawn(driver, shadow);
    EXPECT_EQ(Count(flying, magenta), 36u) << "twelve edges of three boxes";
    bool axisLine = false;
    for (const RecordingLines::Line& line : flying)
        if (std::memcmp(&line.colour, &yellow, sizeof(yellow)) == 0 &&
            std::fabs(line.from.x - 1.0f) < 1e-4f && std::fabs(line.to.y - 6.0f) < 1e-4f &&
            std::fabs(line.to.z - 3.0f) < 1e-4f)
            axisLine = true;
    EXPECT_TRUE(axisLine) << "hinge axis from (1, 2, 3) to (1, 6, 3)";
    krRenderContext skipped = overlay;
    // A set view owner id and a non-zero style each make the driver draw no lines at all.
    skipped.viewOwnerId = 5;
    EXPECT_TRUE(Drawn(driver, skipped).empty());
    krRenderContext variant = overlay;
    variant.style = 1;
    EXPECT_TRUE(Drawn(driver, variant).empty());
}

TEST_F(AnimatedDriver, CameraModesAnswerOnlyWithinTheList)
{
    krAnimatedDriver& driver = Driver();
    krCamMode asked;
    asked.mode = 3;
    asked.Vel0 = 77.0f;
    driver.OnCamMode(asked);
    EXPECT_EQ(asked.Vel0, 77.0f) << "no modes: unchanged";
    krCamMode mode;
    mode.Vel0 = -10.0f;
    mode.Vel1 = 30.0f;
    driver.cameraModes.push_back(mode);
    // With one entry, mode 3 is still answered: the entry's Vel0 is copied, and the answer carries
    // blend 0.25, shock 0 and rumble 1.
    driver.OnCamMode(asked);
    EXPECT_EQ(asked.Vel0, -10.0f);
    EXPECT_EQ(asked.blend, 0.25f);
    EXPECT_EQ(asked.shock, 0.0f);
    EXPECT_EQ(asked.rumble, 1.0f);
    krCamMode negative;
    negative.mode = -1;
    // Mode -1 gets no answer: Vel1 stays 0 rather than the entry's 30.
    driver.OnCamMode(negative);
    EXPECT_EQ(negative.Vel1, 0.0f);
    krCamEditData edit{};
    edit.index = 1;
    // Index 1 lies past the single entry and yields null. Index 0 yields the stored entry itself,
    // so edits change the list.
    driver.OnCamEdit(edit);
    EXPECT_EQ(edit.settings, nullptr);
    edit.index = 0;
    driver.OnCamEdit(edit);
    EXPECT_EQ(edit.settings, &driver.cameraModes[0]);
}
} // namespace
