/*
 * Tests the scripted camera node, which takes over the players' cameras when it fires and eases
 * them from a start pose to an end pose. CameraRig wires a CameraGame, a BareWorld and one
 * HeardCamera per player slot around a krNetScene, and gives each node a TestRelay link whose
 * firing lands in FiringLog. Fire sends the trigger, and Step sends timed updates that advance the
 * blend. The node fires its links once, when the slowest channel ends, and then clears the game's
 * scripted camera. Further tests cover target frames, key poses and their debug lines, record
 * loading at each version, saving and key-frame building.
 */
#include "game/missions/actions/krCreateCamera.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krRunningGame.h"
#include "game/camera/krCameraMessages.h"
#include "game/camera/krEntityCamera.h"
#include "game/world/krRacingScene.h"
#include "game/world/krWorldStepper.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krRecordingLines.h"
#include "tests/support/krSceneTestEntity.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// 0.70710677 is √2/2 as a float, so kQuarterY turns 90° about y, with a half-angle of 45°.
constexpr float kCameraQuarterTurnComponent = 0.70710677f;
const krQuaternion kQuarterY{0.0f, kCameraQuarterTurnComponent, 0.0f, kCameraQuarterTurnComponent};

// A player's camera that keeps the updates sent straight to it.
class HeardCamera : public krEntityCamera
{
    // Keeps every krUpdate sent to this camera, so a test can read the step values the node passed
    // on.
    KR_CLASS(HeardCamera, krEntityCamera)
public:
    HeardCamera() : krEntityCamera(nullptr) {}
    static void DeclareMessages(krMessageDeclarer<HeardCamera>& messages)
    {
        messages.Handle<krUpdate, &HeardCamera::OnUpdate>();
    }
    void OnUpdate(const krUpdateData& step) { updates.push_back(step); }
    std::vector<krUpdateData> updates;
};

// A world with nothing in it but what the test gives it.
class BareWorld : public krWorldStepper
{
public:
    // BuildSceneFromLevel does nothing, so the world holds only what a test places in it.
    BareWorld() : krWorldStepper(NoRunningGame(), nullptr, {}) {}
    void BuildSceneFromLevel() override {}
};

// Answers where it is and how it is turned.
class Posed : public krMessageReceiver
{
    KR_CLASS(Posed, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<Posed>& messages)
    {
        messages.Handle<krOrientation, &Posed::OnOrientation>();
    }
    // Answers a krOrientation query with the pose a test stored in position and orientation.
    void OnOrientation(krOrientationData& pose)
    {
        pose.position = position;
        pose.orientation = orientation;
    }

    krVertex position;
    krQuaternion orientation;
};

// Answers, as a creation node does, which entities it stands for.
class StandsFor : public krMessageReceiver
{
    KR_CLASS(StandsFor, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<StandsFor>& messages)
    {
        messages.Handle<krGetTriggerTarget, &StandsFor::OnTargets>();
    }
    // Appends its targets to whatever the list already holds. A node that uses the answer takes
    // its last id.
    void OnTargets(krTriggerTargets& ids) { ids.insert(ids.end(), targets.begin(), targets.end()); }

    std::vector<int32_t> targets;
};

class CameraGame : public TestGame
{
public:
    // The slot count is the number of cameras, and an out-of-range slot gets nullptr. The scripted
    // camera is a plain pointer that the node sets when it takes over and clears when it leaves.
    int32_t GetPlayerSlotCount() const override { return int32_t(cameras.size()); }
    krEntityCamera* GetPlayerCamera(int32_t slot) const override
    {
        return slot >= 0 && slot < int32_t(cameras.size()) ? cameras[size_t(slot)] : nullptr;
    }
    krWorldStepper* GetWorld() const override { return world; }
    krCreateCamera* GetScriptedCamera() const override { return current; }
    void SetScriptedCamera(krCreateCamera* camera) override { current = camera; }

    std::vector<krEntityCamera*> cameras;
    krWorldStepper* world = nullptr;
    krCreateCamera* current = nullptr;
};

// The game outlives the scene, as the game root outlives its mission.
struct CameraRig
{
    explicit CameraRig(int32_t players = 1)
    {
        // Ids are handed out from 0x10000, that is 65536. FiringLog is cleared because it is
        // shared across rigs, so Fired counts only this rig's firings.
        scene.SetNextEntityId(0x10000);
        game.scene = &scene;
        game.world = &world;
        for (int32_t i = 0; i < players; ++i)
        {
            cameras.push_back(std::make_unique<HeardCamera>());
            game.cameras.push_back(cameras.back().get());
        }
        FiringLog().clear();
    }

    krCreateCamera* Node()
    {
        auto* node = krAddToScene(scene, std::make_unique<krCreateCamera>());
        node->context = &game;
        // Each node gets a fresh relay as its only link, and the relay shares the game as its
        // context. Its firing logs its id, which ASecondNodeTakesOver compares against links[0].
        node->links = {scene.AddEntity(std::make_unique<TestRelay>())};
        static_cast<TestRelay*>(scene.GetEntity(node->links[0]))->context = &game;
        return node;
    }
    template <class T> T* Add()
    {
        auto* entity = krAddToScene(scene, std::make_unique<T>());
        return entity;
    }
    static void Fire(krCreateCamera& node, int32_t instigator = 0)
    {
        krSendMessage<krTriggerMessage>(node, instigator);
    }
    // Each step is one krUpdate with stepTime dt and stepsPerSecond 1/dt. For dt 0.25 that is 4
    // steps per second.
    static void Step(krCreateCamera& node, float dt, int32_t times = 1)
    {
        for (int32_t i = 0; i < times; ++i)
        {
            krUpdateData step{};
            step.stepTime = dt;
            step.stepsPerSecond = 1.0f / dt;
            step.speedMultiplier = 1;
            krSendMessage<krUpdate>(node, step);
        }
    }
    HeardCamera& Camera(size_t i = 0) { return *cameras[i]; }
    size_t Fired() const { return FiringLog().size(); }

    CameraGame game;
    BareWorld world;
    std::vector<std::unique_ptr<HeardCamera>> cameras;
    // Members are destroyed in reverse order, so the scene and the nodes in it go first. When they
    // are deleted, the game, world and cameras they point at still exist.
    krNetScene scene;
};

void ExpectPoint(const krVertex& p, float x, float y, float z)
{
    EXPECT_NEAR(p.x, x, 1e-4f);
    EXPECT_NEAR(p.y, y, 1e-4f);
    EXPECT_NEAR(p.z, z, 1e-4f);
}

// The same rotation, whichever sign.
void ExpectTurn(const krQuaternion& q, const krQuaternion& wanted)
{
    // q and −q are the same rotation. For unit quaternions |q·wanted| reaches 1 only when the two
    // turns match.
    const float dot = q.x * wanted.x + q.y * wanted.y + q.z * wanted.z + q.w * wanted.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-4f) << q.x << " " << q.y << " " << q.z << " " << q.w;
}

} // namespace

TEST(krCreateCamera, EasesEachChannelByItsFlags)
{
    struct Case
    {
        bool start, end;
        float u, progress;
    };
    const Case cases[] = {
        {true, true, 0.25f, 0.1464466094f},
        {true, true, 0.5f, 0.5f},
        {true, false, 0.25f, 0.1723349571f},
        {false, true, 0.25f, 0.2241116524f},
        {false, true, 0.75f, 0.8276650429f},
        {false, false, 0.3f, 0.3f},
        {true, true, 1.0f, 1.0f},
        {false, false, 7.0f, 1.0f},
    };
    // The time passed is u times a 4 s blend, so u 0.25 means 1 s. With both flags, 0.1464466
    // equals (1 − cos(0.25π))/2. The end-only value at u 0.75 is 1 minus the start-only value at
    // 0.25, and u 7 is held at 1.
    for (const Case& c : cases)
        EXPECT_NEAR(krCameraBlendProgress(c.u * 4.0f, 4.0f, c.start, c.end), c.progress, 1e-6f)
            << c.start << c.end << " u " << c.u;
    // No blend time (or none that is a number): the channel is done at once.
    for (const float blend : {0.0f, -1.0f, std::nanf("")})
        EXPECT_EQ(krCameraBlendProgress(0.0f, blend, true, false), 1.0f) << blend;
}

TEST(krCreateCamera, MovesThePlayersCamerasHalfwayAndFiresOnceAtTheEnd)
{
    CameraRig rig(2);
    krCreateCamera* node = rig.Node();
    node->track.end = {{10.0f, 20.0f, 30.0f, 0.0f}, kQuarterY, 2.0f};
    node->track.start.fov = 1.0f;
    node->mode = krCreateCamera::kKeepModes;
    rig.Fire(*node);
    EXPECT_EQ(rig.game.current, node);
    EXPECT_EQ(node->active, 1);
    // Ten steps of 0.25 s are 2.5 s, which is exactly halfway. The position is (5, 10, 15), the
    // fov 1.5, and the turn 45° about y, whose half-angle of 0.3926991 is π/8.
    rig.Step(*node, 0.25f, 10);
    for (size_t i = 0; i < 2; ++i)
    {
        ExpectPoint(rig.Camera(i).position, 5.0f, 10.0f, 15.0f);
        ExpectTurn(rig.Camera(i).orientation, {0.0f, std::sin(0.3926991f), 0.0f, std::cos(0.3926991f)});
        EXPECT_FLOAT_EQ(rig.Camera(i).fov, 1.5f);
    }
    EXPECT_EQ(rig.Fired(), 0u);
    // After twenty steps, 5 s, the shot ends. The links fire once, the node goes inactive and the
    // scripted camera is cleared.
    rig.Step(*node, 0.25f, 10);
    EXPECT_EQ(rig.Fired(), 1u);
    EXPECT_EQ(node->active, 0);
    EXPECT_EQ(rig.game.current, nullptr);
    ExpectPoint(rig.Camera(1).position, 10.0f, 20.0f, 30.0f);
    // Four more updates after the end fire nothing again.
    rig.Step(*node, 0.25f, 4);
    EXPECT_EQ(rig.Fired(), 1u);
}

TEST(krCreateCamera, FinishesWithItsSlowestChannel)
{
    CameraRig rig;
    krCreateCamera* node = rig.Node();
    node->track.blendTime[krCameraTrack::Position] = 2.0f;
    node->track.blendTime[krCameraTrack::Rotation] = 6.0f;
    node->track.blendTime[krCameraTrack::Fov] = 1.0f;
    node->track.end.position = {8.0f, 0.0f, 0.0f, 0.0f};
    node->track.end.orientation = kQuarterY;
    rig.Fire(*node);
    // Eight steps are 2 s, so the 2 s position channel is done. After 15 more steps, 5.75 s, the 6
    // s rotation is still running, so nothing fires. One more step reaches 6 s and the node fires.
    rig.Step(*node, 0.25f, 8);
    ExpectPoint(rig.Camera().position, 8.0f, 0.0f, 0.0f);
    rig.Step(*node, 0.25f, 15);
    ExpectPoint(rig.Camera().position, 8.0f, 0.0f, 0.0f);
    EXPECT_EQ(rig.Fired(), 0u);
    rig.Step(*node, 0.25f);
    EXPECT_EQ(rig.Fired(), 1u);
    ExpectTurn(rig.Camera().orientation, kQuarterY);
}

TEST(krCreateCamera, CountsItsUpdatesInSixtiethsAsTheFloatsAddUp)
{
    // 300 updates reach 5.0000100; 120 reach only 1.99999.
    for (const auto& [blend, updates] : {std::pair{5.0f, 300}, std::pair{2.0f, 121}})
    {
        CameraRig rig;
        krCreateCamera* node = rig.Node();
        for (float& time : node->track.blendTime)
            time = blend;
        rig.Fire(*node);
        int32_t count = 0;
        // Counts updates until the first firing. The cap of 1000 ends the loop for a shot that
        // never fires.
        while (rig.Fired() == 0 && count < 1000)
        {
            rig.Step(*node, 1.0f / 60.0f);
            ++count;
        }
        EXPECT_EQ(count, updates) << blend;
    }
}

TEST(krCreateCamera, ABlendTimeOfZeroEndsTheShotAtItsFiring)
{
    CameraRig rig;
    krCreateCamera* node = rig.Node();
    for (float& time : node->track.blendTime)
        time = 0.0f;
    node->track.end.position = {1.0f, 2.0f, 3.0f, 0.0f};
    rig.Fire(*node);
    // With zero blend times the node fires during Fire itself, and the camera is already at the
    // end pose.
    EXPECT_EQ(rig.Fired(), 1u);
    EXPECT_EQ(node->active, 0);
    ExpectPoint(rig.Camera().position, 1.0f, 2.0f, 3.0f);
}

TEST(krCreateCamera, ModeThirteenLeavesTheCamerasModesAndTargets)
{
    CameraRig rig;
    rig.Camera().mode = 2;
    rig.Camera().targetId = 77;
    krCreateCamera* node = rig.Node();
    // The node's mode is left unset here. The instigator 5 does not change the camera's mode 2 or
    // target 77.
    rig.Fire(*node, 5);
    EXPECT_EQ(rig.Camera().mode, 2);
    EXPECT_EQ(rig.Camera().targetId, 77);
}

TEST(krCreateCamera, AnotherModeAimsTheCamerasAtTheTargetsOrTheInstigatorsLastEntity)
{
    CameraRig rig;
    StandsFor* targetNode = rig.Add<StandsFor>();
    targetNode->targets = {31, 32};
    StandsFor* instigator = rig.Add<StandsFor>();
    instigator->targets = {41};
    krCreateCamera* node = rig.Node();
    node->mode = 3;
    node->target = targetNode->GetEntityId();
    // The target node answers {31, 32}, and the camera aims at 32, the last id. With no target,
    // the instigator's answer {41} is used instead. With neither, targetId becomes 0.
    rig.Fire(*node, instigator->GetEntityId());
    EXPECT_EQ(rig.Camera().mode, 3);
    EXPECT_EQ(rig.Camera().targetId, 32);

    node->target = 0;
    node->mode = 4;
    rig.Fire(*node, instigator->GetEntityId());
    EXPECT_EQ(rig.Camera().mode, 4);
    EXPECT_EQ(rig.Camera().targetId, 41);

    node->mode = 5;
    rig.Fire(*node, 0);
    EXPECT_EQ(rig.Camera().targetId, 0);
}

TEST(krCreateCamera, TheFiringsStillPoseCarriesAZeroInverseStep)
{
    CameraRig rig;
    krCreateCamera* node = rig.Node();
    node->mode = 3;
    rig.Fire(*node);
    // The firing sends the camera a single still update. Its stepsPerSecond is 0, not 1/0.
    ASSERT_EQ(rig.Camera().updates.size(), 1u);
    const krUpdateData& still = rig.Camera().updates[0];
    EXPECT_EQ(still.stepTime, 0.0f);
    EXPECT_EQ(still.stepsPerSecond, 0.0f);
    EXPECT_EQ(still.speedMultiplier, 1);
    EXPECT_EQ(still.stepCounter, 0);
}

TEST(krCreateCamera, ASecondNodeTakesOverAndTheFirstNeverFires)
{
    CameraRig rig;
    krCreateCamera* first = rig.Node();
    krCreateCamera* second = rig.Node();
    second->track.end.position = {0.0f, 9.0f, 0.0f, 0.0f};
    rig.Fire(*first);
    rig.Fire(*second);
    // The second firing took over. The first node's next update only leaves it inactive, and after
    // 5 s each, only the second node's relay has fired.
    rig.Step(*first, 1.0f);
    EXPECT_EQ(first->active, 0);
    rig.Step(*first, 5.0f);
    rig.Step(*second, 5.0f);
    EXPECT_EQ(FiringLog(), std::vector<int32_t>{second->links[0]});
    ExpectPoint(rig.Camera().position, 0.0f, 9.0f, 0.0f);
}

TEST(krCreateCamera, PosesFollowTheFrameOfATurnedCarOrOfTheEntityATargetNodeStandsFor)
{
    CameraRig rig;
    Posed* car = rig.Add<Posed>();
    car->position = {10.0f, 1.0f, 0.0f, 0.0f};
    car->orientation = kQuarterY;
    StandsFor* creator = rig.Add<StandsFor>();
    // The creator answers {99, car}. Its last id, the car, supplies the frame, so both targets
    // must give the same pose.
    creator->targets = {99, car->GetEntityId()};
    for (const int32_t target : {car->GetEntityId(), creator->GetEntityId()})
    {
        krCreateCamera* node = rig.Node();
        node->target = target;
        node->track.start.position = node->track.end.position = {0.0f, 0.0f, 5.0f, 0.0f};
        rig.Fire(*node);
        // A quarter turn about y takes the local z axis to the world's x axis.
        ExpectPoint(rig.Camera().position, 15.0f, 1.0f, 0.0f);
        ExpectTurn(rig.Camera().orientation, kQuarterY);
    }
    // Nobody answers: the poses are the world's.
    krCreateCamera* node = rig.Node();
    // A TestProp gives no orientation answer, so the local start pose is taken as a world pose.
    node->target = rig.Add<TestProp>()->GetEntityId();
    node->track.start.position = {0.0f, 0.0f, 5.0f, 0.0f};
    rig.Fire(*node);
    ExpectPoint(rig.Camera().position, 0.0f, 0.0f, 5.0f);
}

TEST(krCreateCamera, ASpectatorCameraKeepsItsOrientation)
{
    CameraRig rig;
    rig.Camera().mode = krEntityCamera::kSpectatorMode;
    rig.Camera().orientation = kQuarterY;
    krCreateCamera* node = rig.Node();
    node->track.start = {{1.0f, 2.0f, 3.0f, 0.0f}, {}, 1.0f};
    // In spectator mode the position and fov come from the start pose, while the camera keeps its
    // own kQuarterY turn.
    rig.Fire(*node);
    ExpectPoint(rig.Camera().position, 1.0f, 2.0f, 3.0f);
    ExpectTurn(rig.Camera().orientation, kQuarterY);
    EXPECT_FLOAT_EQ(rig.Camera().fov, 1.0f);
}

TEST(krCreateCamera, LeavesTheGameAndTheWorldAsItGoes)
{
    // Reset, destroy and plain deletion each take the node out of the game's
    // scripted camera and the world's visibility override.
    for (int32_t way = 0; way < 3; ++way)
    {
        CameraRig rig;
        krCreateCamera* node = rig.Node();
        // GetEntry(0) creates a sample entry, so firing hands the samples to the world as its
        // visibility override.
        node->samples.GetEntry(0);
        rig.Fire(*node);
        ASSERT_EQ(rig.game.current, node) << way;
        ASSERT_EQ(rig.world.activeVisNode, &node->samples) << way;
        uint8_t unused = 0;
        // way 0 sends a reset, way 1 a destroy, and way 2 deletes the node from the scene. Each
        // must clear both pointers.
        if (way == 0) krSendMessage<krTriggerReset>(*node, unused);
        if (way == 1) krSendMessage<krTriggerDestroy>(*node, unused);
        if (way == 2) rig.scene.DeleteEntityById(node->GetEntityId(), true);
        EXPECT_EQ(rig.game.current, nullptr) << way;
        EXPECT_EQ(rig.world.activeVisNode, nullptr) << way;
    }
    // Without samples the world keeps its own visibility.
    CameraRig rig;
    krCreateCamera* node = rig.Node();
    rig.Fire(*node);
    EXPECT_EQ(rig.world.activeVisNode, nullptr);
}

TEST(krCreateCamera, AnswersItsKeyPosesAndDrawsThemWithAVideoDevice)
{
    CameraRig rig;
    krCreateCamera* node = rig.Node();
    node->track.start.position = {1.0f, 2.0f, 3.0f, 0.0f};
    node->track.end = {{4.0f, 5.0f, 6.0f, 0.0f}, kQuarterY, 1.0f};
    for (const uint8_t selector : {uint8_t(0), uint8_t(1)})
    {
        krTriggerOrientationData pose{};
        pose.selector = selector;
        // Selector 0 asks for the start pose and 1 for the end pose. The end's answer has y of
        // −0.70710677, the opposite sign of the stored kQuarterY.
        krSendMessage<krTriggerOrientation>(*node, pose);
        ExpectPoint(pose.position, selector ? 4.0f : 1.0f, selector ? 5.0f : 2.0f, selector ? 6.0f : 3.0f);
        EXPECT_FLOAT_EQ(pose.orientation.y, selector ? -kCameraQuarterTurnComponent : 0.0f);
    }
    auto owned = std::make_unique<RecordingLines>();
    RecordingLines& video = *owned;
    // The recording device is set only for the drawing below and released at the end of the test.
    krEngine::Global().Init(std::move(owned), nullptr, nullptr);
    krTriggerRenderData pass{};
    krSendMessage<krTriggerRender>(*node, pass);
    ASSERT_EQ(video.lines.size(), 7u);
    // The start's z axis in red, 10 long.
    ExpectPoint(video.lines[0].to, 1.0f, 2.0f, 13.0f);
    EXPECT_EQ(video.lines[0].colour.r, 1.0f);
    // The end's x axis, turned a quarter about y, in blue.
    ExpectPoint(video.lines[5].to, 4.0f, 5.0f, -4.0f);
    EXPECT_EQ(video.lines[5].colour.b, 1.0f);
    ExpectPoint(video.lines[6].from, 1.0f, 2.0f, 3.0f);
    ExpectPoint(video.lines[6].to, 4.0f, 5.0f, 6.0f);
    krEngine::Global().ReleaseDevices();
}

TEST(krCreateCamera, ReadsEveryLayoutOfItsRecord)
{
    struct Case
    {
        int32_t version;
        int32_t oldCameraLines;
        int32_t stamp;
        bool smoothEnd;
    };
    // Each case gives a record version, the expected count of "Old Camera" lines and the expected
    // visStamp. Only version 35 predates stored end flags. Versions 38 to 42 print "Old Camera"
    // once, versions from 40 carry stamp 7, and versions from 43 carry samples.
    for (const Case& c :
         {Case{35, 0, 0, false}, Case{38, 1, 0, true}, Case{40, 1, 7, true}, Case{42, 1, 7, true},
          Case{43, 0, 7, true}, Case{79, 0, 7, true}, Case{86, 0, 7, true}})
    {
        ConsoleCapture console;
        MissionRig rig;
        mission::DumpBuilder dump;
        dump.Header(c.version, 1).NewObject(0, krCreateCamera::ClassId);
        const std::vector<uint8_t> bytes =
            mission::CameraRecord(dump, c.version, 1, {0x10000}).BasePart(0).Bytes();
        const std::vector<int32_t> roots = rig.Load(bytes);
        ASSERT_EQ(roots.size(), 1u) << c.version;
        const krCreateCamera* node = rig.Get<krCreateCamera>(roots[0]);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->mode, 3);
        EXPECT_EQ(node->target, 0);
        ExpectPoint(node->track.start.position, 1.0f, 2.0f, 3.0f);
        ExpectTurn(node->track.end.orientation, kQuarterY);
        EXPECT_EQ(node->track.end.fov, 0.5f);
        EXPECT_EQ(node->track.blendTime[krCameraTrack::Rotation], 6.0f);
        EXPECT_EQ(node->track.smoothStart[0], 1);
        // Before the end flags were stored they equal the start flags.
        const int32_t wanted[3] = {c.smoothEnd ? 0 : 1, c.smoothEnd ? 1 : 0, 1};
        for (int32_t channel = 0; channel < 3; ++channel)
            EXPECT_EQ(node->track.smoothEnd[channel], wanted[channel]) << c.version;
        EXPECT_EQ(node->visStamp, c.stamp) << c.version;
        EXPECT_EQ(console.Count(u"Old Camera"), c.oldCameraLines) << c.version;
        // From 43 the samples: here the node sees itself.
        ASSERT_EQ(node->samples.entries.size(), c.version >= 43 ? 1u : 0u) << c.version;
        if (c.version >= 43)
        {
            EXPECT_EQ(node->samples.entries[0].visibleEntities,
                      std::vector<krMessageReceiver*>{rig.scene.GetEntity(0x10000)});
        }
    }
}

TEST(krCreateCamera, WritesItsSamplesOnlyIntoTheUnswappedDump)
{
    MissionRig rig;
    mission::DumpBuilder dump;
    dump.Header(86, 1).NewObject(0, krCreateCamera::ClassId);
    const std::vector<uint8_t> bytes = mission::CameraRecord(dump, 86, 1, {0x10000}).BasePart(0).Bytes();
    const std::vector<int32_t> roots = rig.Load(bytes);
    ASSERT_EQ(roots.size(), 1u);
    // Saving the unswapped dump gives back the loaded bytes exactly. The byte-swapped save must
    // match a record built without samples.
    EXPECT_EQ(rig.Save(roots), bytes);
    mission::DumpBuilder swapped(true);
    swapped.Header(86, 1).NewObject(0, krCreateCamera::ClassId);
    mission::CameraRecord(swapped, 86, 1, {}, false).BasePart(0);
    EXPECT_EQ(rig.Save(roots, true), swapped.Bytes());
}

TEST(krCreateCamera, ASampleRecordThatDoesNotMatchLeavesNoneAndABrokenOneEndsTheRead)
{
    ConsoleCapture console;
    MissionRig rig;
    mission::DumpBuilder dump;
    dump.Header(86, 1).NewObject(0, krCreateCamera::ClassId);
    std::vector<int32_t> roots = rig.Load(mission::CameraRecord(dump, 86, 1, {0x7777}).BasePart(0).Bytes());
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_TRUE(rig.Get<krCreateCamera>(roots[0])->samples.entries.empty());
    // 0x7777 is 30583 in decimal. A sample naming an id absent from the scene leaves the entries
    // empty and prints one line.
    EXPECT_EQ(console.Count(u"Node 30583 can not be matched"), 1);

    MissionRig broken;
    mission::DumpBuilder lying;
    lying.Header(86, 1).NewObject(0, krCreateCamera::ClassId);
    // This is a version 42 record under an 86 header, followed by 0x7FFFFFFF. The load returns no
    // roots and leaves no entity in the scene.
    mission::CameraRecord(lying, 42, 1).Int32(0x7FFFFFFF).BasePart(0);
    EXPECT_TRUE(broken.Load(lying.Bytes()).empty());
    EXPECT_EQ(broken.scene.GetEntityCount(), 0);
}

TEST(krCreateCamera, SamplesForgetEntitiesThatLeaveTheScene)
{
    MissionRig rig;
    TestProp* prop = krAddToScene(rig.scene, std::make_unique<TestProp>());
    const int32_t propId = prop->GetEntityId();
    mission::DumpBuilder dump;
    dump.Header(86, 1).NewObject(0, krCreateCamera::ClassId);
    const std::vector<int32_t> roots =
        rig.Load(mission::CameraRecord(dump, 86, 1, {propId}).BasePart(0).Bytes());
    ASSERT_EQ(roots.size(), 1u);
    krCreateCamera* node = rig.Get<krCreateCamera>(roots[0]);
    ASSERT_EQ(node->samples.entries.at(0).visibleEntities.size(), 1u);
    // Deleting the prop removes it from the sample's visible list, so the sample holds no pointer
    // to a deleted entity.
    rig.scene.DeleteEntityById(propId, true);
    EXPECT_TRUE(node->samples.entries.at(0).visibleEntities.empty());
}

TEST(krCreateCamera, KeyFramesOfAStillTrackAreItsStartAndItsEnd)
{
    CameraRig rig;
    krRacingScene racing;
    racing.baseEntityId = 1234;
    rig.world.racingScene = &racing;
    krCreateCamera* node = rig.Node();
    {
        ConsoleCapture console;
        // A still track gives two keys, its start and its end, each printing one line. visStamp is
        // taken from the racing scene's baseEntityId, 1234.
        node->BuildKeyFrames();
        EXPECT_EQ(console.Count(u"Node has 0 visible objects for RefID 0"), 2);
        EXPECT_EQ(node->visStamp, 1234);
        EXPECT_EQ(node->samples.entries.size(), 1u);
    }
    {
        // 1000 units in 5 s: a key each time the pose is more than 250 away.
        ConsoleCapture console;
        node->track.end.position = {1000.0f, 0.0f, 0.0f, 0.0f};
        node->track.start.fov = node->track.end.fov = 0.0f;
        // 1000 units over 5 s with a key whenever the pose has moved more than 250 gives four
        // keys, so four lines are printed.
        node->BuildKeyFrames();
        EXPECT_EQ(console.Count(u"Node has 0 visible objects for RefID 0"), 4);
    }
    {
        // A track that never ends gives up with one line.
        ConsoleCapture console;
        // A blend of 1e30 s never ends, so the building stops at the step limit with a single
        // line.
        node->track.blendTime[0] = 1e30f;
        node->BuildKeyFrames();
        EXPECT_EQ(console.Count(u"does not end within 100000 steps"), 1);
    }
    // racing is destroyed before rig, so the world's pointer to it is cleared first.
    rig.world.racingScene = nullptr;
}
