/*
 * Tests for krVolumeTrigger. Firing it spawns entity detectors, one at its offset or one per
 * target answer. It relays the detectors' enter and leave events to its link lists, answers target
 * queries with its live detectors, and saves and loads a fixed record followed by four link lists.
 * Standing is a relay node that hands out a chosen list of ids, records every relayed event and
 * answers pose queries with a fixed pose. VolumeRig owns one scene with one volume, gives each
 * added node the rig's game as its context, and fetches the detectors a firing produced.
 */
#include "game/missions/logic/krVolumeTrigger.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "engine/runtime/krEngine.h"
#include "game/missions/events/krEntityDetector.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krVideoTestRig.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Stands for the ids it is given, and hears relayed volume events.
class Standing : public TestRelay
{
    KR_CLASS(Standing, TestRelay)
public:
    // Standing handles four messages: target queries, enter events, leave events and trigger pose
    // queries; a volume message it does not declare is not recorded.
    static void DeclareMessages(krMessageDeclarer<Standing>& messages)
    {
        messages.Handle<krGetTriggerTarget, &Standing::OnTargets>();
        messages.Handle<krVolumeEnter, &Standing::OnEnter>();
        messages.Handle<krVolumeLeave, &Standing::OnLeave>();
        messages.Handle<krTriggerOrientation, &Standing::OnPose>();
    }
    // Appends to whatever the query already holds, so one query object sent to several nodes
    // collects all their ids in the order they were asked.
    void OnTargets(krTriggerTargets& targets) { targets.insert(targets.end(), ids.begin(), ids.end()); }
    // Enter is stored as kind +1 and leave as -1, with the event's target as the anchor, so a test
    // can compare a whole event sequence with one equality.
    void OnEnter(const krVolumeData& event) { events.push_back({+1, event.target, event.entity}); }
    void OnLeave(const krVolumeData& event) { events.push_back({-1, event.target, event.entity}); }
    // The answer is a fixed pose: position (1, 2, 3) and a quarter turn about y, since sqrt(0.5)
    // in both y and w is sin and cos of 45 degrees.
    void OnPose(krTriggerOrientationData& pose)
    {
        pose.position = {1.0f, 2.0f, 3.0f, 0.0f};
        pose.orientation = {0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)};
    }
    struct Heard
    {
        int32_t kind, anchor, entity;
        bool operator==(const Heard&) const = default;
    };
    std::vector<int32_t> ids;
    std::vector<Heard> events;
};

// Copies the entity id of each watch entry in list order and keeps duplicates; the second test
// expects 3, 4, 4, 5 from two overlapping subject answers.
std::vector<int32_t> Watched(const krEntityDetector& detector)
{
    std::vector<int32_t> ids;
    for (const krEntityDetector::WatchEntry& entry : detector.watchList)
        ids.push_back(entry.entityId);
    return ids;
}

// A volume node's record up to its lists, with the default values.
mission::DumpBuilder& DefaultVolumeHead(mission::DumpBuilder& dump)
{
    // The fields in record order are the volume type, four offset floats, a radius of 10, a
    // one-byte flag set to 1 and four editor words. That is 4 + 16 + 4 + 1 + 16 = 41 bytes, and
    // the four list counts bring the object to 57.
    return dump.Int32(0)
        .Float(0)
        .Float(0)
        .Float(0)
        .Float(0)
        .Float(10.0f)
        .Int8(1)
        .Int32(0)
        .Int32(0)
        .Int32(0)
        .Int32(0);
}

struct VolumeRig : MissionRig
{
    // Add sets each node's context to the rig's game; Node goes through MissionRig::Add instead
    // and then fills in the ids the node will answer.
    VolumeRig() { volume = Add<krVolumeTrigger>(); }
    template <class T> T* Add()
    {
        auto* node = krAddToScene(scene, std::make_unique<T>());
        node->context = &game;
        return node;
    }
    Standing* Node(std::vector<int32_t> ids)
    {
        Standing* node = MissionRig::Add<Standing>();
        node->ids = std::move(ids);
        return node;
    }
    // Sends the trigger message with the given instigator id, which the volume asks for subjects
    // when it has no subject links; the default of 0 names no entity.
    void Fire(int32_t instigator = 0) { krSendMessage<krTriggerMessage>(*volume, instigator); }
    // Resolves each id the volume holds in detectors, keeping the volume's order, so index 0 is
    // the first detector created.
    std::vector<krEntityDetector*> Detectors()
    {
        std::vector<krEntityDetector*> found;
        for (const int32_t id : volume->detectors)
            found.push_back(dynamic_cast<krEntityDetector*>(scene.GetEntity(id)));
        return found;
    }
    krVolumeTrigger* volume;
};

TEST(krVolumeTrigger, WithoutTargetsOneDetectorStandsAtTheOffset)
{
    // With no target links the single detector follows nothing (followId 0), sits at the offset
    // with the default radius 10, and reports back to the volume.
    VolumeRig rig;
    rig.volume->offset = {5.0f, 0.0f, 5.0f, 0.0f};
    Standing* car = rig.Node({42});
    rig.Fire(car->GetEntityId());
    const std::vector<krEntityDetector*> detectors = rig.Detectors();
    ASSERT_EQ(detectors.size(), 1u);
    EXPECT_EQ(detectors[0]->followId, 0);
    EXPECT_EQ(detectors[0]->position.x, 5.0f);
    EXPECT_EQ(detectors[0]->position.z, 5.0f);
    EXPECT_EQ(detectors[0]->GetSphere().GetRadius(), 10.0f);
    EXPECT_EQ(detectors[0]->dieWithFollowed, 1);
    EXPECT_EQ(detectors[0]->game, &rig.game);
    EXPECT_EQ(detectors[0]->reportTo, rig.volume->GetEntityId());
    // With no subject links the instigator's own target answer, here {42}, becomes the watch list.
    EXPECT_EQ(Watched(*detectors[0]), std::vector<int32_t>{42}) << "the instigator is the subject";
}

TEST(krVolumeTrigger, OneDetectorPerTargetAnswerWatchingEverySubject)
{
    VolumeRig rig;
    Standing* first = rig.Node({11});
    Standing* second = rig.Node({12, 13});
    Standing* empty = rig.Node({});
    // The four links exercise each case: one id, no ids, an id with no entity and two ids. Only
    // first and second yield a detector, and the detector for second follows the last id of its
    // answer, 13 rather than 12.
    rig.volume->targetLinks = {first->GetEntityId(), empty->GetEntityId(), 0x7FFF0000, second->GetEntityId()};
    // When subject links exist their answers are concatenated in link order, duplicates included,
    // and the instigator's own answer (99) is not used.
    rig.volume->subjectLinks = {rig.Node({3, 4})->GetEntityId(), rig.Node({4, 5})->GetEntityId()};
    rig.Fire(rig.Node({99})->GetEntityId());
    std::vector<krEntityDetector*> detectors = rig.Detectors();
    ASSERT_EQ(detectors.size(), 2u);
    EXPECT_EQ(detectors[0]->followId, 11);
    EXPECT_EQ(detectors[1]->followId, 13);
    EXPECT_EQ(Watched(*detectors[1]), (std::vector<int32_t>{3, 4, 4, 5}));

    // A second firing adds a second set; the earlier detectors stay.
    rig.Fire();
    // The target query below starts with 77 in it, and the answer then equals detectors exactly,
    // so the query replaces the contents rather than appending.
    EXPECT_EQ(rig.volume->detectors.size(), 4u);
    krTriggerTargets answer{77};
    krSendMessage<krGetTriggerTarget>(*rig.volume, answer);
    EXPECT_EQ(answer, rig.volume->detectors);
    // Deleting one detector and querying again prunes it from the volume's own list as well; the
    // disabled firing below then leaves the count at 3.
    rig.scene.DeleteEntityById(rig.volume->detectors[0], false);
    krSendMessage<krGetTriggerTarget>(*rig.volume, answer);
    EXPECT_EQ(answer.size(), 3u) << "gone detectors are dropped";

    rig.volume->enabled = 0;
    rig.Fire();
    EXPECT_EQ(rig.volume->detectors.size(), 3u);
}

TEST(krVolumeTrigger, RelaysEveryEventUnchangedToItsLinks)
{
    VolumeRig rig;
    Standing* enter = rig.Node({});
    Standing* leave = rig.Node({});
    // A zero link is skipped, and the real enter link still hears both events.
    rig.volume->enterLinks = {enter->GetEntityId(), 0};
    rig.volume->leaveLinks = {leave->GetEntityId()};
    // Two firings with no targets give two detectors, each following id 0, so both enter events
    // carry target 0 and entity 55.
    rig.Fire();
    rig.Fire();
    // Both detectors report the same entity entering, then leaving.
    for (krEntityDetector* detector : rig.Detectors())
    {
        krVolumeData event{detector->followId, 55};
        // The event goes to the entity named by reportTo, which is the volume, the same way a
        // detector's own report would.
        krSendMessage<krVolumeEnter>(*rig.scene.GetEntity(detector->reportTo), event);
    }
    krVolumeData left{0, 55};
    // A leave event sent straight to the volume is relayed to the leave links only.
    krSendMessage<krVolumeLeave>(*rig.volume, left);
    EXPECT_EQ(enter->events, (std::vector<Standing::Heard>{{1, 0, 55}, {1, 0, 55}}));
    EXPECT_EQ(leave->events, (std::vector<Standing::Heard>{{-1, 0, 55}}));
}

TEST(krVolumeTrigger, IsNoTriggerAndAnswersNoSwitch)
{
    VolumeRig rig;
    // The volume is its own kind, not a krTrigger. The enable, disable and enabled queries
    // therefore go unhandled (result 0) and change neither the byte nor the enabled flag.
    EXPECT_FALSE(rig.volume->IsKindOf(krTrigger::ClassId));
    EXPECT_TRUE(rig.volume->IsKindOf(krVolumeTrigger::ClassId));
    uint8_t byte = 7;
    EXPECT_EQ(krSendMessage<krTriggerEnable>(*rig.volume, byte), 0);
    EXPECT_EQ(krSendMessage<krTriggerDisable>(*rig.volume, byte), 0);
    EXPECT_EQ(krSendMessage<krTriggerEnabled>(*rig.volume, byte), 0);
    EXPECT_EQ(byte, 7);
    EXPECT_EQ(rig.volume->enabled, 1);

    rig.volume->offset = {1.0f, 2.0f, 3.0f, 4.0f};
    // The value-initialised pose's rotation has w equal to 1. The volume copies its offset, w
    // included, into the position and keeps that rotation.
    krTriggerOrientationData pose{};
    krSendMessage<krTriggerOrientation>(*rig.volume, pose);
    EXPECT_EQ(pose.position.w, 4.0f);
    EXPECT_EQ(pose.orientation.w, 1.0f) << "the rotation is left as sent";

    const int32_t id = rig.volume->GetEntityId();
    // Destroying the volume removes it from the scene, so its id no longer resolves.
    krSendMessage<krTriggerDestroy>(*rig.volume, byte);
    EXPECT_EQ(rig.scene.GetEntity(id), nullptr);
}

TEST(krVolumeTrigger, TheDebugSphereSitsAtTheOffsetOrOnEachAnchor)
{
    // SphereAt scales the unit matrix by the radius and puts the position in the fourth column.
    const krMatrix34 alone = krVolumeTrigger::SphereAt({5.0f, 0.0f, 5.0f, 0.0f}, 10.0f);
    EXPECT_EQ(alone.m[0][0], 10.0f);
    EXPECT_EQ(alone.m[1][1], 10.0f);
    EXPECT_EQ(alone.m[0][1], 0.0f);
    EXPECT_EQ(alone.m[0][3], 5.0f);
    EXPECT_EQ(alone.m[2][3], 5.0f);

    const float half = std::sqrt(0.5f);
    // SphereOn places the offset in the anchor's frame. Turning (1, 0, 0) a quarter about y gives
    // (0, 0, -1), so the centre is (1, 2, 3) + (0, 0, -1) = (1, 2, 2). The rotation columns are
    // scaled by the radius of 2, which gives m[0][2] = 2 and m[2][0] = -2.
    const krMatrix34 placed = krVolumeTrigger::SphereOn({1.0f, 2.0f, 3.0f, 0.0f}, {0.0f, half, 0.0f, half},
                                                        {1.0f, 0.0f, 0.0f, 0.0f}, 2.0f);
    EXPECT_NEAR(placed.m[0][2], 2.0f, 1e-5f);
    EXPECT_NEAR(placed.m[2][0], -2.0f, 1e-5f);
    EXPECT_NEAR(placed.m[0][3], 1.0f, 1e-5f);
    EXPECT_NEAR(placed.m[2][3], 2.0f, 1e-5f);

    // Drawn only with a video device; the node makes its mesh once and takes
    // it along, before the devices go.
    {
        VolumeRig rig;
        rig.volume->targetLinks = {rig.Node({})->GetEntityId()};
        krTriggerRenderData pass{};
        // Without a video device the render pass builds no mesh.
        krSendMessage<krTriggerRender>(*rig.volume, pass);
        EXPECT_EQ(rig.volume->debugSphere, nullptr);
        krEngine::Global().Init(MakeTestVideo(), nullptr, nullptr);
        krSendMessage<krTriggerRender>(*rig.volume, pass);
        const krMesh* made = rig.volume->debugSphere.get();
        EXPECT_NE(made, nullptr);
        // After the device exists, clearing the targets and rendering again keeps the mesh already
        // built instead of making a new one.
        rig.volume->targetLinks.clear();
        krSendMessage<krTriggerRender>(*rig.volume, pass);
        EXPECT_EQ(rig.volume->debugSphere.get(), made);
    }
    // The block scope destroys the rig and its mesh before the devices are released.
    krEngine::Global().ReleaseDevices();
}

TEST(krVolumeTrigger, ItsRecordHasNoBasePart)
{
    using mission::DumpBuilder;
    VolumeRig rig;
    Standing* enter = rig.Node({});
    rig.volume->enterLinks = {enter->GetEntityId()};
    rig.volume->offset = {1.0f, 2.0f, 3.0f, 4.0f};
    rig.volume->radius = 2.5f;
    rig.volume->autoDestroy = 0;
    rig.volume->editorRect[1] = 9;
    DumpBuilder expected;
    // The record is the volume's fields followed directly by the enter list, whose one entry is
    // the Standing node in full, and then three empty lists; no base block precedes the volume's
    // fields.
    expected.Header(86, 1)
        .NewObject(0, krVolumeTrigger::ClassId)
        .Int32(0)
        .Float(1)
        .Float(2)
        .Float(3)
        .Float(4);
    // Radius 2.5, the one-byte flag cleared, then the four editor words with 9 in the second.
    expected.Float(2.5f).Int8(0).Int32(0).Int32(9).Int32(0).Int32(0);
    expected.Int32(1).NewObject(1, Standing::ClassId).BasePart(0).Int32(0).Int32(0).Int32(0);
    EXPECT_EQ(rig.Save({rig.volume->GetEntityId()}), expected.Bytes());

    DumpBuilder defaults;
    DefaultVolumeHead(defaults.Header(86, 1).NewObject(0, krVolumeTrigger::ClassId))
        .Int32(0)
        .Int32(0)
        .Int32(0)
        .Int32(0);
    MissionRig other;
    EXPECT_EQ(other.Save({other.scene.AddEntity(std::make_unique<krVolumeTrigger>())}), defaults.Bytes());
    // 27 bytes of header and object opening plus the 57-byte record computed above.
    EXPECT_EQ(defaults.Bytes().size(), 27u + 57u);

    // Version 79 holds a 12-byte offset.
    DumpBuilder older;
    // The type field is 3 and the offset has only three floats, so the loaded offset w stays 0.
    // The eight words after the flag are the four editor words and the four list counts.
    older.Header(79, 1).NewObject(0, krVolumeTrigger::ClassId).Int32(3).Float(1).Float(2).Float(3);
    older.Float(4.0f).Int8(1).Int32(0).Int32(0).Int32(0).Int32(0).Int32(0).Int32(0).Int32(0).Int32(0);
    MissionRig reader;
    ASSERT_EQ(reader.Load(older.Bytes()).size(), 1u);
    const auto* volume = reader.Get<krVolumeTrigger>(0x10000);
    EXPECT_EQ(volume->volumeType, 3);
    EXPECT_EQ(volume->offset.z, 3.0f);
    EXPECT_EQ(volume->offset.w, 0.0f);
    EXPECT_EQ(volume->radius, 4.0f);
    // Loaded nodes get the reader's game as their context, as nodes added through VolumeRig do.
    EXPECT_EQ(volume->context, &reader.game);
}

TEST(krVolumeTrigger, DamagedListCountsAreReadingErrors)
{
    using mission::DumpBuilder;
    // Each of the four lists in turn receives a bad count while the others stay 0. Negative counts
    // and a count of 5 with no entries behind it must each fail the whole read.
    for (int32_t list = 0; list < 4; ++list)
        for (const int32_t count : {-1, int32_t(0xFFFFFFFF), 5})
        {
            DumpBuilder dump;
            DefaultVolumeHead(dump.Header(86, 1).NewObject(0, krVolumeTrigger::ClassId));
            for (int32_t i = 0; i < 4; ++i)
                dump.Int32(i == list ? count : 0);
            MissionRig rig;
            ConsoleCapture console;
            EXPECT_TRUE(rig.Load(dump.Bytes()).empty()) << list << " " << count;
            EXPECT_EQ(console.Count(u"Reading error in"), 1);
            // A failed read leaves nothing behind: no roots, exactly one error line and an empty
            // scene.
            EXPECT_EQ(rig.scene.GetEntityCount(), 0);
        }
}

} // namespace
